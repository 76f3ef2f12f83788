// A server store's connection as a window asks for it, field by field
// (host, port, database, user, and a password kept apart), and the libpq
// URI made of them. The password goes into a URI only to connect; what is
// kept or shown is made without it.
#pragma once

#include <optional>
#include <string>

namespace formwick {

struct ServerFields {
    std::string host;     // a name, an address, or a socket folder (/run/postgresql)
    std::string port;     // "" for libpq's default
    std::string database; // "" for libpq's default (the user's name)
    std::string user;     // "" for libpq's default (the login name)
};

// "postgresql://user:password@host:port/database", each part
// percent-encoded (a socket folder goes as the host parameter); without
// the password when it is empty.
std::string server_uri(const ServerFields& fields, const std::string& password = "");

// The fields of a server URI (its password left out); nothing when `uri`
// names no server or libpq cannot read it.
std::optional<ServerFields> server_fields(const std::string& uri);

} // namespace formwick
