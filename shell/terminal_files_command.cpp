/*
 * Carries out the main window's terminal-file commands against the context's terminal, document,
 * settings and dialogs, held by reference. The Terminal Files window is built on first use and
 * held through a QPointer; because it deletes itself on close, the pointer turns null and the next
 * command builds a fresh window. The other members forward to the window only while it exists.
 * Dropped paths are split into one definition, which is returned, and copies for the RAM disk, and
 * lookup files beside the current definition are offered at most once per definition path after an
 * offer is made.
 */
#include "shell/terminal_files_command.h"

#include "appfile/definition_file.h"
#include "model/file_names.h"
#include "shell/definition_document.h"
#include "shell/main_window_title.h"
#include "shell/ramdisk_files.h"
#include "simulator/window/terminal_dialog.h"
#include "widgets/dialogs.h"

#include <QFileInfo>

namespace formwick {

// The terminal dialog is the QObject parent, so this object is destroyed along with it.
TerminalFilesCommands::TerminalFilesCommands(const CommandContext& context)
    : QObject(&context.terminal), terminal_(context.terminal), document_(context.document),
      settings_(context.settings), dialogs_(context.dialogs) {}

void TerminalFilesCommands::cmd_terminal_files() {
    if (!files_) {
        files_ = new TerminalFilesWindow(terminal_.session(), document_.definition(), dialogs_, settings_, &terminal_);
        files_->setAttribute(Qt::WA_DeleteOnClose);
        // The lambda reads the document's folder at each export, so after the document moves,
        // exports start in its new folder.
        files_->set_export_folder([this] { return document_.folder(); });
    }
    files_->show();
    files_->raise();
    files_->activateWindow();
}

void TerminalFilesCommands::add_to_terminal(const QStringList& paths) {
    add_to_ramdisk(&terminal_, dialogs_, terminal_.session().ramdisk(), paths);
    // The open window's list is refreshed at once rather than on its next timer tick.
    if (files_) files_->refresh();
}

QString TerminalFilesCommands::take_files(const QStringList& paths) {
    QStringList others;
    QString definition;
    for (const QString& path : paths) {
        // Only the first path that detect_definition_file accepts is returned; a later definition
        // goes onto the RAM disk with the rest. With paths A, B and C where A and B are
        // definitions, A is returned and B and C are copied.
        if (definition.isEmpty() && detect_definition_file(path.toStdString()))
            definition = path;
        else
            others << path;
    }
    if (!others.isEmpty()) add_to_terminal(others);
    return definition;
}

void TerminalFilesCommands::offer_lookup_files() {
    const QString& current = document_.file().path;
    // An untitled document, a measuring start or a path already offered asks nothing.
    if (!offer_ || current.isEmpty() || offered_.contains(current)) return;
    // The path is recorded only when there were files to offer, so a definition with none is
    // checked again on the next call.
    if (offer_lookup_files_in(QFileInfo(current).absolutePath(), QFileInfo(current).fileName())) offered_.insert(current);
}

bool TerminalFilesCommands::offer_lookup_files_in(const QString& folder, const QString& shownAs) {
    const std::filesystem::path beside = folder.toStdString();
    const std::filesystem::path& ramdisk = terminal_.session().ramdisk_folder();
    QStringList found, names;
    for (const CParamLookup& lookup : document_.definition().lookups) {
        const std::string name = app_file_name(lookup.fileName);
        // Lookups that are unused, have no usable file name or are already on the RAM disk are
        // passed over.
        if (!lookup.used || name.empty() || ramdisk_file_named(ramdisk, name)) continue;
        // The name as found in the folder builds both the path that is copied and the line shown
        // in the question.
        if (const auto there = ramdisk_file_named(beside, name)) {
            const QString path = QString::fromStdString((beside / *there).string());
            // Two lookups naming the same file lead to one copy and one listed line.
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
    // Any answer but Yes copies nothing, yet still returns true, so the definition counts as
    // offered and is not asked about again.
    if (dialogs_.question(&terminal_, QString::fromLatin1(kMainWindowTitle), question) != DialogAnswer::Yes) return true;
    add_to_terminal(found);
    return true;
}

void TerminalFilesCommands::definition_changed() {
    if (files_) files_->definition_changed();
}

void TerminalFilesCommands::close() {
    if (files_) files_->close();
}

} // namespace formwick
