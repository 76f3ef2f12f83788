// Files that reach the main window without its Load dialog: Open Recent,
// a file handed over by a second start, files dropped on the face (a
// definition among them is loaded, the others go onto the RAM disk).
#include "shell/main_window.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

namespace formwick {

void CFormwickDlg::open_file(const QString& path) {
    // A file handed over while a dialog is open (the editor sheet holds its
    // own copy of the definition) waits until it has closed.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kBusyRetryMs, this, [this, path] { open_file(path); });
        return;
    }
    if (!document_.still_exists(path)) {
        dialogs_.error(this, QStringLiteral("%1 no longer exists.\nIt is taken off the list of recent files.").arg(path));
        return;
    }
    if (!ask_save()) return;
    load_file(path);
}

void CFormwickDlg::started_with(const QString& path, DefinitionFormat format) {
    document_.adopt(path, format);
    files_.offer_lookup_files();
}

void CFormwickDlg::take_files(const QStringList& paths) {
    const QString definition = files_.take_files(paths);
    if (!definition.isEmpty()) open_file(definition);
}

void CFormwickDlg::add_recent_menu(QMenu& menu, QAction* before) {
    auto* recent = new QMenu(QStringLiteral("&Open Recent"), &menu);
    recent->setObjectName(QStringLiteral("recent"));
    const QStringList files = document_.recent_files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        // "&1 stock.json  (/home/me/work)": the name first, its folder beside.
        QAction* a = recent->addAction(QStringLiteral("&%1 %2  (%3)")
                                           .arg(i + 1)
                                           .arg(QFileInfo(file).fileName(), QFileInfo(file).absolutePath()));
        a->setObjectName(QStringLiteral("recent-%1").arg(i + 1));
        a->setData(file);
        connect(a, &QAction::triggered, this, [this, file] { open_file(file); });
    }
    recent->setEnabled(!files.isEmpty());
    menu.insertMenu(before, recent);
}

} // namespace formwick
