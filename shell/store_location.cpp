/*
 * Converts a StoreLocation between the form the windows hold, the address the core opens and what
 * the profile keeps. Passwords live only in a function-local map keyed by the server's URI without
 * a password. remember_store_location fills that map, and last_store_location and session_password
 * read it back, while the profile gets only the URI and the schema key.
 */
#include "shell/store_location.h"

#include "collect/server_address.h"
#include "shell/stored_settings.h"

#include <QDir>
#include <QHash>

namespace formwick {

namespace {

constexpr const char* kSchemaKey = "Collect/Schema";

// The passwords typed this session, by server (its URI without password).
QHash<QString, QString>& passwords() {
    // A function-local static: it is created on first use, lasts until the program exits, and is
    // reached only through passwords().
    static QHash<QString, QString> typed;
    return typed;
}

// The key is built without the password, so one server maps to one entry whatever password was
// typed.
QString server_key(const ServerFields& server) { return QString::fromStdString(server_uri(server)); }

} // namespace

StoreAddress StoreLocation::address() const {
    if (!is_server()) return {file.toStdString(), ""};
    // An empty schema opens the default one.
    return {server_uri(server, password.toStdString()), schema.isEmpty() ? kDefaultStoreSchema : schema.toStdString()};
}

QString StoreLocation::shown() const {
    if (!is_server()) return QDir::toNativeSeparators(file);
    const QString where = QString::fromStdString(server_uri(server));
    // The default schema is left out of what is shown, so only another schema adds "(schema …)".
    return schema.isEmpty() || schema == QLatin1String(kDefaultStoreSchema)
               ? where
               : QStringLiteral("%1 (schema %2)").arg(where, schema);
}

std::optional<StoreLocation> last_store_location(const StoredSettings& settings) {
    const QString last = settings.collection_store();
    if (last.isEmpty()) return std::nullopt;
    StoreLocation location;
    // Stored text that is not a server address is taken as a file path as it is.
    if (!is_server_address(last.toStdString())) {
        location.file = last;
        return location;
    }
    const auto fields = server_fields(last.toStdString());
    // A server address that cannot be parsed gives nothing, the same as before the first time.
    if (!fields) return std::nullopt;
    location.server = *fields;
    location.schema = settings.value(QString::fromLatin1(kSchemaKey), QString::fromLatin1(kDefaultStoreSchema)).toString();
    location.password = session_password(location.server);
    return location;
}

void remember_store_location(StoredSettings& settings, const StoreLocation& location) {
    if (!location.is_server()) {
        settings.set_collection_store(location.file);
        return;
    }
    settings.set_collection_store(QString::fromStdString(server_uri(location.server)));
    settings.set_value(QString::fromLatin1(kSchemaKey), location.schema);
    // An empty password removes one typed earlier, so clearing the field forgets it.
    if (location.password.isEmpty()) passwords().remove(server_key(location.server));
    else passwords().insert(server_key(location.server), location.password);
}

QString session_password(const ServerFields& server) { return passwords().value(server_key(server)); }

} // namespace formwick
