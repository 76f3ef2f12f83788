// Where a collection store is: a file, or a PostgreSQL server named by a
// libpq URI ("postgresql://[user@]host[:port]/database[?...]"). Everything
// else of a connection (environment variables, service files, ~/.pgpass)
// is libpq's own. A password never leaves here in a text that is shown,
// logged or kept: the shown form of a connection is without it.
#pragma once

#include <string>
#include <string_view>

namespace formwick {

// The schema a server store keeps its tables in when none is named.
inline constexpr const char* kDefaultStoreSchema = "formwick";

// Whether `into` names a server (postgresql:// or postgres://, any case)
// rather than a store file.
bool is_server_address(std::string_view into);

// The URI as it may be shown and kept: without the password of its user
// part and without a password parameter. Generous on purpose: with an '@'
// that libpq would not expect (a password holding '@', '/' or '?'),
// everything between the user's ':' and the last '@' goes.
std::string without_password(std::string_view uri);

// `message` with every trace of the password that `uri` holds removed, for
// messages of the client library that may quote a part of the URI.
std::string scrub_password(std::string message, std::string_view uri);

// Whether `name` can name a schema: 1..63 bytes, no NUL. (It is always
// quoted, so any other character is fine.)
bool valid_schema_name(std::string_view name, std::string& why);

} // namespace formwick
