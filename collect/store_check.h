// "Test connection" for a server store: connects and says, in words a user
// who does not program can act on, whether it connected, whether the
// collection's tables are there, and whether the user's rights suffice to
// add to them (or to read them, for a store to open).
#pragma once

#include <string>

namespace formwick {

struct StoreCheck {
    bool connected = false;
    bool usable = false;  // the store can be used for what was asked
    std::string message;  // a few sentences, never the password
};

// `uri` may hold the password; `forAdding`: the store is to be added to
// (its tables may still be missing, then the right to make them counts),
// else only read (its tables must be there).
StoreCheck check_server_store(const std::string& uri, const std::string& schema, bool forAdding);

} // namespace formwick
