// The lines of a text file such as an application file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace formwick {

// Every line of `content`, without "\n" or "\r\n"; a last line without a
// terminator counts.
std::vector<std::string> text_lines(std::string_view content);

} // namespace formwick
