// Reading a data file line by line without holding it whole: a line ends
// at LF (a CR before it is dropped); a last line without its line end is
// given as it is, marked unterminated.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace formwick {

class DataFileLines {
public:
    DataFileLines() = default;
    DataFileLines(const DataFileLines&) = delete;
    DataFileLines& operator=(const DataFileLines&) = delete;
    ~DataFileLines();

    // False with the reason in `error` when the file cannot be read.
    bool open(const std::filesystem::path& file, std::string& error);
    // Reads the lines of a file already held in memory instead.
    void open_bytes(std::string bytes);
    // The next line without its line end; false at the end of the file or
    // on a read failure (then failed() is true).
    bool next(std::string_view& line);
    // The number (from 1) of the line next() gave last, and the byte
    // offset just after it.
    long long lineNumber() const { return number_; }
    long long offsetAfter() const { return consumed_; }
    bool lastWasTerminated() const { return terminated_; }
    bool failed() const { return failed_; }

private:
    bool fill();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0; // the unread bytes of the buffer
    bool eof_ = false, failed_ = false, terminated_ = true;
    long long number_ = 0, consumed_ = 0;
};

} // namespace formwick
