// What the Collection window writes, through the core's writers and the
// atomic writer: the rows it shows of a stored table as CSV or as an Excel
// workbook (with the counted-against-expected sheet when there is one), and
// the report page. Each leaves the target as it was when it fails.
#pragma once

#include "collect/collection_reader.h"
#include "collect/table_writer.h"
#include "report/collection_summary.h"
#include "report/html_report.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick {

// Rows of a stored table: `ids` as row_ids gave them, in their order.
struct StoredRowsChoice {
    std::string table;
    std::vector<TableColumn> columns;
    std::vector<long long> ids;
};

// The columns written: the record's, then "Terminal" and "Received".
std::vector<TableColumn> exported_columns(const std::vector<TableColumn>& columns);

bool export_rows_csv(CollectionReader& store, const StoredRowsChoice& rows, const TableOptions& options,
                     const std::filesystem::path& target, std::string& error);
bool export_rows_workbook(CollectionReader& store, const StoredRowsChoice& rows, const CountedSummary* counted,
                          const std::filesystem::path& target, std::string& error);
// The HTML page of `summary`, as the report command writes it.
bool save_report(const CollectionSummary& summary, const ReportFacts& facts, const std::filesystem::path& target,
                 std::string& error);

} // namespace formwick
