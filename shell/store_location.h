// Where a collection store is, as the windows ask for it: a file on this PC
// or a PostgreSQL server. A server's password is typed for this session
// only: it lives in memory, beside the location, and is never written to
// Formwick.CFG, the per-user profile, a message or a log.
#pragma once

#include "collect/server_fields.h"
#include "collect/store_opener.h"

#include <QString>

namespace formwick {

class StoredSettings;

// What the store is asked for: to add received data files to (a new file
// or empty schema is fine), or to open one that is there.
enum class StorePurpose { addTo, open };

struct StoreLocation {
    QString file;        // a store file; empty for a server
    ServerFields server; // a server, without its password
    QString schema;      // a server's schema; "formwick" by default
    QString password;    // typed this session; never kept on disk

    bool is_server() const { return file.isEmpty(); }
    // The address the core opens (with the password in, where one was typed).
    StoreAddress address() const;
    // As messages show it and the profile keeps it: never the password.
    QString shown() const;
};

// The store last used (file or server, without the password), with the
// password typed for that server earlier in this session; nothing before
// the first time.
std::optional<StoreLocation> last_store_location(const StoredSettings& settings);
// Remembers `location` as the last store: its file, or its server and
// schema in the profile, its password in this session's memory only.
void remember_store_location(StoredSettings& settings, const StoreLocation& location);

// The password typed for `server` earlier in this session; empty when none.
QString session_password(const ServerFields& server);

} // namespace formwick
