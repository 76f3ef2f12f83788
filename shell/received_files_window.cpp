/*
 * Shows one received batch. A table lists each file, the name it was kept under and its result.
 * Below it are the records of the selected data file, decoded with the definition. Selection
 * changes run update_buttons and show_records. fill_list rebuilds the rows from batch_ without
 * emitting selection signals, so its callers run those two themselves. Add to Collection hands
 * every arrived data file to the CollectionAdder, while Export as CSV writes every arrived file of
 * one data index into one table. The record model is emptied while the window is hidden and
 * refilled when it is shown.
 */
#include "shell/received_files_window.h"
#include "shell/std_text.h"

#include "collect/collector.h"
#include "collect/records_file.h"
#include "collect/records_table.h"
#include "shell/escape_closes.h"
#include "shell/csv_choices.h"
#include "collect/data_file_names.h"
#include "shell/record_table_model.h"
#include "shell/terminal_name_dialog.h"
#include "shell/record_table_view.h"
#include "shell/store_location_dialog.h"
#include "shell/stored_settings.h"
#include "widgets/dialogs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace formwick {

namespace {


// kColumns is the number of columns. Every column before kResult sizes to its contents, and Result
// stretches as the last section.
enum Column { kSent, kKept, kSize, kResult, kColumns };

} // namespace

ReceivedFilesWindow::ReceivedFilesWindow(const CParameters& definition, CDialogs& dialogs, StoredSettings& settings,
                                         QWidget* parent)
    : QWidget(parent, Qt::Window), definition_(definition), dialogs_(dialogs), settings_(settings),
      summary_(new QLabel),
      list_(make_file_table("files", {QStringLiteral("File"), QStringLiteral("Kept as"), QStringLiteral("Size"),
                                      QStringLiteral("Result")})),
      recordTitle_(new QLabel), model_(new RecordTableModel(this)), records_(make_record_view(model_)),
      addToCollection_(named_button("add-to-collection", QStringLiteral("Add to Collection..."))),
      csvChoices_(new CsvChoices(settings)), exportCsv_(named_button("export-csv", QStringLiteral("Export as CSV..."))),
      status_(new QLabel), adder_(dialogs, settings, &TerminalNameDialog::ask),
      storeAsker_([this](QWidget* parent, StorePurpose purpose) {
          // Unlike the open command's asker, this one also passes the settings' receive folder.
          return ask_store_location(parent, purpose, dialogs_, settings_, settings_.receive_folder());
      }) {
    setObjectName(QStringLiteral("received-files"));
    setWindowTitle(QStringLiteral("Received Data Files"));
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QHeaderView* header = list_->horizontalHeader();
    header->setStretchLastSection(true);
    for (int c = kSent; c < kResult; ++c) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    recordTitle_->setObjectName(QStringLiteral("record-title"));
    recordTitle_->setWordWrap(true);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addToCollection_->setToolTip(QStringLiteral("Adds the records of the data files to a collection (a file on this "
                                                "PC or a database server) that spreadsheets and database tools open. "
                                                "Records added before are not added again."));

    // The record title is rebuilt each time the model reports its misfit count, so it follows the
    // count as reading goes on.
    connect(model_, &RecordTableModel::misfits_counted, this, &ReceivedFilesWindow::show_record_title);
    // The current row decides both the export index behind the buttons and the records shown.
    connect(list_, &QTableWidget::itemSelectionChanged, this, [this] {
        update_buttons();
        show_records();
    });
    connect(addToCollection_, &QPushButton::clicked, this, &ReceivedFilesWindow::cmd_add_to_collection);
    connect(exportCsv_, &QPushButton::clicked, this, &ReceivedFilesWindow::cmd_export_csv);
    QPushButton* close = named_button("close", QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* actions = new QHBoxLayout;
    actions->addWidget(addToCollection_);
    actions->addStretch(1);
    actions->addWidget(csvChoices_);
    actions->addWidget(exportCsv_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(close, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(list_, 2);
    layout->addWidget(recordTitle_);
    layout->addWidget(records_, 3);
    layout->addLayout(actions);
    layout->addLayout(bottom);
    resize(640, 520);
    // This is the default export folder; set_export_folder replaces it.
    exportFolder_ = [this] { return settings_.last_folder(); };
    // With an empty batch there is no data file, so both buttons start disabled.
    update_buttons();
}

void ReceivedFilesWindow::keyPressEvent(QKeyEvent* event) {
    if (!close_on_escape(*this, *event)) QWidget::keyPressEvent(event);
}

void ReceivedFilesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A model emptied by hideEvent is refilled for the selected file when the window is shown
    // again.
    if (model_->lines() == 0) show_records();
}

void ReceivedFilesWindow::hideEvent(QHideEvent* event) {
    // Nothing of the file is held while the window is not shown.
    model_->clear();
    QWidget::hideEvent(event);
}

void ReceivedFilesWindow::show_batch(ReceivedBatch batch) {
    batch_ = std::move(batch);
    // Only files that arrived whole are passed to the adder, each with the batch folder.
    for (const ReceivedFile& file : batch_.files)
        if (file.state == ReceivedFile::State::Complete) adder_.arrived(batch_.folder, file.stored);
    summary_->setText(batch_.summary);
    status_->clear();
    fill_list();
    // The first row that is a data file of the definition is chosen, else the first row, else
    // none. With rows Log.txt (arrived, not data) and Data2.txt (data), row 1 is selected.
    int select = list_->rowCount() > 0 ? 0 : -1;
    for (int row = 0; row < list_->rowCount(); ++row)
        if (data_index(arrived_file(row)) >= 0) {
            select = row;
            break;
        }
    if (select >= 0) list_->selectRow(select);
    // These calls also cover an empty list or an unchanged selection, when itemSelectionChanged
    // does not fire.
    update_buttons();
    show_records();
}

void ReceivedFilesWindow::definition_changed() {
    fill_list();
    update_buttons();
    show_records();
}

const ReceivedFile* ReceivedFilesWindow::arrived_file(int row) const {
    // Rows match batch_.files one to one, because fill_list sets the row count to the file count.
    if (row < 0 || row >= static_cast<int>(batch_.files.size())) return nullptr;
    const ReceivedFile& file = batch_.files[static_cast<std::size_t>(row)];
    return file.state == ReceivedFile::State::Complete ? &file : nullptr;
}

int ReceivedFilesWindow::data_index(const ReceivedFile* file) const {
    // Files that did not arrive give -1. Callers treat any negative value as "not a data file".
    return file == nullptr ? -1 : data_file_index(definition_, file->stored);
}

void ReceivedFilesWindow::fill_list() {
    const int selected = list_->currentRow();
    // The blocker keeps setRowCount and selectRow from firing itemSelectionChanged while the rows
    // are rebuilt.
    const QSignalBlocker quiet(list_);
    list_->setRowCount(static_cast<int>(batch_.files.size()));
    const QLocale locale;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int row = 0; row < list_->rowCount(); ++row) {
        const ReceivedFile& file = batch_.files[static_cast<std::size_t>(row)];
        const bool arrived = arrived_file(row) != nullptr;
        const int data = data_index(arrived_file(row));
        QString result;
        if (!arrived)
            result = QStringLiteral("Did not arrive: ") + from_std(file.message);
        else if (data >= 0)
            result = QStringLiteral("Data file %1 of this application").arg(data + 1);
        else
            result = QStringLiteral("Arrived");
        list_->setItem(row, kSent, table_cell(from_std(file.name)));
        list_->setItem(row, kKept, table_cell(arrived ? from_std(file.stored) : QString()));
        // Bytes received are shown with the locale's grouping, for files that did not arrive too.
        list_->setItem(row, kSize, table_cell(locale.toString(static_cast<qulonglong>(file.received)) +
                                                  QStringLiteral(" bytes"),
                                              right));
        list_->setItem(row, kResult, table_cell(result));
    }
    // The previous row stays selected when it still exists after a definition change.
    if (selected >= 0 && selected < list_->rowCount()) list_->selectRow(selected);
}

// The match on the sent name is exact and case-sensitive, and the first match wins.
bool ReceivedFilesWindow::select_file(const QString& sentName) {
    for (int row = 0; row < list_->rowCount(); ++row)
        if (list_->item(row, kSent)->text() == sentName) {
            list_->selectRow(row);
            return true;
        }
    return false;
}

// Returns the selected row's data index, else the first data file in the list, else -1. It enables
// both buttons and chooses what Export writes.
int ReceivedFilesWindow::export_index() const {
    const int selected = data_index(arrived_file(list_->currentRow()));
    if (selected >= 0) return selected;
    for (int row = 0; row < list_->rowCount(); ++row)
        if (const int data = data_index(arrived_file(row)); data >= 0) return data;
    return -1;
}

void ReceivedFilesWindow::update_buttons() {
    const bool data = export_index() >= 0;
    addToCollection_->setEnabled(data);
    exportCsv_->setEnabled(data);
}

void ReceivedFilesWindow::show_records() {
    const int row = list_->currentRow();
    const ReceivedFile* file = arrived_file(row);
    const int data = data_index(file);
    shownData_.clear();
    // One of three messages is shown: no row chosen, file did not arrive, or file is not a data
    // file.
    if (data < 0) {
        model_->clear();
        if (row < 0 || row >= static_cast<int>(batch_.files.size()))
            recordTitle_->setText(QStringLiteral("Choose a data file to see its records here."));
        else if (file == nullptr)
            recordTitle_->setText(QStringLiteral("%1 did not arrive.").arg(from_std(batch_.files[static_cast<std::size_t>(row)].name)));
        else
            recordTitle_->setText(QStringLiteral("%1 is not a data file of this application; "
                                                 "its data files show their records here.")
                                      .arg(from_std(file->stored)));
        return;
    }
    // The path is rebuilt from the batch folder and the kept name, and the file is read again from
    // disk.
    const std::filesystem::path path = std::filesystem::path(batch_.folder.toStdString()) / file->stored;
    std::string why;
    // On failure shownData_ stays empty, so later misfits_counted signals do not overwrite this
    // message.
    if (!model_->show_file(RecordDecoder(definition_, data), path, why)) {
        recordTitle_->setText(QStringLiteral("%1 cannot be read any more.").arg(from_std(file->stored)));
        return;
    }
    shownData_ = QStringLiteral("Data %1 (%2)").arg(data + 1).arg(from_std(file->stored));
    show_record_title();
    show_newest(*records_, *model_);
}

void ReceivedFilesWindow::show_record_title() {
    // While no data file is shown, the explaining title from show_records is kept.
    if (shownData_.isEmpty()) return;
    recordTitle_->setText(QStringLiteral("%1: %2").arg(shownData_, records_summary(*model_)));
}

void ReceivedFilesWindow::cmd_add_to_collection() {
    if (export_index() < 0) return;
    const std::optional<StoreLocation> store = storeAsker_(this, StorePurpose::addTo);
    if (!store) return;
    std::vector<CollectionAdder::File> files;
    // Every arrived data file of the batch is added, not only the selected one, each with its own
    // data index.
    for (int row = 0; row < list_->rowCount(); ++row)
        if (const int data = data_index(arrived_file(row)); data >= 0) files.push_back({arrived_file(row)->stored, data});
    const CollectionAdder::Result r = adder_.add(this, *store, definition_, batch_.folder, files, batch_.terminal);
    // After a cancel only the adder's lines are shown, without the "Added to" heading.
    status_->setText(r.cancelled ? r.lines.join(u'\n') : QStringLiteral("Added to %1:\n%2").arg(store->shown(), r.lines.join(u'\n')));
    // Failures go to an error dialog that also names the folder the files stay in.
    if (!r.failures.isEmpty())
        dialogs_.error(this, QStringLiteral("%1\n\nThe received files stay in %2.")
                                 .arg(r.failures.join(u'\n'), QDir::toNativeSeparators(batch_.folder)));
}

void ReceivedFilesWindow::cmd_export_csv() {
    const int data = export_index();
    if (data < 0) return;
    // The suggested file is the export folder, then the collection table name for this data index,
    // then ".csv".
    const QString suggested = exportFolder_() + u'/' + from_std(collection_table_name(definition_, data)) +
                              QStringLiteral(".csv");
    const SaveChoice choice =
        dialogs_.saveFile(this, QStringLiteral("Export as CSV"), QString::fromLatin1(kCsvFilter), suggested);
    if (choice.path.isEmpty()) return;
    // The chosen folder is remembered as the last folder, which the default exportFolder_ offers
    // next time.
    settings_.set_last_folder_of(choice.path);
    // Every file of the batch that is this data file (fifty terminals'
    // Data1.txt), in the order they arrived: one table.
    std::vector<RecordsSource> sources;
    QStringList names;
    for (int row = 0; row < list_->rowCount(); ++row)
        if (const ReceivedFile* file = arrived_file(row); data_index(file) == data) {
            sources.push_back({std::filesystem::path(batch_.folder.toStdString()) / file->stored, file->stored});
            names << from_std(file->stored);
        }
    CollectingSink misfits;
    std::string failure;
    const RecordsTableResult written = write_records_file(RecordDecoder(definition_, data), sources,
                                                          csvChoices_->options(), choice.path.toStdString(), misfits,
                                                          failure);
    // A non-empty failure text means the file was not written, and the status is cleared so no
    // older result stays on show.
    if (!failure.empty()) {
        status_->clear();
        dialogs_.error(this, QStringLiteral("%1: cannot be written: %2")
                                 .arg(QDir::toNativeSeparators(choice.path), from_std(failure)));
        return;
    }
    QString text = QStringLiteral("%1 of %2 exported to %3")
                       .arg(counted_records(written.records), names.join(QStringLiteral(", ")),
                            QDir::toNativeSeparators(choice.path));
    // Only the first misfit message is quoted, followed by " ..." when there are more. Three
    // misfits read "3 lines left out, not fitting the Data page: " and then the first message with
    // " ...".
    if (written.misfits > 0)
        text += QStringLiteral("\n%1 left out, not fitting the Data page: %2")
                    .arg(written.misfits == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(written.misfits),
                         from_std(misfits.messages.front()) +
                             (misfits.messages.size() > 1 ? QStringLiteral(" ...") : QString()));
    status_->setText(text);
}

} // namespace formwick
