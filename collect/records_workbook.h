// The records of data files written as an Excel workbook: one sheet for the
// data file (going on in further sheets past a sheet's rows), labelled
// columns, then "File" and "Line", as the records command and the windows'
// Export as Excel Workbook write them.
#pragma once

#include "collect/records_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick {

// `written` false with the reason in `error` when the workbook could not be
// written (the target is then as it was).
RecordsTableResult write_records_workbook(const RecordDecoder& decoder, const std::vector<RecordsSource>& files,
                                          const std::string& sheet, const std::filesystem::path& target,
                                          MessageSink& misfits, std::string& error);

} // namespace formwick
