/*
 * Offers the program's templates in a non-blocking chooser, each with a picture of its first
 * screen, and opens the chosen one as an unsaved definition. The terminal's run is stopped before
 * the pictures are made. The chooser's finished handler either opens the template through the
 * document, whose replacement restarts the run, or emits restartRun when nothing was chosen or the
 * template could not be read. Errors show the first collected message.
 */
#include "shell/new_from_template_command.h"

#include "appfile/app_templates.h"
#include "appfile/definition_file.h"
#include "shell/definition_document.h"
#include "shell/template_chooser.h"
#include "shell/terminal_files_command.h"
#include "simulator/core/runner/template_preview.h"
#include "simulator/window/terminal_dialog.h"
#include "widgets/dialogs.h"

#include <QCoreApplication>

namespace formwick {

namespace {

// The templates folder is derived from the directory of the running executable.
std::filesystem::path program_folder() { return QCoreApplication::applicationDirPath().toStdString(); }

// Only the first collected message is shown; the text is empty when none was collected.
QString first_message(const CollectingSink& sink) {
    return QString::fromStdString(sink.messages.empty() ? std::string() : sink.messages.front());
}

} // namespace

// Parented to the context's terminal, so Qt deletes it with that window.
NewFromTemplateCommand::NewFromTemplateCommand(const CommandContext& context, TerminalFilesCommands& files)
    : QObject(&context.terminal), terminal_(context.terminal), document_(context.document), dialogs_(context.dialogs),
      files_(files) {}

void NewFromTemplateCommand::cmd_new_from_template() {
    CollectingSink sink;
    std::vector<AppTemplate> templates;
    // When listing fails, the function returns before stopping the run, so the terminal keeps
    // running.
    if (!list_templates(templates_folder(program_folder()), templates, sink)) {
        dialogs_.error(&terminal_, first_message(sink));
        return;
    }
    // The pictures come from runs of the templates, which may not overlap
    // the terminal's own run.
    terminal_.session().stop();
    std::vector<std::string> pictures;
    for (const AppTemplate& t : templates) {
        CParameters definition;
        CollectingSink ignored;
        // A template that cannot be read gets an empty picture, which keeps pictures index-aligned
        // with templates; its errors go to a discarded sink.
        pictures.push_back(read_definition(t.definition(), definition, ignored) ? first_screen_pixels(definition)
                                                                               : std::string());
    }
    auto* chooser = new TemplateChooser(templates, pictures, &terminal_);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // The templates vector is copied into the handler so it outlives this call; WA_DeleteOnClose
    // frees the chooser once it closes.
    connect(chooser, &QDialog::finished, this, [this, chooser, templates] {
        const int index = chooser->chosen();
        // A chosen index that reads well emits nothing, since the document's replacement restarts
        // the run. A negative index or a failed read emits restartRun, because the run stopped
        // above would otherwise stay stopped.
        if (index < 0 || !open_template(templates[static_cast<std::size_t>(index)])) emit restartRun();
    });
    chooser->open();
}

bool NewFromTemplateCommand::open_template(const AppTemplate& t) {
    CollectingSink sink;
    CParameters loaded;
    if (!read_definition(t.definition(), loaded, sink)) {
        dialogs_.error(&terminal_, first_message(sink));
        return false;
    }
    document_.start_unsaved(std::move(loaded), QString::fromStdString(t.name)); // the run restarts on it
    // Lookup files are offered from the template's own folder only after the document holds its
    // definition.
    files_.offer_lookup_files_in(QString::fromStdString(t.folder.string()), QString::fromStdString(t.name));
    return true;
}

} // namespace formwick
