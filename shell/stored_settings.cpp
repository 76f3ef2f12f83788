/*
 * Implements StoredSettings. It opens a fresh QSettings for organisation and application
 * "Formwick" on every profile read or write, and passes the port and terminal calls on to
 * CFormwickConfig. Each getter checks what it reads (range, existing folder, parse success) and
 * falls back to a default, so a hand-edited or stale profile never yields a value the windows
 * cannot use.
 */
#include "shell/stored_settings.h"

#include "collect/server_address.h"

#include "simulator/window/zoom_fit.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace formwick {

namespace {

constexpr const char* kZoomKey = "Window/Zoom";
constexpr const char* kZoomPercentKey = "Window/ZoomPercent";
constexpr const char* kLastFolderKey = "Files/LastFolder";
constexpr const char* kRecentKey = "Files/Recent";
constexpr const char* kProgressX = "Settings/X";
constexpr const char* kProgressY = "Settings/Y";
constexpr const char* kPortChosenKey = "Communication/PortChosen";
constexpr const char* kReceiveFolderKey = "ReceiveFolder";
constexpr const char* kCollectionStoreKey = "Collect/Store";
constexpr const char* kCsvSeparatorKey = "Collect/CsvSeparator";
constexpr const char* kCsvBomKey = "Collect/CsvBom";

// A new QSettings is opened on each call and no object is kept.
QSettings profile() { return QSettings(QStringLiteral("Formwick"), QStringLiteral("Formwick")); }

} // namespace

QVariant StoredSettings::value(const QString& key, const QVariant& fallback) const {
    return profile().value(key, fallback);
}

void StoredSettings::set_value(const QString& key, const QVariant& value) { profile().setValue(key, value); }

int StoredSettings::zoom() const {
    const int times = value(QString::fromLatin1(kZoomKey), 1).toInt();
    // A missing or non-numeric value reads as 0, and it falls here together with 4 and above.
    if (times < 1 || times > 3) return 100;
    const int percent = value(QString::fromLatin1(kZoomPercentKey), 0).toInt();
    // Zoom=1 with ZoomPercent=140 gives 140. Zoom=2 with ZoomPercent=140 disagree, so 200 wins.
    if (percent / 100 == times && is_offered_zoom(percent)) return percent;
    return times * 100;
}

void StoredSettings::set_zoom(int percent) {
    if (!is_offered_zoom(percent)) return;
    // 140 is stored as Zoom=1 plus ZoomPercent=140. 200 is stored as Zoom=2, and its percent key
    // is removed. A percent not offered changes nothing.
    set_value(QString::fromLatin1(kZoomKey), percent / 100);
    if (percent % 100 == 0)
        profile().remove(QString::fromLatin1(kZoomPercentKey));
    else
        set_value(QString::fromLatin1(kZoomPercentKey), percent);
}

QString StoredSettings::last_folder() const {
    const QString folder = value(QString::fromLatin1(kLastFolderKey)).toString();
    // A folder that has since disappeared falls back to the home folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void StoredSettings::set_last_folder_of(const QString& file) {
    set_value(QString::fromLatin1(kLastFolderKey), QFileInfo(file).absolutePath());
}

std::optional<QPoint> StoredSettings::progress_position() const {
    bool okX = false, okY = false;
    // toInt sets its flag false for a missing or non-numeric key, and both coordinates must parse.
    const QPoint p(value(QString::fromLatin1(kProgressX)).toInt(&okX), value(QString::fromLatin1(kProgressY)).toInt(&okY));
    if (!okX || !okY) return std::nullopt;
    return p;
}

void StoredSettings::set_progress_position(QPoint position) {
    set_value(QString::fromLatin1(kProgressX), position.x());
    set_value(QString::fromLatin1(kProgressY), position.y());
}

QStringList StoredSettings::recent_files() const {
    QStringList files = value(QString::fromLatin1(kRecentKey)).toStringList();
    files.removeAll(QString());
    // Empty entries and later duplicates are dropped before the list is cut to kRecentFiles.
    files.removeDuplicates();
    return files.mid(0, kRecentFiles);
}

void StoredSettings::add_recent_file(const QString& file) {
    const QString path = QFileInfo(file).absoluteFilePath();
    QStringList files = recent_files();
    // The path is made absolute first, so a file already listed moves to the front: [a, b] plus b
    // gives [b, a].
    files.removeAll(path);
    files.prepend(path);
    set_value(QString::fromLatin1(kRecentKey), files.mid(0, kRecentFiles));
}

void StoredSettings::remove_recent_file(const QString& file) {
    QStringList files = recent_files();
    // The file is matched as given, not made absolute, so callers pass the path as listed.
    files.removeAll(file);
    set_value(QString::fromLatin1(kRecentKey), files);
}

void StoredSettings::choose_port(int port) {
    // The port goes to Formwick.CFG, and the flag that it was chosen goes to the profile.
    set_port(port);
    set_value(QString::fromLatin1(kPortChosenKey), true);
}

bool StoredSettings::port_chosen() const { return value(QString::fromLatin1(kPortChosenKey), false).toBool(); }

QString StoredSettings::receive_folder() const {
    const QString folder = value(QString::fromLatin1(kReceiveFolderKey)).toString();
    // Unlike chosen_receive_folder, this returns the stored folder even when it no longer exists.
    return folder.isEmpty() ? QDir::homePath() : folder;
}

QString StoredSettings::chosen_receive_folder() const {
    const QString folder = value(QString::fromLatin1(kReceiveFolderKey)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void StoredSettings::set_receive_folder(const QString& folder) {
    set_value(QString::fromLatin1(kReceiveFolderKey), folder);
}

QString StoredSettings::collection_store() const { return value(QString::fromLatin1(kCollectionStoreKey)).toString(); }

void StoredSettings::set_collection_store(const QString& store) {
    // A server is kept as its address without a password; a file whole.
    const std::string into = store.toStdString();
    // A file is stored as an absolute path.
    set_value(QString::fromLatin1(kCollectionStoreKey), is_server_address(into) ? QString::fromStdString(without_password(into))
                                                                                : QFileInfo(store).absoluteFilePath());
}

TableOptions StoredSettings::csv_options() const {
    TableOptions options;
    // Only the separators the export offers; anything else is the comma.
    const QString separator = value(QString::fromLatin1(kCsvSeparatorKey)).toString();
    if (separator == QStringLiteral("semicolon")) options.separator = ';';
    if (separator == QStringLiteral("tab")) options.separator = '\t';
    options.bom = value(QString::fromLatin1(kCsvBomKey), false).toBool();
    return options;
}

void StoredSettings::set_csv_options(const TableOptions& options) {
    // Any separator other than semicolon or tab is stored as "comma".
    const char* separator = options.separator == ';' ? "semicolon" : options.separator == '\t' ? "tab" : "comma";
    set_value(QString::fromLatin1(kCsvSeparatorKey), QString::fromLatin1(separator));
    // The BOM flag defaults to false on reading.
    set_value(QString::fromLatin1(kCsvBomKey), options.bom);
}

} // namespace formwick
