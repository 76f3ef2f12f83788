/*
 * Splits a text into lines at each "\n", dropping one "\r" just before it; an empty text gives no
 * lines, and a final "\n" adds no empty line.
 */
#include "appfile/text_file.h"

namespace formwick {

std::vector<std::string> text_lines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t nl = content.find('\n', start);
        const std::size_t stop = nl == std::string_view::npos ? content.size() : nl;
        std::size_t length = stop - start;
        // Only a "\r" right before the cut is dropped, so "a\r\r\n" keeps one "\r".
        if (length > 0 && content[stop - 1] == '\r') --length;
        lines.emplace_back(content.substr(start, length));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

} // namespace formwick
