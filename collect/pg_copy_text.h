// Whether a value fits its typed column of the server store: a number
// column is numeric, a whole date `date`, a whole time `time`. A value
// that does not fit (a number typed with a letter) must not stop the
// delivery; the store keeps it as JSON text instead.
#pragma once

#include "collect/table_columns.h"

#include <string>
#include <string_view>

namespace formwick {

// Whether the server reads `value` as a value of a column of `kind`. The
// empty value is NULL in a typed column, and fits.
bool fits_column(ColumnKind kind, std::string_view value);

// Appends `text` as a JSON string ("..." with escapes).
void append_json_string(std::string& out, std::string_view text);

} // namespace formwick
