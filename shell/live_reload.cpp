/*
 * Reloads the current JSON definition when the document reports a change on disk. It waits out any
 * modal dialog, asks first when there are unsaved changes, and lets the document do the reading.
 * The outcome, loaded or refused with its reasons, is emitted as a notice.
 */
#include "shell/live_reload.h"

#include "shell/definition_document.h"
#include "shell/main_window_title.h"
#include "shell/refused_file.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace formwick {

LiveReload::LiveReload(QWidget& owner, DefinitionDocument& document, CDialogs& dialogs)
    : QObject(&owner), owner_(owner), document_(document), dialogs_(dialogs) {
    connect(&document_, &DefinitionDocument::changedOnDisk, this, &LiveReload::reload);
}

void LiveReload::reload() {
    const CurrentFile& current = document_.file();
    // With no current file, or a ".HIX" one, the signal is ignored.
    if (current.path.isEmpty() || current.format != DefinitionFormat::Json) return;
    // Not under an open dialog (the editor sheet holds its own copy of the
    // definition): once it has closed.
    if (QApplication::activeModalWidget()) {
        // This tries again every kBusyRetryMs until no modal dialog is active.
        QTimer::singleShot(kBusyRetryMs, this, &LiveReload::reload);
        return;
    }
    const QString name = QFileInfo(current.path).fileName();
    // The question comes only when there are changes made here; any answer but Yes keeps them and
    // skips the reload.
    if (document_.dirty() &&
        dialogs_.question(&owner_, QString::fromLatin1(kMainWindowTitle),
                          QStringLiteral("%1 has changed on disk.\nLoad it and give up the changes made here?").arg(name)) !=
            DialogAnswer::Yes)
        return;
    CollectingSink sink;
    // A refused file leaves the document as it was, and its messages become the reasons in the
    // notice.
    if (!document_.reload(sink)) {
        emit notice(QStringLiteral("%1 was not loaded again; the terminal keeps running the definition it had.\n%2")
                        .arg(name, refused_reasons(current.path, sink.messages)));
        return;
    }
    emit notice(QStringLiteral("%1 loaded again.").arg(name));
}

} // namespace formwick
