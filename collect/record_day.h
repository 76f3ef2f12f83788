// The day a record belongs to: its own date where the records carry one
// (a whole date "2026-12-13" in the date column), else the local date of
// the delivery that brought it. The report counts by it and the windows
// filter by it.
#pragma once

#include "collect/table_columns.h"

#include <string>
#include <string_view>
#include <vector>

namespace formwick {

// The column whose whole dates give a record's day: the date column named
// "date", else the first date column; -1 when the records carry none.
int record_date_column(const std::vector<TableColumn>& columns);

// Whether `text` is a whole date "2026-12-13".
bool whole_date(std::string_view text);

// The day of a record whose date column holds `date` (empty where there is
// none), received at `receivedAt` (UTC "2026-12-13T23:05:09Z").
std::string record_day(std::string_view date, const std::string& receivedAt);

// The local day "2026-12-13" of a UTC time "2026-12-13T23:05:09Z"; the text
// itself when it is none.
std::string local_day(const std::string& utc);
// The local time "2026-12-13 15:05:09" of such a UTC time, as a person
// reads when a delivery came; the text itself when it is none.
std::string local_time(const std::string& utc);

} // namespace formwick
