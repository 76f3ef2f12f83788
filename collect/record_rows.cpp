/*
 * Serves a data file's lines as table rows without keeping them all decoded. open() or
 * open_bytes() records where each line starts; read_line() cuts a line back out by those offsets,
 * through pread on the kept descriptor or from the held bytes; row() decodes it into a small
 * cache. sort_by() and check() instead reread the whole file in one pass through a fresh
 * DataFileLines. order_ maps shown positions to file lines, and close() resets all state, which
 * open() relies on before it indexes.
 */
#include "collect/record_rows.h"

#include "collect/data_file_lines.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace formwick {

namespace {

constexpr std::size_t kCached = 512;

// A number column's value as a number to sort by; false when it is none.
bool as_number(const std::string& text, double& value) {
    // from_chars must consume the whole text: "12a" or " 12" is no number and ranks as text, while
    // "1e3" reads as 1000.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "nan" and "inf" would break the order a sort relies on: they are no numbers.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(value);
}

} // namespace

RecordRows::RecordRows(RecordDecoder decoder) : RecordRows(std::make_unique<RecordDecoder>(std::move(decoder))) {}

// Every cache key starts at -1, a file index no row has, so each slot misses on its first use.
RecordRows::RecordRows(std::unique_ptr<const LineDecoder> decoder)
    : decoder_(std::move(decoder)), cacheKey_(kCached, -1), cache_(kCached) {}

RecordRows::~RecordRows() { close(); }

void RecordRows::close() {
    checking_.reset();
    path_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Swapping with empty containers releases their memory, which clear() would keep.
    std::string().swap(bytes_);
    std::vector<std::uint64_t>().swap(starts_);
    std::vector<std::uint32_t>().swap(order_);
    std::fill(cacheKey_.begin(), cacheKey_.end(), -1);
    for (RecordRow& r : cache_) r = RecordRow{};
    end_ = 0;
    lastTerminated_ = true;
    checked_ = misfits_ = 0;
}

bool RecordRows::open(const std::filesystem::path& file, std::string& error) {
    close();
    DataFileLines lines;
    if (!lines.open(file, error)) return false;
    std::string_view line;
    std::uint64_t start = 0;
    while (lines.next(line)) {
        // Each line starts where the previous one ended, so starts_[i + 1] is the end of line i
        // and end_ is the end of the last line.
        starts_.push_back(start);
        start = static_cast<std::uint64_t>(lines.offsetAfter());
        lastTerminated_ = lines.lastWasTerminated();
    }
    if (lines.failed()) {
        error = "read failed";
        close();
        return false;
    }
    end_ = start;
    path_ = file;
    // The file is opened a second time for read_line's pread calls at the indexed offsets.
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error = std::strerror(errno);
        close();
        return false;
    }
    return true;
}

void RecordRows::open_bytes(std::string bytes) {
    close();
    DataFileLines lines;
    lines.open_bytes(bytes);
    std::string_view line;
    std::uint64_t start = 0;
    while (lines.next(line)) {
        starts_.push_back(start);
        start = static_cast<std::uint64_t>(lines.offsetAfter());
        lastTerminated_ = lines.lastWasTerminated();
    }
    end_ = start;
    bytes_ = std::move(bytes);
}

bool RecordRows::read_line(long long fileIndex, std::string& line, bool& terminated) {
    const auto i = static_cast<std::size_t>(fileIndex);
    const std::uint64_t from = starts_[i];
    const std::uint64_t to = i + 1 < starts_.size() ? starts_[i + 1] : end_;
    // Every line but the last has a line end; the last has one only if indexing saw it.
    terminated = i + 1 < starts_.size() || lastTerminated_;
    line.resize(static_cast<std::size_t>(to - from));
    if (fd_ >= 0) {
        std::size_t got = 0;
        while (got < line.size()) {
            const ssize_t n = ::pread(fd_, line.data() + got, line.size() - got, static_cast<off_t>(from + got));
            // pread may return fewer bytes than asked, so the loop goes on until the line is
            // whole; end of file or an error leaves it short, for example when the file shrank
            // after it was indexed.
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got < line.size()) return false;
    } else {
        line.assign(bytes_, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }
    // The line's end as the sequential reader cuts it: the LF, then one CR.
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

RecordRow RecordRows::decode_row(long long fileIndex) {
    RecordRow r;
    r.line = fileIndex + 1;
    bool terminated = true;
    if (!read_line(fileIndex, line_, terminated)) {
        r.fits = false;
        r.why = "the line cannot be read any more (the file changed)";
    } else if (!terminated) {
        r.fits = false;
        r.why = "the line has no line end (the file may have been cut off)";
    } else {
        r.fits = decoder_->decode(line_, r.values, r.why);
    }
    // A misfit carries no values, matching RecordRow's promise.
    if (!r.fits) r.values.clear();
    return r;
}

const RecordRow& RecordRows::row(long long index) {
    // index is a position in the shown order, and order_ turns it into a file line. The cache is
    // keyed by that file line, so cached rows stay valid after a new sort.
    const long long fileIndex = order_.empty() ? index : static_cast<long long>(order_[static_cast<std::size_t>(index)]);
    const std::size_t slot = static_cast<std::size_t>(fileIndex) % kCached;
    if (cacheKey_[slot] != fileIndex) {
        cache_[slot] = decode_row(fileIndex);
        cacheKey_[slot] = fileIndex;
    }
    return cache_[slot];
}

std::unique_ptr<DataFileLines> RecordRows::lines_from_start() const {
    auto lines = std::make_unique<DataFileLines>();
    std::string error;
    if (fd_ >= 0) {
        // A file is reopened by its path rather than read through fd_, so this pass keeps its own
        // position.
        if (!lines->open(path_, error)) return nullptr;
    } else {
        lines->open_bytes(bytes_);
    }
    return lines;
}

bool RecordRows::next_row(DataFileLines& lines, RecordRow& row) {
    std::string_view line;
    if (!lines.next(line)) return false;
    row.line = lines.lineNumber();
    // row is reused across calls, so the reason left by an earlier misfit is cleared first.
    row.why.clear();
    row.fits = lines.lastWasTerminated();
    if (!row.fits) row.why = "the line has no line end (the file may have been cut off)";
    else row.fits = decoder_->decode(line, row.values, row.why);
    return true;
}

bool RecordRows::check(long long lines) {
    // The sequential reader is made on the first call and kept, so each call goes on at the line
    // after the last one counted. With 1000 lines, three calls of check(300) reach 900 and return
    // false; a fourth reaches 1000, frees the reader and returns true.
    if (checked_ < count() && !checking_) checking_ = lines_from_start();
    RecordRow row;
    for (; checked_ < count() && lines > 0; ++checked_, --lines) {
        // A file that can no longer be read, or has fewer lines than it had,
        // counts its missing lines as not fitting.
        if (!checking_ || !next_row(*checking_, row)) row.fits = false;
        if (!row.fits) ++misfits_;
    }
    if (checked_ == count()) checking_.reset();
    return checked_ == count();
}

void RecordRows::sort_by(int column, bool descending) {
    // The previous order is dropped first, so an out-of-range column that is not descending falls
    // back to the file's order.
    std::vector<std::uint32_t>().swap(order_);
    const auto& columns = decoder_->table_columns();
    if (column < 0 || column >= static_cast<int>(columns.size())) {
        if (descending) {
            order_.resize(starts_.size());
            // Out of range and descending gives the file's order reversed: three rows show file
            // indices 2, 1, 0.
            for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(order_.size() - 1 - i);
        }
        return;
    }
    // Only a number column compares by value; every other kind sorts its values as text.
    const bool numeric = columns[static_cast<std::size_t>(column)].kind == ColumnKind::number;
    // One key per line, held only while sorting.
    struct Key {
        int rank; // 0 a number, 1 a text, 2 a line that does not fit
        double number;
        std::string text;
    };
    std::vector<Key> keys(starts_.size());
    const std::unique_ptr<DataFileLines> lines = lines_from_start();
    RecordRow r;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Key& k = keys[i];
        if (!lines || !next_row(*lines, r) || !r.fits) {
            k.rank = 2;
            continue;
        }
        k.text = std::move(r.values[static_cast<std::size_t>(column)]);
        // In a number column, a value that is no number ranks 1 and sorts after every number, in
        // either direction.
        k.rank = numeric && as_number(k.text, k.number) ? 0 : 1;
    }
    std::vector<std::uint32_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    // stable_sort keeps equal keys, and every misfit, in file order. Text compares byte by byte,
    // so "10" sorts before "9" in a text column.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Key& x = keys[a];
        const Key& y = keys[b];
        if (x.rank != y.rank) return x.rank < y.rank; // misfits stay last either way
        if (x.rank == 2) return false;
        if (x.rank == 0 && x.number != y.number) return descending ? x.number > y.number : x.number < y.number;
        if (x.rank == 0) return false;
        const int c = x.text.compare(y.text);
        return descending ? c > 0 : c < 0;
    });
    order_ = std::move(order);
}

} // namespace formwick
