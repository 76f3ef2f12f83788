// The collection's summary as an Excel workbook, beside the report: a sheet
// per key field with its full list of keys (records and totals, with the
// description from the lookup), and the counted-against-expected sheet
// (per key expected, counted and the difference, largest differences
// first; keys never counted or never expected said so in a column of their
// own). Numbers are numbers, keys text with every leading zero.
#pragma once

#include "report/collection_summary.h"

#include <filesystem>
#include <string>

namespace formwick {

// The sheet of counted against expected.
inline constexpr const char* kCountedSheet = "Counted against expected";

// `summary` made with every key (SummaryOptions::topKeys unlimited). False
// with the reason in `error`; the target is then as it was.
bool write_summary_workbook(const CollectionSummary& summary, const std::filesystem::path& target, std::string& error);

} // namespace formwick
