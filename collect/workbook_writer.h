// Tables written as an Excel workbook (.xlsx): a sheet per table, the header
// row of labels bold and frozen with an autofilter over the table, numbers
// as numbers, whole dates and times as dates and times, texts (barcodes) as
// text with every leading zero. A table longer than a sheet holds goes on
// in further sheets "NAME (2)", "NAME (3)" with the same header.
//
// Rows are streamed to a private temporary folder (the library's constant
// memory mode), so a table of millions of rows is never held whole; finish
// then puts the workbook in place of the target through the atomic writer:
// a failed or abandoned write leaves the target as it was.
#pragma once

#include "collect/table_columns.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace formwick {

class WorkbookWriter {
public:
    // The rows a sheet holds below its header.
    static constexpr long long kRowsPerSheet = 1048575;

    // `rowsPerSheet` is for tests that show the going-on without a million rows.
    explicit WorkbookWriter(long long rowsPerSheet = kRowsPerSheet);
    ~WorkbookWriter(); // an unfinished workbook is thrown away
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Every failure leaves the reason here, in words a user can act on.
    const std::string& error() const { return error_; }

    // Starts the workbook that will replace `target`.
    bool open(const std::filesystem::path& target);
    // Starts a table: its sheet is named after `name` (cut to what a sheet
    // name may hold, made unique), its header row holds the labels.
    bool add_table(const std::string& name, const std::vector<TableColumn>& columns);
    // One row of the current table, a value per column (missing ones empty).
    // A number column's value that is no number is written as the text it is.
    bool add_row(const std::vector<std::string>& values);
    // Closes the workbook and puts it in the target's place.
    bool finish();

    // Rows written so far, and sheets made.
    long long rows() const { return rows_; }
    int sheets() const { return sheets_; }

private:
    struct Book;
    bool fail(std::string why);
    bool start_sheet();
    bool end_sheet();
    std::string unique_sheet_name(const std::string& wanted) const;

    long long rowsPerSheet_;
    std::unique_ptr<Book> book_;
    std::filesystem::path target_;
    std::string error_;
    std::string tableName_;
    std::vector<TableColumn> columns_;
    std::vector<std::string> sheetNames_;
    int part_ = 0;           // the current table's sheet number, from 1
    long long sheetRows_ = 0; // rows below the header of the current sheet
    long long rows_ = 0;
    int sheets_ = 0;
};

// The text a sheet name may be: at most 31 characters, none of []:*?/\ ,
// not beginning or ending with an apostrophe; never empty.
std::string workbook_sheet_name(const std::string& wanted);

} // namespace formwick
