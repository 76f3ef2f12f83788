// The main window and the terminal's files: the Terminal Files window,
// files dropped on the face, and the lookup files of a loaded definition
// offered for the RAM disk.
#include "model/file_names.h"
#include "shell/main_window.h"
#include "shell/ramdisk_files.h"
#include "shell/terminal_files_window.h"
#include "widgets/dialogs.h"

#include <QFileInfo>

namespace formwick {

void CFormwickDlg::cmd_terminal_files() {
    if (!files_) {
        files_ = new TerminalFilesWindow(session(), definition_, dialogs_, settings_, this);
        files_->setAttribute(Qt::WA_DeleteOnClose);
        files_->set_export_folder([this] { return dialog_folder(); });
    }
    files_->show();
    files_->raise();
    files_->activateWindow();
}

void CFormwickDlg::take_files(const QStringList& paths) {
    QStringList others;
    QString definition;
    for (const QString& path : paths) {
        if (definition.isEmpty() && detect_definition_file(path.toStdString()))
            definition = path;
        else
            others << path;
    }
    if (!others.isEmpty()) {
        add_to_ramdisk(this, dialogs_, session().ramdisk(), others);
        if (files_) files_->refresh();
    }
    if (!definition.isEmpty()) open_file(definition);
}

void CFormwickDlg::offer_lookup_files() {
    const QString& current = document_.file().path;
    if (!offerLookupFiles_ || current.isEmpty() || offered_.contains(current)) return;
    if (offer_lookup_files_in(QFileInfo(current).absolutePath(), QFileInfo(current).fileName())) offered_.insert(current);
}

bool CFormwickDlg::offer_lookup_files_in(const QString& folder, const QString& shownAs) {
    const std::filesystem::path beside = folder.toStdString();
    QStringList found, names;
    for (const CParamLookup& lookup : definition_.lookups) {
        const std::string name = app_file_name(lookup.fileName);
        if (!lookup.used || name.empty() || ramdisk_file_named(session().ramdisk_folder(), name)) continue;
        if (const auto there = ramdisk_file_named(beside, name)) {
            const QString path = QString::fromStdString((beside / *there).string());
            if (found.contains(path)) continue;
            found << path;
            names << QStringLiteral("    ") + QString::fromStdString(*there);
        }
    }
    if (found.isEmpty()) return false;
    const QString question =
        QStringLiteral("The application looks values up in files that are not on the terminal yet:\n%1\n"
                       "They lie beside %2. Copy them onto the terminal?")
            .arg(names.join(u'\n'), shownAs);
    if (dialogs_.question(this, QString::fromLatin1(kMainWindowTitle), question) != DialogAnswer::Yes) return true;
    add_to_ramdisk(this, dialogs_, session().ramdisk(), found);
    if (files_) files_->refresh();
    return true;
}

} // namespace formwick
