// StoredSettings: the one owner of everything the program remembers between
// starts. Two stores stand behind it:
//
// - the settings file "Formwick.CFG" (CFormwickConfig): the serial port
//   ("COM") and the terminal model ("TERMINAL", 0 = R58, 1 = KTM3300);
// - the per-user profile (QSettings of the organisation "Formwick"): the
//   zoom, the last folder of a file dialog, the progress window's place
//   (group "Settings", keys "X" and "Y"), the recent files, whether the
//   user has chosen the serial port, the folder data files were last
//   received into, the collection store last added to, the CSV export's
//   separator and BOM, and whatever a command adds through value()/set_value()
//   under a key of its own ("Group/Name").
//
// No other code opens either store.
#pragma once

#include "collect/table_writer.h"
#include "shell/settings_file.h"
#include "simulator/core/keys/key_list.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace formwick {

// The model a "TERMINAL" setting names: 0 the R58, anything else the KTM3300.
inline TerminalModel model_of_setting(int terminal) {
    return terminal == 0 ? TerminalModel::R58 : TerminalModel::KTM3300;
}
inline int setting_of_model(TerminalModel model) { return model == TerminalModel::R58 ? 0 : 1; }

class StoredSettings {
public:
    static constexpr int kRecentFiles = 8;

    // Over the settings file `config` (loaded by the caller; it outlives this).
    explicit StoredSettings(CFormwickConfig& config) : config_(config) {}

    // "Formwick.CFG"
    int port() const { return config_.port(); }
    void set_port(int port) { config_.set_port(port); }
    // The port the user picked in the COM port dialog: stored, and from now
    // on port_chosen(). A "COM" nobody chose (the default of a new settings
    // file) is not a choice: a transfer asks for the port first.
    void choose_port(int port);
    bool port_chosen() const;
    TerminalModel terminal_model() const { return model_of_setting(config_.terminal()); }
    void set_terminal_model(TerminalModel model) { config_.set_terminal(setting_of_model(model)); }
    CFormwickConfig& config() { return config_; }

    // The profile.
    // The zoom in percent (100, 140, 200 or 300). It is kept as the whole
    // number of times ("Window/Zoom": 1, 2 or 3, which every version reads)
    // and, for a zoom between them, as percent beside it; a whole number
    // that no longer matches the percent (an older version changed it) wins.
    int zoom() const;
    void set_zoom(int percent);
    QString last_folder() const;        // an existing folder, or the home folder
    void set_last_folder_of(const QString& file);
    std::optional<QPoint> progress_position() const;
    void set_progress_position(QPoint position);
    // Most recent first, at most kRecentFiles, no file twice.
    QStringList recent_files() const;
    void add_recent_file(const QString& file);
    void remove_recent_file(const QString& file);
    // The folder data files were last received into; the home folder
    // before the first time.
    QString receive_folder() const;
    void set_receive_folder(const QString& folder);
    // The receive folder once the user has chosen one and it still exists,
    // else empty: the simulated terminal's Communicate delivers into it.
    QString chosen_receive_folder() const;
    // The collection store received data files were last added to: a file,
    // or a server's address without its password; empty before the first time.
    QString collection_store() const;
    void set_collection_store(const QString& store);
    // The separator (comma, semicolon or tab) and BOM last chosen for a CSV
    // export; a comma and no BOM before the first time.
    TableOptions csv_options() const;
    void set_csv_options(const TableOptions& options);

    // Any other remembered value, under a key of its caller's own.
    QVariant value(const QString& key, const QVariant& fallback = QVariant()) const;
    void set_value(const QString& key, const QVariant& value);

private:
    CFormwickConfig& config_;
};

} // namespace formwick
