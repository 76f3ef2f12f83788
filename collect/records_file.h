// A records table written into a file through the one atomic writer. Kept
// apart from the table itself so that what compiles the table without any
// file writing (the web terminal) does not need the writer.
#pragma once

#include "collect/records_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick {

// The table of write_records_table into the file `target`: the target is
// replaced only when every batch was written. `failure` says why the file
// was not written (empty when it was).
RecordsTableResult write_records_file(const RecordDecoder& decoder, const std::vector<RecordsSource>& files,
                                      const TableOptions& options, const std::filesystem::path& target,
                                      MessageSink& misfits, std::string& failure);

} // namespace formwick
