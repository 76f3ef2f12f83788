// "Share as Web Page...": the current definition, the lookup files on its RAM
// disk and the current model, written as one HTML page that runs in any
// browser.
#include "runtime/app/app_state.h"
#include "shell/main_window.h"
#include "shell/ramdisk_files.h"
#include "web/page/make_web_page.h"
#include "widgets/dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace formwick {

void CFormwickDlg::cmd_share_web() {
    const QString name = document_.name();
    const QString path = dialogs_.saveFileName(this, QStringLiteral("Share as Web Page"),
                                               QStringLiteral("Web Pages (*.html)|*.html|All Files (*.*)|*.*||"),
                                               dialog_folder() + u'/' + name + QStringLiteral(".html"));
    if (path.isEmpty()) return;
    settings_.set_last_folder_of(path);

    web::WebPageRequest request;
    request.application = name.toStdString();
    request.model = model();
    request.output = path.toStdString();
    request.program = QCoreApplication::applicationFilePath().toStdString();
    const std::filesystem::path ramdisk = session().ramdisk_folder();
    for (const CParamLookup& lookup : definition_.lookups) {
        const std::string file = app_file_name(lookup.fileName);
        if (!lookup.used || file.empty()) continue;
        if (const auto there = ramdisk_file_named(ramdisk, file)) request.files.push_back(ramdisk / *there);
    }
    CollectingSink sink;
    if (!web::make_web_page(definition_, request, sink)) {
        QString text = QStringLiteral("The web page was not written:");
        for (const std::string& message : sink.messages) text += u'\n' + QString::fromStdString(message);
        dialogs_.error(this, text);
        return;
    }
    show_notice(QStringLiteral("Web page written: %1\nIt runs the application in any browser, without Formwick.")
                    .arg(QFileInfo(path).fileName()));
}

} // namespace formwick
