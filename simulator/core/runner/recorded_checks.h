// The checks a recording adds: EXPECT SCREEN lines for the rows the screen
// shows, EXPECT FILE lines for the data files a run changed. Neither depends
// on the time of day: dates and times on the screen are left out of the
// rows, and files whose records carry one are checked by their line count.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace formwick {

// True when `text` holds a time (9:05, 09:05:30) or a date (30/06/25,
// 2025/06/30, 30.06.2025, 2025-06-30).
bool shows_date_or_time(std::string_view text);

// The parts of a screen row worth checking: the row without its dates and
// times and without cells that read as no glyph ("?"), split there, each
// part without blanks at its ends and of two characters or more.
std::vector<std::string> stable_parts(std::string_view row);

// EXPECT SCREEN lines for the stable parts of `rows`, top to bottom, each
// text once.
std::vector<std::string> screen_check_lines(const std::vector<std::string>& rows);

// The data files of a RAM disk folder by name, with their bytes; index
// files and the screen-save files are left out.
using RamDiskFiles = std::map<std::string, std::string>;
RamDiskFiles read_ramdisk_files(const std::filesystem::path& folder);

// The most lines of a file that are checked one by one; longer files are
// checked by their line count.
inline constexpr std::size_t kMostCheckedLines = 20;

// EXPECT FILE lines for the files that are new or changed in `now` since
// `before` (and EXPECT NO FILE for those gone): the line count, and each
// line when there are few and none shows a date or time.
std::vector<std::string> file_check_lines(const RamDiskFiles& before, const RamDiskFiles& now);

} // namespace formwick
