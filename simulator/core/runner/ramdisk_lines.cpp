/*
 * Reads a RAM disk file through a FileService in 4096-byte chunks and splits the bytes into lines;
 * read_ramdisk_lines chains the two and clears its output first, so a failed read leaves it empty.
 */
#include "simulator/core/runner/ramdisk_lines.h"

namespace formwick {

bool read_ramdisk_bytes(FileService& files, const std::string& name, std::string& bytes) {
    bytes.clear();
    const int handle = files.open(name.c_str(), FILE_READ);
    if (handle < 0) return false;
    char buffer[4096];
    long long got;
    while ((got = files.read(handle, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(got));
    files.close(handle);
    // The loop stops on zero (end of file) or a negative read; only the end of file counts as
    // success, and the handle is closed either way.
    return got == 0;
}

std::vector<std::string> split_file_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::string line = text.substr(start, end - start);
        // Only a terminated line loses its CR, so "a\r\nb\r" gives "a" and "b\r"; empty text gives
        // no lines.
        if (!last && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool read_ramdisk_lines(FileService& files, const std::string& name,
                        std::vector<std::string>& lines) {
    lines.clear();
    std::string text;
    if (!read_ramdisk_bytes(files, name, text)) return false;
    lines = split_file_lines(text);
    return true;
}

} // namespace formwick
