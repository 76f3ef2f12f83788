/*
 * Hands out a file's lines one at a time as views into a growing byte buffer, refilled from the
 * open FILE as needed. next() searches the unread range begin_..end_ for LF and calls fill() when
 * none is found. fill() compacts the buffer, grows it and reads more, and records the end of the
 * file or a read error. A view given by next() holds only until the following call, because fill()
 * moves the bytes and may reallocate them.
 */
#include "collect/data_file_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace formwick {

namespace {
// Initial buffer size of 1 MiB; the buffer doubles whenever a single line outgrows it.
constexpr std::size_t kChunk = 1 << 20;
}

DataFileLines::~DataFileLines() {
    if (file_) std::fclose(file_);
}

bool DataFileLines::open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // A folder gets its own message before fopen is tried; if the check itself fails, ec is
    // ignored and fopen decides.
    if (std::filesystem::is_directory(file, ec)) {
        error = "is a folder, not a data file";
        return false;
    }
    file_ = std::fopen(file.c_str(), "rb");
    if (!file_) {
        error = std::string(std::strerror(errno));
        return false;
    }
    buffer_.resize(kChunk);
    return true;
}

void DataFileLines::open_bytes(std::string bytes) {
    buffer_.resize(std::max<std::size_t>(bytes.size(), 1)); // never a null buffer to search
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    begin_ = 0;
    end_ = bytes.size(); // an empty file has no line at all
    eof_ = true; // nothing more to read: fill() gives no more bytes
}

// Moves the unread bytes to the front and reads more after them; the buffer
// grows when a single line fills it.
bool DataFileLines::fill() {
    // After open_bytes, file_ is null and eof_ is set, so fill never reads and next() only splits
    // the bytes already held.
    if (eof_ || !file_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // The buffer grows only when the unread bytes alone fill it, because compaction has nothing
    // left to free.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    end_ += got;
    // A read of zero bytes ends the file for good; ferror tells a read error from a plain end.
    if (got == 0) {
        eof_ = true;
        failed_ = std::ferror(file_) != 0;
    }
    return got > 0;
}

bool DataFileLines::next(std::string_view& line) {
    // scanned skips bytes already searched: for example, 100 unterminated bytes moved to the front
    // resume the search at offset 100 after a fill.
    for (std::size_t scanned = begin_;;) {
        const void* lf = std::memchr(buffer_.data() + scanned, '\n', end_ - scanned);
        if (lf) {
            const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data());
            std::size_t length = at - begin_;
            // The offset counts the LF and any CR, so offsetAfter is a real file position. Only a
            // CR directly before the LF is dropped from the line.
            consumed_ += static_cast<long long>(length + 1);
            if (length > 0 && buffer_[begin_ + length - 1] == '\r') --length;
            line = std::string_view(buffer_.data() + begin_, length);
            begin_ = at + 1;
            ++number_;
            terminated_ = true;
            return true;
        }
        const std::size_t kept = end_ - begin_;
        if (!fill()) {
            // On a read failure the partial bytes are not given as a line.
            if (failed_ || end_ == begin_) return false;
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);
            consumed_ += static_cast<long long>(line.size());
            begin_ = end_;
            ++number_;
            terminated_ = false;
            return true;
        }
        scanned = begin_ + kept;
    }
}

} // namespace formwick
