/*
 * Runs Share as Web Page. It asks for an output path, suggesting the document's name with .html in
 * its folder. It then fills a web page request from the document, the terminal's model and this
 * program's path. The request also gets the RAM disk file of each used lookup that has an app file
 * name. A failure lists the writer's messages in an error dialog; a success emits `written`.
 */
#include "shell/web_page_command.h"

#include "runtime/app/app_state.h"
#include "shell/definition_document.h"
#include "shell/ramdisk_files.h"
#include "shell/stored_settings.h"
#include "simulator/window/terminal_dialog.h"
#include "web/page/make_web_page.h"
#include "widgets/dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace formwick {

// Parented to the terminal, so it is destroyed with it.
WebPageCommand::WebPageCommand(const CommandContext& context)
    : QObject(&context.terminal), terminal_(context.terminal), document_(context.document),
      settings_(context.settings), dialogs_(context.dialogs) {}

void WebPageCommand::cmd_share_web() {
    const QString name = document_.name();
    const QString path = dialogs_.saveFileName(&terminal_, QStringLiteral("Share as Web Page"),
                                               QStringLiteral("Web Pages (*.html)|*.html|All Files (*.*)|*.*||"),
                                               document_.folder() + u'/' + name + QStringLiteral(".html"));
    if (path.isEmpty()) return;
    settings_.set_last_folder_of(path);

    const CParameters& definition = document_.definition();
    web::WebPageRequest request;
    request.application = name.toStdString();
    request.model = terminal_.model();
    request.output = path.toStdString();
    request.program = QCoreApplication::applicationFilePath().toStdString();
    const std::filesystem::path ramdisk = terminal_.session().ramdisk_folder();
    for (const CParamLookup& lookup : definition.lookups) {
        const std::string file = app_file_name(lookup.fileName);
        // Unused lookups and lookups without an app file name are skipped.
        if (!lookup.used || file.empty()) continue;
        // A used lookup whose file is not on the RAM disk is left out without any error.
        if (const auto there = ramdisk_file_named(ramdisk, file)) request.files.push_back(ramdisk / *there);
    }
    CollectingSink sink;
    if (!web::make_web_page(definition, request, sink)) {
        QString text = QStringLiteral("The web page was not written:");
        // Each collected message goes on its own line under the heading.
        for (const std::string& message : sink.messages) text += u'\n' + QString::fromStdString(message);
        dialogs_.error(&terminal_, text);
        return;
    }
    // Only the file name is shown, not the whole path.
    emit written(QStringLiteral("Web page written: %1\nIt runs the application in any browser, without Formwick.")
                     .arg(QFileInfo(path).fileName()));
}

} // namespace formwick
