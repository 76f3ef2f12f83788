// The received copies of one data file written as one table, as the records
// command and both windows (Terminal Files, Received Data Files) export
// them: a column per decoded record column, then "file" and "line". Rows go
// out a batch at a time, so a large file is never held whole.
#pragma once

#include "collect/record_decoder.h"
#include "collect/table_writer.h"
#include "model/messages.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace formwick {

// A file to read and the name its rows carry in the "file" column.
struct RecordsSource {
    std::filesystem::path path;
    std::string shownName;
};

struct RecordsTableResult {
    bool written = true;  // false: the output refused a batch (it said why)
    bool complete = true; // every file was read and every line was a record
    long long records = 0;
    long long misfits = 0;
};

// Takes a batch of text (and may clear it); false stops the writing.
using TableSink = std::function<bool(std::string& batch)>;

// The decoder's columns, then "file" (labelled "File") and "line" ("Line").
std::vector<TableColumn> records_table_columns(const RecordDecoder& decoder);

// Writes the header, then the records of every file in order, to `out`;
// lines that do not fit the layout, and files that cannot be read, are
// named through `misfits` and left out.
RecordsTableResult write_records_table(const RecordDecoder& decoder, const std::vector<RecordsSource>& files,
                                       const TableOptions& options, const TableSink& out, MessageSink& misfits);

} // namespace formwick
