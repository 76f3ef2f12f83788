// ReceivedFilesWindow: what "Receive Data Files..." brought, shown at the
// end of the transfer. A list of the files of the batch (the name the
// terminal sent, the name it was kept under in the folder, its size, or why
// it did not arrive); a data file of the current definition shows below as
// the same record table as Terminal Files (one model over collect/'s
// decoder, read as it is shown). "Add to Collection..." adds the
// batch's data files to a collection store (remembered for next time),
// "Export as CSV..." writes the records of one data file (every file of
// the batch that is that data file, one table) with the separator and BOM
// chosen beside it. The status line says what each step did; a failure
// also comes as an error, and the received files always stay as they are.
#pragma once

#include "comm/ymodem_receiver.h"
#include "model/parameters.h"
#include "shell/collection_adder.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace formwick {

class CDialogs;
class CsvChoices;
class RecordTableModel;
class StoredSettings;

// What one transfer brought.
struct ReceivedBatch {
    QString folder;                  // where the files were kept
    std::vector<ReceivedFile> files; // each as it ended
    QString summary;                 // the transfer's last word ("2 files received into ...")
    QString terminal;                // the port it came over (the terminal last named for it is suggested)
};

class ReceivedFilesWindow : public QWidget {
    Q_OBJECT
public:
    ReceivedFilesWindow(const CParameters& definition, CDialogs& dialogs, StoredSettings& settings,
                        QWidget* parent = nullptr);

    // Shows a batch (in place of the one before) and selects its first data
    // file of the definition, else its first file.
    void show_batch(ReceivedBatch batch);
    const ReceivedBatch& batch() const { return batch_; }
    // The definition changed: the table is made again.
    void definition_changed();
    // Selects a file of the list by the name it was sent under.
    bool select_file(const QString& sentName);
    // Where Export as CSV starts (by default the last folder used).
    void set_export_folder(std::function<QString()> folder) { exportFolder_ = std::move(folder); }

    void cmd_add_to_collection();
    // Who says where the collection is (the store location dialog; a
    // script in tests): nothing when the user cancelled.
    using StoreAsker = std::function<std::optional<StoreLocation>(QWidget* parent, StorePurpose purpose)>;
    void set_store_asker(StoreAsker asker) { storeAsker_ = std::move(asker); }
    // Who names the terminal when files are added (a script in tests).
    void set_terminal_chooser(TerminalChooser chooser) { adder_.set_chooser(std::move(chooser)); }
    void cmd_export_csv();

    QTableWidget* file_list() const { return list_; }
    QTableView* record_table() const { return records_; }
    RecordTableModel* record_model() const { return model_; }
    QLabel* summary() const { return summary_; }
    QLabel* record_title() const { return recordTitle_; }
    QLabel* status_line() const { return status_; }
    CsvChoices* csv_choices() const { return csvChoices_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fill_list();
    void show_records();
    void show_record_title();
    void update_buttons();
    // The file of list row `row`, when it arrived whole; nullptr otherwise.
    const ReceivedFile* arrived_file(int row) const;
    // The data file (0..2) of the definition that `file` is, or -1.
    int data_index(const ReceivedFile* file) const;
    // The data file the export writes: the selected file's, else the first in the batch.
    int export_index() const;

    const CParameters& definition_;
    CDialogs& dialogs_;
    StoredSettings& settings_;
    ReceivedBatch batch_;
    QLabel* summary_;
    QTableWidget* list_;
    QLabel* recordTitle_;
    RecordTableModel* model_;
    QTableView* records_;
    QString shownData_; // the data file the title names
    QPushButton* addToCollection_;
    CsvChoices* csvChoices_;
    QPushButton* exportCsv_;
    QLabel* status_;
    std::function<QString()> exportFolder_;
    CollectionAdder adder_;
    StoreAsker storeAsker_;
};

} // namespace formwick
