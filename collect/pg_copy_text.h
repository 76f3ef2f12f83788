// Rows for COPY ... FROM STDIN in its text format, and whether a value
// fits its typed column: a number column is numeric, a whole date `date`, a
// whole time `time`. A value that does not fit (a number typed with a
// letter) must not stop the delivery; the store keeps it as text instead.
#pragma once

#include "collect/table_columns.h"

#include <string>
#include <string_view>

namespace formwick {

// Whether the server reads `value` as a value of a column of `kind`. The
// empty value is NULL in a typed column, and fits.
bool fits_column(ColumnKind kind, std::string_view value);

// Appends `value` escaped for COPY's text format (backslash, tab, line
// ends and other control characters as escapes).
void append_copy_value(std::string& out, std::string_view value);
inline void append_copy_null(std::string& out) { out += "\\N"; }

// Appends `text` as a JSON string ("..." with escapes).
void append_json_string(std::string& out, std::string_view text);

} // namespace formwick
