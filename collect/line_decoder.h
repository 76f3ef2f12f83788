// A line of a file on the terminal cut into the columns of a table: a data
// file by its record layout, a lookup file by its lookup layout. The table
// of a file's rows reads either through this.
#pragma once

#include "collect/table_columns.h"

#include <string>
#include <string_view>
#include <vector>

namespace formwick {

class LineDecoder {
public:
    virtual ~LineDecoder() = default;

    virtual const std::vector<TableColumn>& table_columns() const = 0;
    // Cuts one line (without its line end) into `values`, one per column;
    // false with the reason in `why` when it does not fit the layout.
    virtual bool decode(std::string_view line, std::vector<std::string>& values, std::string& why) const = 0;
    // The page whose settings the layout comes from, as a user reads it:
    // "Data page", "Lookup page".
    virtual const char* layout_page() const = 0;
};

} // namespace formwick
