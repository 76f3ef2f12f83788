// Open Collection: the store asked for, then shown in a Collection window.
#include "shell/open_collection_command.h"

#include "collect/sqlite_reader.h"
#include "model/text_codec.h"
#include "shell/collection_window.h"
#include "shell/main_window.h"
#include "widgets/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace formwick {

std::unique_ptr<CollectionReader> ask_for_collection(QWidget* parent, CDialogs& dialogs, StoredSettings& settings,
                                                     QString& error) {
    const QString last = settings.collection_store();
    const QString file = dialogs.openFileName(parent, QStringLiteral("Open Collection"), QString::fromLatin1(kCollectionFilter),
                                              last.isEmpty() ? QString() : QFileInfo(last).absolutePath());
    if (file.isEmpty()) return nullptr;
    std::string why;
    auto store = open_sqlite_reader(file.toStdString(), why);
    if (!store) {
        error = QString::fromStdString(why);
        return nullptr;
    }
    settings.set_collection_store(file);
    return store;
}

void CFormwickDlg::cmd_open_collection() {
    QString error;
    auto store = ask_for_collection(this, dialogs_, settings_, error);
    if (!store) {
        if (!error.isEmpty()) dialogs_.error(this, error);
        return;
    }
    const QString application = QFileInfo(document_.file().path).fileName();
    auto* window = new CollectionWindow(std::move(store), definition_, application, dialogs_, settings_, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace formwick
