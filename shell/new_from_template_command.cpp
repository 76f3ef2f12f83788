// The main window's "New from Template...": the templates with the picture
// of their first screen; the one chosen opens as an unsaved definition and
// its lookup file is offered for the RAM disk.
#include "appfile/app_templates.h"
#include "simulator/core/runner/template_preview.h"
#include "shell/main_window.h"
#include "shell/template_chooser.h"
#include "widgets/dialogs.h"

#include <QCoreApplication>

namespace formwick {

namespace {

std::filesystem::path program_folder() {
    return QCoreApplication::applicationDirPath().toStdString();
}

} // namespace

void CFormwickDlg::cmd_new_from_template() {
    if (!end_recording_with_question() || !ask_save()) return;
    CollectingSink sink;
    std::vector<AppTemplate> templates;
    if (!list_templates(templates_folder(program_folder()), templates, sink)) {
        dialogs_.error(this, QString::fromStdString(sink.messages.empty() ? std::string() : sink.messages.front()));
        return;
    }
    // The pictures come from runs of the templates, which may not overlap
    // the terminal's own run.
    session().stop();
    std::vector<std::string> pictures;
    for (const AppTemplate& t : templates) {
        CParameters definition;
        CollectingSink ignored;
        pictures.push_back(read_definition(t.definition(), definition, ignored) ? first_screen_pixels(definition)
                                                                               : std::string());
    }
    auto* chooser = new TemplateChooser(templates, pictures, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::finished, this, [this, chooser, templates] {
        const int index = chooser->chosen();
        if (index < 0 || !open_template(templates[static_cast<std::size_t>(index)])) restart_run();
    });
    chooser->open();
}

bool CFormwickDlg::open_template(const AppTemplate& t) {
    CollectingSink sink;
    CParameters loaded;
    if (!read_definition(t.definition(), loaded, sink)) {
        dialogs_.error(this, QString::fromStdString(sink.messages.empty() ? std::string() : sink.messages.front()));
        return false;
    }
    document_.start_unsaved(std::move(loaded), QString::fromStdString(t.name)); // the run restarts on it
    offer_lookup_files_in(QString::fromStdString(t.folder.string()), QString::fromStdString(t.name));
    return true;
}

} // namespace formwick
