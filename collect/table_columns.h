// The columns of a decoded data file as every table shows them: a stable
// name (JSON keys, the store's column names, `records --header names`), a
// label people read (the prompt of the input lines that fill the column)
// and the kind of value the column holds.
#pragma once

#include <string>
#include <string_view>

namespace formwick {

enum class ColumnKind {
    text,   // kept exactly as stored (barcodes keep every leading zero)
    number, // a field whose "String" box is off: padding undone, empty is NULL
    date,   // a whole date "2026-12-13"
    time,   // a whole time "14:05:09"
};

struct TableColumn {
    std::string name;  // stable: "Var 1", "date"
    std::string label; // read by people: "Quantity"; equals name where no label fits
    ColumnKind kind = ColumnKind::text;
};

// A kind as the stores keep it in their labels tables: "text", "number",
// "date", "time".
inline const char* column_kind_text(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::number: return "number";
    case ColumnKind::date: return "date";
    case ColumnKind::time: return "time";
    case ColumnKind::text: break;
    }
    return "text";
}

// The kind of a stored kind text; anything else is text.
inline ColumnKind column_kind_named(std::string_view text) {
    for (ColumnKind k : {ColumnKind::number, ColumnKind::date, ColumnKind::time})
        if (text == column_kind_text(k)) return k;
    return ColumnKind::text;
}

} // namespace formwick
