// The labels people read above a data file's columns, made once from the
// definition: a field takes the prompt of the input lines that store its
// reference, a menu's stored header, item name or item number the menu's
// header, a constant its long name, a field of two references "A + B".
// A label that would be mistaken for another column stays the stable name.
#pragma once

#include "model/parameters.h"
#include "model/record_layout.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formwick {

// The longest label a database takes as a column name (PostgreSQL: 63 bytes).
inline constexpr std::size_t kLabelBytes = 63;

// Column names the tables put beside a record's own columns ("file",
// "line", "terminal", "batch" ...): no label may be taken for one of them.
const std::vector<std::string>& fixed_column_names();

// Whether a form line of type `lineType` stores what is typed into its
// field reference (not Lookup, Pause or Fixed lines).
bool line_stores_input(int lineType);

// A prompt or header as a label: blanks around it and the ":" (and blanks)
// at its end dropped; text that is not UTF-8 gives none.
std::string prompt_label(const std::u16string& prompt);

// The one label all non-empty `offers` agree on; empty where two differ or
// none is offered.
std::string shared_label(const std::vector<std::string>& offers);

// The label of field reference `code`: the prompt (without its trailing ":"
// and blanks) shared by every input line that stores it (not Lookup, Pause
// or Fixed lines) and the header of every menu that stores into it; empty
// where those differ or there is none. A constant gives its long name
// ("Terminal ID", "Custom Application Constant 1").
std::string reference_label(const CParameters& definition, int code);

// One label per column `names` (the decoder's columns of `layout`, fields
// first, then date and time). A field of two references is "A + B", each
// by its label or else its name. A label equal, ignoring case, to another
// column's label or name or to a fixed column is dropped for the name; a
// label longer than kLabelBytes is cut where a character ends and, when
// that meets another, ends in " (2)", " (3)"...
std::vector<std::string> column_labels(const CParameters& definition, const RecordLayout& layout,
                                       const std::vector<std::string>& names);

// The rule that makes labels unique, given the wanted labels (empty: none):
// the part of column_labels() that knows nothing of the definition.
std::vector<std::string> unique_labels(const std::vector<std::string>& names, std::vector<std::string> wanted);

} // namespace formwick
