// What both stores decide alike about a data table's layout: the label a
// column is kept under in the labels table, the names its labelled view
// shows, and why the table found in a store is not the one wanted.
#pragma once

#include "collect/table_columns.h"

#include <string>
#include <utility>
#include <vector>

namespace formwick {

// The label kept in the labels table: the column's own, or its name where
// it has none (the labels table never holds an empty label).
const std::string& stored_label(const TableColumn& column);

// The name each column shows in the labelled view: its stored label where
// that is unique (ignoring case) among the labels and `rowColumns` (the
// columns every row ends with), else its name, numbered " (2)", " (3)"...
// while still taken.
std::vector<std::string> view_labels(const std::vector<TableColumn>& columns, const std::vector<std::string>& rowColumns);

// Columns as a store has them: name and type ("" where only names count).
using StoredColumns = std::vector<std::pair<std::string, std::string>>;

// Why `present` is not `wanted`, in words to append to "the table ... has
// another layout": "; only in the store: ...; only in the definition: ...;
// of another type: ..." or ": the same columns in another order". Empty
// when they are the same.
std::string columns_difference(const StoredColumns& present, const StoredColumns& wanted);

} // namespace formwick
