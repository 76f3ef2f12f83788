#include "collect/server_fields.h"

#include "collect/server_address.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdio>

namespace formwick {

namespace {

std::string percent_encoded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

std::string server_uri(const ServerFields& f, const std::string& password) {
    std::string uri = "postgresql://";
    if (!f.user.empty() || !password.empty()) {
        uri += percent_encoded(f.user);
        if (!password.empty()) uri += ":" + percent_encoded(password);
        uri += "@";
    }
    const bool socket = !f.host.empty() && f.host.front() == '/';
    const bool ipv6 = f.host.find(':') != std::string::npos;
    if (!socket) uri += ipv6 ? "[" + f.host + "]" : percent_encoded(f.host);
    if (!f.port.empty()) uri += ":" + percent_encoded(f.port);
    uri += "/" + percent_encoded(f.database);
    if (socket) uri += "?host=" + percent_encoded(f.host);
    return uri;
}

std::optional<ServerFields> server_fields(const std::string& uri) {
    if (!is_server_address(uri)) return std::nullopt;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
    PQfreemem(error);
    if (!options) return std::nullopt;
    ServerFields f;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        const std::string key = o->keyword;
        if (key == "host") f.host = o->val;
        else if (key == "port") f.port = o->val;
        else if (key == "dbname") f.database = o->val;
        else if (key == "user") f.user = o->val;
    }
    PQconninfoFree(options);
    return f;
}

} // namespace formwick
