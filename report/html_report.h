// The collection report as one self-contained HTML page: no script, nothing
// fetched (its Content-Security-Policy allows nothing to be), charts inline
// as SVG, every text of a record, a lookup or a definition placed only as
// text, laid out to print on A4.
#pragma once

#include "report/collection_summary.h"

#include <string>

namespace formwick {

struct ReportFacts {
    std::string application; // the definition's file name, or empty
    std::string version;     // its application version, or empty
    std::string store;       // the store in words, without a password
    std::string period;      // "2026-12-01 to 2026-12-13", or "all records"
    std::string madeAt;      // local time "2026-12-13 14:05"
};

// The period of days `from` to `to` (either empty: open) in words.
std::string report_period(const std::string& from, const std::string& to);

std::string html_report(const CollectionSummary& summary, const ReportFacts& facts);

} // namespace formwick
