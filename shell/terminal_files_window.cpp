/*
 * Shows the simulated terminal's RAM disk folder as a sortable table of files and, below it, the
 * selected file decoded as records when the current definition names it as a data or lookup file.
 * A timer compares a signature of the folder every kRefreshMs and rebuilds the list only when it
 * changed; each rebuild restores the selection by name, then updates the buttons and reloads the
 * records. The buttons add, remove, copy out, open the folder and export CSV, asking and reporting
 * through CDialogs. Hiding stops the timer and empties the record model, and showing reloads it.
 * add_to_ramdisk is shared with the main window's drop handling.
 */
#include "shell/terminal_files_window.h"

#include "appfile/definition_file.h"
#include "base/whole_file.h"
#include "collect/data_file_names.h"
#include "collect/lookup_file.h"
#include "collect/record_decoder.h"
#include "collect/records_file.h"
#include "collect/records_table.h"
#include "model/file_names.h"
#include "model/terminal_file_name.h"
#include "shell/escape_closes.h"
#include "shell/csv_choices.h"
#include "shell/ramdisk_files.h"
#include "shell/record_table_model.h"
#include "shell/record_table_view.h"
#include "shell/stored_settings.h"
#include "simulator/core/session/terminal_session.h"
#include "widgets/dialogs.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>


namespace formwick {

namespace {

// A single entry matching every file, used by both Add and Save a Copy.
constexpr const char* kAnyFilter = "All Files (*.*)|*.*||";

// Shown whenever adding, replacing or removing reports Busy.
QString busy_text(const QString& name) {
    return QStringLiteral("%1 is open in the running application, so it is left as it is.\n"
                          "Try again when the terminal has closed it (back in its main menu, say).")
        .arg(name);
}

} // namespace

// Returns how many paths were copied. For each path, Cancel at any question stops all remaining
// paths, while No skips only the current one.
int add_to_ramdisk(QWidget* parent, CDialogs& dialogs, CRamDisk& ramdisk, const QStringList& paths) {
    int added = 0;
    for (const QString& path : paths) {
        std::string name = QFileInfo(path).fileName().toStdString();
        // An empty refusal means the terminal takes the name; otherwise it is the message to show.
        if (const std::string refusal = ramdisk_name_refusal(name); !refusal.empty()) {
            // A name the terminal takes, not yet on it, offered in its place.
            const std::u16string offered =
                terminal_file_name(QFileInfo(path).fileName().toStdU16String(), [&](std::u16string_view n) {
                    return ramdisk_file_named(ramdisk.folder(), QString::fromStdU16String(std::u16string(n)).toStdString())
                        .has_value();
                });
            const std::string other = QString::fromStdU16String(offered).toStdString();
            // When even the offered name is refused, the first refusal is shown and the path is
            // skipped without asking.
            if (!ramdisk_name_refusal(other).empty()) {
                dialogs.error(parent, QString::fromStdString(refusal));
                continue;
            }
            const DialogAnswer answer =
                dialogs.question(parent, QStringLiteral("Terminal Files"),
                                 QStringLiteral("%1\n\nAdd it to the terminal as %2?")
                                     .arg(QString::fromStdString(refusal), QString::fromStdString(other)));
            if (answer == DialogAnswer::Cancel) break;
            if (answer == DialogAnswer::No) continue;
            // From here on the offered name is used, so the replace check below looks for it
            // rather than the original name.
            name = other;
        }
        const QString shown = QString::fromStdString(name);
        // The question names the file as it stands on the RAM disk, as ramdisk_file_named returns
        // it.
        if (const auto existing = ramdisk_file_named(ramdisk.folder(), name)) {
            const DialogAnswer answer = dialogs.question(
                parent, QStringLiteral("Terminal Files"),
                QStringLiteral("%1 is already on the terminal.\nReplace it?").arg(QString::fromStdString(*existing)));
            if (answer == DialogAnswer::Cancel) break;
            if (answer == DialogAnswer::No) continue;
        }
        std::string why;
        // Busy means the runtime holds a file of that name, and nothing is copied; only Done adds
        // to the count.
        switch (copy_onto_ramdisk(ramdisk, path.toStdString(), name, why)) {
        case RamDiskChange::Done: ++added; break;
        case RamDiskChange::Busy: dialogs.error(parent, busy_text(shown)); break;
        case RamDiskChange::Failed: dialogs.error(parent, QString::fromStdString(why)); break;
        }
    }
    return added;
}

TerminalFilesWindow::TerminalFilesWindow(TerminalSession& session, const CParameters& definition, CDialogs& dialogs,
                                         StoredSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), definition_(definition), dialogs_(dialogs), settings_(settings),
      list_(make_file_table("files", {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Changed"),
                                 QStringLiteral("Lines")})),
      recordTitle_(new QLabel), model_(new RecordTableModel(this)), records_(make_record_view(model_)),
      remove_(named_button("remove", QStringLiteral("Remove"))),
      saveCopy_(named_button("save-copy", QStringLiteral("Save a Copy..."))),
      exportCsv_(named_button("export-csv", QStringLiteral("Export as CSV..."))), csvChoices_(new CsvChoices(settings)),
      status_(new QLabel) {
    setObjectName(QStringLiteral("terminal-files"));
    setWindowTitle(QStringLiteral("Terminal Files"));
    // The Name column takes the spare width; Size, Changed and Lines fit their contents, and with
    // the last section not stretching, Lines stays narrow.
    list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->horizontalHeader()->setStretchLastSection(false);
    for (int c = 1; c < 4; ++c) list_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    list_->setSortingEnabled(true);
    list_->sortByColumn(0, Qt::AscendingOrder);
    // The model reports its misfit count after loading, so the title is rebuilt then to include
    // it.
    connect(model_, &RecordTableModel::misfits_counted, this, &TerminalFilesWindow::show_record_title);
    recordTitle_->setObjectName(QStringLiteral("record-title"));
    recordTitle_->setWordWrap(true);

    QPushButton* add = named_button("add", QStringLiteral("Add..."));
    QPushButton* open = named_button("open-folder", QStringLiteral("Open Folder"));
    connect(add, &QPushButton::clicked, this, &TerminalFilesWindow::cmd_add);
    connect(remove_, &QPushButton::clicked, this, &TerminalFilesWindow::cmd_remove);
    connect(saveCopy_, &QPushButton::clicked, this, &TerminalFilesWindow::cmd_save_copy);
    connect(open, &QPushButton::clicked, this, &TerminalFilesWindow::cmd_open_folder);
    connect(exportCsv_, &QPushButton::clicked, this, &TerminalFilesWindow::cmd_export_csv);
    // Rebuilding the list blocks these signals, so a refill calls both steps itself once at the
    // end.
    connect(list_, &QTableWidget::itemSelectionChanged, this, [this] {
        update_buttons();
        show_records();
    });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, remove_, saveCopy_, open}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(buttons);
    auto* exportRow = new QHBoxLayout;
    exportRow->addStretch(1);
    exportRow->addWidget(csvChoices_);
    exportRow->addWidget(exportCsv_);
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* close = named_button("close", QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(recordTitle_);
    layout->addWidget(records_, 3);
    layout->addLayout(exportRow);
    layout->addLayout(bottom);
    resize(620, 520);

    // Open Folder hands the folder to the desktop by default; set_folder_opener replaces this.
    opener_ = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    timer_.setInterval(kRefreshMs);
    connect(&timer_, &QTimer::timeout, this, &TerminalFilesWindow::refresh);
    // The timer starts here; showEvent restarts it and hideEvent stops it.
    timer_.start();
    // By default export starts in the last folder used, until set_export_folder replaces it.
    exportFolder_ = [this] { return settings_.last_folder(); };
    // The list is filled now, so that select_data_file has rows to search.
    refresh();
    // The records the user most likely came for show at once.
    select_data_file();
}

void TerminalFilesWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes through close_on_escape; any other key goes to QWidget.
    if (!close_on_escape(*this, *event)) QWidget::keyPressEvent(event);
}

void TerminalFilesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // hideEvent emptied the model, so records are read again when the window reappears with none
    // loaded, while a loaded model is kept.
    if (model_->lines() == 0) show_records();
    timer_.start();
}

void TerminalFilesWindow::hideEvent(QHideEvent* event) {
    // Nothing of the file is held while the window is not shown.
    timer_.stop();
    // Clearing drops the file's rows while the window is hidden.
    model_->clear();
    QWidget::hideEvent(event);
}

QString TerminalFilesWindow::folder() const { return QString::fromStdString(session_.ramdisk_folder().string()); }

void TerminalFilesWindow::refresh() {
    // Each timer tick makes only this comparison; the table is rebuilt only when the signature
    // differs from the last fill.
    const std::string now = ramdisk_signature(session_.ramdisk_folder());
    if (now == signature_) return;
    signature_ = now;
    fill_list();
}

void TerminalFilesWindow::definition_changed() {
    update_buttons();
    show_records();
}

void TerminalFilesWindow::fill_list() {
    // The selection is remembered by name because every row is replaced and sorted again.
    const QString selected = selected_file();
    const std::vector<RamDiskFile> files = list_ramdisk_files(session_.ramdisk_folder());
    // Blocking keeps the row changes from firing itemSelectionChanged; the buttons and records are
    // updated once below.
    const QSignalBlocker quiet(list_);
    // Filled unsorted, then sorted as the header says.
    list_->setSortingEnabled(false);
    list_->setRowCount(static_cast<int>(files.size()));
    const QLocale locale;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int row = 0; row < static_cast<int>(files.size()); ++row) {
        const RamDiskFile& f = files[static_cast<std::size_t>(row)];
        const QString name = QString::fromStdString(f.name);
        list_->setItem(row, 0, table_cell(name));
        // The raw byte count goes in beside the formatted text, so that the column can order rows
        // by size rather than by the text.
        list_->setItem(row, 1, table_cell(locale.formattedDataSize(f.size, 1, QLocale::DataSizeTraditionalFormat),
                                          static_cast<qlonglong>(f.size), right));
        // Times are seconds since the epoch, shown in local time, with the seconds value passed
        // alongside as well.
        list_->setItem(row, 2, table_cell(QDateTime::fromSecsSinceEpoch(f.modified).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                          static_cast<qlonglong>(f.modified), Qt::AlignLeft | Qt::AlignVCenter));
        list_->setItem(row, 3, table_cell(QString::number(f.lines), static_cast<qlonglong>(f.lines), right));
    }
    list_->setSortingEnabled(true);
    // A selected file that has left the folder matches no row, so nothing stays selected.
    if (!selected.isEmpty()) select_file(selected);
    update_buttons();
    show_records();
}

bool TerminalFilesWindow::select_file(const QString& name) {
    for (int row = 0; row < list_->rowCount(); ++row)
        if (list_->item(row, 0)->text().compare(name, Qt::CaseInsensitive) == 0) {
            list_->selectRow(row);
            return true;
        }
    return false;
}

bool TerminalFilesWindow::select_data_file() {
    for (int row = 0; row < list_->rowCount(); ++row)
        if (data_file_index(definition_, list_->item(row, 0)->text().toStdString()) >= 0) {
            list_->selectRow(row);
            return true;
        }
    return false;
}

QString TerminalFilesWindow::selected_file() const {
    const QList<QTableWidgetItem*> items = list_->selectedItems();
    // A selected cell in any column gives its row, whose Name cell supplies the file name; the
    // first selected item decides.
    return items.isEmpty() ? QString() : list_->item(items.first()->row(), 0)->text();
}

void TerminalFilesWindow::update_buttons() {
    const QString name = selected_file();
    remove_->setEnabled(!name.isEmpty());
    saveCopy_->setEnabled(!name.isEmpty());
    // Only data files can be exported; a lookup file shows its records, but the export button
    // stays disabled for it.
    exportCsv_->setEnabled(!name.isEmpty() && data_file_index(definition_, name.toStdString()) >= 0);
}

void TerminalFilesWindow::show_records() {
    const QString name = selected_file();
    const int data = name.isEmpty() ? -1 : data_file_index(definition_, name.toStdString());
    // A name that is a data file is shown as data; it is checked as a lookup file only when it is
    // not a data file.
    const int lookup = name.isEmpty() || data >= 0 ? -1 : lookup_file_index(definition_, name.toStdString());
    // Cleared first so that a misfit count from a failed or cleared load cannot rewrite the title.
    shownData_.clear();
    if (data < 0 && lookup < 0) {
        model_->clear();
        recordTitle_->setText(name.isEmpty() ? QStringLiteral("Choose a data file to see its records here.")
                                             : QStringLiteral("%1 is not a data file or lookup file of this application; "
                                                              "those show their records here.")
                                                   .arg(name));
        return;
    }
    std::unique_ptr<const LineDecoder> decoder;
    if (data >= 0) decoder = std::make_unique<RecordDecoder>(definition_, data);
    else decoder = std::make_unique<LookupDecoder>(definition_, lookup);
    std::string why;
    // On failure the title gives the reason, and shownData_ stays empty so later misfit counts
    // leave it alone.
    if (!model_->show_file(std::move(decoder), session_.ramdisk_folder() / name.toStdString(), why)) {
        recordTitle_->setText(QStringLiteral("%1 cannot be read: %2").arg(name, QString::fromStdString(why)));
        return;
    }
    // Indexes are shown counting from one: data index 0 becomes "Data 1 (name)".
    shownData_ = data >= 0 ? QStringLiteral("Data %1 (%2)").arg(data + 1).arg(name)
                           : QStringLiteral("Lookup %1 (%2)").arg(lookup + 1).arg(name);
    show_record_title();
    // A data file grows at its end while the terminal stores; a lookup file
    // is read from its top.
    if (data >= 0) {
        show_newest(*records_, *model_);
    } else {
        fit_record_columns(*records_, *model_);
        records_->scrollToTop();
    }
}

void TerminalFilesWindow::show_record_title() {
    if (shownData_.isEmpty()) return;
    // The summary is read from the model each time it reports, so the title follows the file as it
    // grows.
    recordTitle_->setText(QStringLiteral("%1: %2").arg(shownData_, records_summary(*model_)));
}

void TerminalFilesWindow::cmd_add() {
    const QString path = dialogs_.openFileName(this, QStringLiteral("Add to the Terminal"),
                                               QString::fromLatin1(kAnyFilter), settings_.last_folder());
    if (path.isEmpty()) return;
    // The chosen folder becomes the starting folder for the next file dialog.
    settings_.set_last_folder_of(path);
    add_to_ramdisk(this, dialogs_, session_.ramdisk(), {path});
    // The new file shows once the folder's signature has changed.
    refresh();
}

void TerminalFilesWindow::cmd_remove() {
    const QString name = selected_file();
    if (name.isEmpty()) return;
    // Nothing is removed unless the answer is Yes.
    if (dialogs_.question(this, QStringLiteral("Terminal Files"),
                          QStringLiteral("Remove %1 from the terminal?").arg(name)) != DialogAnswer::Yes)
        return;
    std::string why;
    switch (remove_from_ramdisk(session_.ramdisk(), name.toStdString(), why)) {
    case RamDiskChange::Done: break;
    case RamDiskChange::Busy: dialogs_.error(this, busy_text(name)); break;
    case RamDiskChange::Failed: dialogs_.error(this, QString::fromStdString(why)); break;
    }
    // The list is read again whatever the outcome, so it matches the folder.
    refresh();
}

void TerminalFilesWindow::cmd_save_copy() {
    const QString name = selected_file();
    if (name.isEmpty()) return;
    const SaveChoice choice = dialogs_.saveFile(this, QStringLiteral("Save a Copy"), QString::fromLatin1(kAnyFilter),
                                                settings_.last_folder() + u'/' + name);
    if (choice.path.isEmpty()) return;
    settings_.set_last_folder_of(choice.path);
    std::string content, why;
    CollectingSink sink;
    if (!read_whole_file(session_.ramdisk_folder() / name.toStdString(), content, why)) {
        // Clearing stops the status line from still naming an earlier copy next to the error.
        status_->clear();
        dialogs_.error(this, name + QStringLiteral(": cannot be read: ") + QString::fromStdString(why));
        return;
    }
    if (!write_file_atomically(choice.path.toStdString(), content, sink)) {
        status_->clear();
        // The error shown is the last message the sink collected.
        dialogs_.error(this, QString::fromStdString(sink.messages.back()));
        return;
    }
    status_->setText(QStringLiteral("%1 copied to %2").arg(name, QDir::toNativeSeparators(choice.path)));
}

void TerminalFilesWindow::cmd_open_folder() { opener_(folder()); }

void TerminalFilesWindow::cmd_export_csv() {
    const QString name = selected_file();
    const int data = name.isEmpty() ? -1 : data_file_index(definition_, name.toStdString());
    // The button is already disabled for other files; this also stops a direct call for a file
    // that is not a data file.
    if (data < 0) return;
    const SaveChoice choice = dialogs_.saveFile(this, QStringLiteral("Export as CSV"), QString::fromLatin1(kCsvFilter),
                                                exportFolder_() + u'/' + QFileInfo(name).completeBaseName() +
                                                    QStringLiteral(".csv"));
    if (choice.path.isEmpty()) return;
    settings_.set_last_folder_of(choice.path);
    // The records as they are now, written as `records` writes them.
    CollectingSink misfits;
    std::string failure;
    const RecordsTableResult written =
        write_records_file(RecordDecoder(definition_, data),
                           {{session_.ramdisk_folder() / name.toStdString(), name.toStdString()}},
                           csvChoices_->options(), choice.path.toStdString(), misfits, failure);
    // A non-empty failure means nothing is reported as written.
    if (!failure.empty()) {
        status_->clear();
        dialogs_.error(this, QStringLiteral("%1: cannot be written: %2")
                                 .arg(QDir::toNativeSeparators(choice.path), QString::fromStdString(failure)));
        return;
    }
    QString text = QStringLiteral("%1 of %2 exported to %3")
                       .arg(counted_records(written.records), name, QDir::toNativeSeparators(choice.path));
    if (written.misfits > 0)
        text += QStringLiteral("; %1 left out, not fitting the Data page")
                    .arg(written.misfits == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(written.misfits));
    status_->setText(text);
    // The table is reloaded to match the file as it was exported.
    show_records();
}

} // namespace formwick
