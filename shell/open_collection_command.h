// OpenCollectionCommand: "Open Collection...": asks where the collection is
// (a file on this PC or a PostgreSQL server, through the store location
// dialog) and shows it in a Collection window.
#pragma once

#include "shell/command_context.h"
#include "shell/store_location.h"

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace formwick {

class OpenCollectionCommand : public QObject {
    Q_OBJECT
public:
    explicit OpenCollectionCommand(const CommandContext& context);

    void cmd_open_collection();

    // Where the store is asked for; the store location dialog by default.
    // Tests answer it without the modal dialog.
    using StoreAsker = std::function<std::optional<StoreLocation>(QWidget* parent, StorePurpose purpose)>;
    void set_store_asker(StoreAsker asker) { storeAsker_ = std::move(asker); }

private:
    CTerminalDialog& terminal_;
    DefinitionDocument& document_;
    StoredSettings& settings_;
    CDialogs& dialogs_;
    StoreAsker storeAsker_;
};

} // namespace formwick
