/*
 * Opens a collection for viewing. The store asker, which is the store location dialog unless
 * set_store_asker replaced it, picks where the collection lives. The collection reader is opened
 * there, and a new Collection window shows it over the terminal dialog, together with the
 * document's definition and application name. The command is a child of the terminal dialog, which
 * deletes it.
 */
#include "shell/open_collection_command.h"

#include "collect/store_opener.h"
#include "shell/collection_window.h"
#include "shell/definition_document.h"
#include "shell/store_location_dialog.h"
#include "simulator/window/terminal_dialog.h"
#include "widgets/dialogs.h"

#include <QFileInfo>

namespace formwick {

OpenCollectionCommand::OpenCollectionCommand(const CommandContext& context)
    : QObject(&context.terminal), terminal_(context.terminal), document_(context.document),
      settings_(context.settings), dialogs_(context.dialogs),
      storeAsker_([this](QWidget* parent, StorePurpose purpose) {
          return ask_store_location(parent, purpose, dialogs_, settings_);
      }) {}

void OpenCollectionCommand::cmd_open_collection() {
    // An empty answer means the user cancelled, so nothing is opened.
    const std::optional<StoreLocation> location = storeAsker_(&terminal_, StorePurpose::open);
    if (!location) return;
    std::string error;
    auto store = open_collection_reader(location->address(), error);
    if (!store) {
        dialogs_.error(&terminal_, QString::fromStdString(error));
        return;
    }
    // The window is told only the definition file's name, not its folder.
    const QString application = QFileInfo(document_.file().path).fileName();
    auto* window = new CollectionWindow(std::move(store), document_.definition(), application, dialogs_, settings_, &terminal_);
    // The window deletes itself when closed, so nothing here keeps or frees it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace formwick
