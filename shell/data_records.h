// A data file of the definition as a table: one column per field of its
// record layout, then its date and time when records carry them. Fields are
// cut out of each line by the runtime's own code (the data file's database
// descriptor and its field reader), so the table shows what the terminal
// stored the way the terminal reads it. Also the table as CSV text.
#pragma once

#include "collect/data_file_names.h" // data_file_index
#include "collect/table_writer.h"
#include "model/parameters.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick {

struct RecordTable {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};

// The column titles of a data file: "Field 1 (Var 1)" ... for the fields
// (with the field reference each one stores), then "Date", "Time".
std::vector<std::string> record_headers(const CParamData& data);
// One line of the file (without its CR LF) cut into the columns above.
std::vector<std::string> record_columns(const CParamData& data, const std::string& line);
// Every line of `file` as a row; false when it cannot be read.
bool read_record_table(const CParamData& data, const std::filesystem::path& file, RecordTable& table);

// CSV text for a spreadsheet (the collected data's table writer): a header
// row, then the rows; a field holding the separator, a quote or a line end
// is quoted with its quotes doubled; every line ends in CR LF. A comma and
// no BOM unless `options` say otherwise.
std::string csv_text(const RecordTable& table, const TableOptions& options = {});

} // namespace formwick
