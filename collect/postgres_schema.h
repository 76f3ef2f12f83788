// The tables of the PostgreSQL store (the layout collection_store.h gives,
// with typed columns): made where missing, checked where present, each
// inside the caller's transaction so that a failure changes nothing. A
// missing right is named in words with the GRANT that gives it.
#pragma once

#include "collect/collection_store.h"
#include "collect/pg_connection.h"

#include <string>
#include <vector>

namespace formwick::pg {

// The column a record value goes to after the record columns, in order.
extern const std::vector<std::pair<const char*, const char*>> kRowColumns;

// "schema"."name" quoted.
std::string qualified(const PgConnection& db, const std::string& schema, const std::string& name);

// The data file's table name and its views' names, each at most 63 bytes.
std::string table_name(const std::string& name);
std::string view_name(const std::string& table, const char* suffix);

// Makes the schema and batches, batch_lines and labels, or checks that
// they have the layout this program writes.
bool ensure_store_tables(PgConnection& db, const std::string& schema, std::string& error);

// Makes the data file's table with its labels and views, or checks that
// the one there takes these columns with these types (naming what
// differs); labels and views follow the definition where the role may
// change them.
bool ensure_data_table(PgConnection& db, const std::string& schema, const DataTable& table, std::string& error);

// Whether the session's role may add to the store's tables; the missing
// right named.
bool may_insert(PgConnection& db, const std::string& schema, const std::string& table, std::string& error);

} // namespace formwick::pg
