// TerminalFilesWindow: "Terminal Files", the simulated terminal's RAM disk
// on the desktop. A list of its files (name, size, time, lines) with Add...,
// Remove, Save a Copy..., Open Folder; a data file of the current definition
// shows below as a table, one column per field of its record layout plus
// its date and time, labelled by the prompts that fill them (a lookup file
// as well, a column per field labelled by the Lookup line that shows it), refreshed
// while the running terminal stores records, and can be exported as CSV for
// a spreadsheet with the separator and BOM chosen beside the button. Both
// tables sort by a click on a header. It opens on the definition's data
// file; a status line says where a copy or an export was written; Close and
// Escape close it. A closed window lets go of the file's rows.
//
// Files go in by a copy beside their place renamed into it, and only while
// the runtime does not hold a file of that name open; Remove and replace of
// a file the runtime holds are refused with a message, so nothing the
// runtime writes is lost and it never sees half a file.
#pragma once

#include "model/parameters.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace formwick {

class CDialogs;
class CRamDisk;
class CsvChoices;
class RecordTableModel;
class StoredSettings;
class TerminalSession;

// Copies `paths` onto the RAM disk under their own names: for a name the
// terminal cannot use, a name it can (8.3) is offered instead; an existing
// file is replaced only after asking, a file the runtime holds is not
// replaced. How many went on.
int add_to_ramdisk(QWidget* parent, CDialogs& dialogs, CRamDisk& ramdisk, const QStringList& paths);

class TerminalFilesWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 500;

    TerminalFilesWindow(TerminalSession& session, const CParameters& definition, CDialogs& dialogs,
                        StoredSettings& settings, QWidget* parent = nullptr);

    // Reads the folder again when it changed (also on a timer while shown).
    void refresh();
    // The definition changed: the table is made again.
    void definition_changed();
    bool select_file(const QString& name);
    QString selected_file() const;
    // Selects the first file on the terminal that is a data file of the
    // definition; false when there is none.
    bool select_data_file();
    // Where Export as CSV starts: the definition's folder (by default the
    // last folder used).
    void set_export_folder(std::function<QString()> folder) { exportFolder_ = std::move(folder); }

    void cmd_add();
    void cmd_remove();
    void cmd_save_copy();
    void cmd_open_folder();
    void cmd_export_csv();

    QTableWidget* file_list() const { return list_; }
    QTableView* record_table() const { return records_; }
    RecordTableModel* record_model() const { return model_; }
    QLabel* record_title() const { return recordTitle_; }
    QLabel* status_line() const { return status_; }
    CsvChoices* csv_choices() const { return csvChoices_; }
    // What Open Folder runs (the desktop's file manager by default).
    void set_folder_opener(std::function<void(const QString&)> opener) { opener_ = std::move(opener); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fill_list();
    void show_records();
    void show_record_title();
    void update_buttons();
    QString folder() const;

    TerminalSession& session_;
    const CParameters& definition_;
    CDialogs& dialogs_;
    StoredSettings& settings_;
    QTableWidget* list_;
    QLabel* recordTitle_;
    RecordTableModel* model_;
    QTableView* records_;
    QString shownData_; // the data file the title names
    QPushButton* remove_;
    QPushButton* saveCopy_;
    QPushButton* exportCsv_;
    CsvChoices* csvChoices_;
    QTimer timer_;
    std::string signature_;
    std::function<void(const QString&)> opener_;
    std::function<QString()> exportFolder_;
    QLabel* status_;
};

} // namespace formwick
