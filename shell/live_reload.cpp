// The current JSON definition followed on disk: edited in a text editor and
// saved there, it is loaded again and the terminal restarts on it, on the
// same model. A file that does not read keeps the running definition; a
// notice says why, and the next change is tried again.
#include "shell/main_window.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace formwick {

void CFormwickDlg::reload_current_file() {
    const CurrentFile& current = document_.file();
    if (current.path.isEmpty() || current.format != DefinitionFormat::Json) return;
    // Not under an open dialog (the editor sheet holds its own copy of the
    // definition): once it has closed.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kBusyRetryMs, this, &CFormwickDlg::reload_current_file);
        return;
    }
    const QString name = QFileInfo(current.path).fileName();
    if (document_.dirty() &&
        dialogs_.question(this, QString::fromLatin1(kMainWindowTitle),
                          QStringLiteral("%1 has changed on disk.\nLoad it and give up the changes made here?").arg(name)) !=
            DialogAnswer::Yes)
        return;
    CollectingSink sink;
    if (!document_.reload(sink)) {
        show_notice(QStringLiteral("%1 was not loaded again; the terminal keeps running the definition it had.\n%2")
                        .arg(name, refused_reasons(current.path, sink.messages)));
        return;
    }
    show_notice(QStringLiteral("%1 loaded again.").arg(name));
}

} // namespace formwick
