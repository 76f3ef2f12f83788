// A data file's lines as rows for a table that shows them a screenful at a
// time: opening only finds where each line starts, a row is decoded when it
// is asked for (a few hundred are kept), so a file of a million records
// opens at once and holds little memory. A line that does not fit the
// layout is a row as well, marked with the reason. Rows can be put in the
// order of a column.
#pragma once

#include "collect/record_decoder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace formwick {

struct RecordRow {
    long long line = 0;              // the line number in the file, from 1
    bool fits = true;                // false: `why` says what is wrong and `values` is empty
    std::string why;
    std::vector<std::string> values; // one per decoder column
};

class DataFileLines;

class RecordRows {
public:
    explicit RecordRows(RecordDecoder decoder);
    // Rows of any layout: a lookup file's as well as a data file's.
    explicit RecordRows(std::unique_ptr<const LineDecoder> decoder);
    RecordRows(const RecordRows&) = delete;
    RecordRows& operator=(const RecordRows&) = delete;
    ~RecordRows();

    const LineDecoder& decoder() const { return *decoder_; }

    // Finds the lines of `file`; false with the reason in `error` when it
    // cannot be read (a folder says it is one).
    bool open(const std::filesystem::path& file, std::string& error);
    // The same over a data file's bytes held in memory.
    void open_bytes(std::string bytes);
    // Drops the file and every row.
    void close();

    long long count() const { return static_cast<long long>(starts_.size()); }
    // Row `index` (0..count()-1) in the order chosen by sort_by(); the
    // reference stays good until the next call.
    const RecordRow& row(long long index);

    // Puts the rows in the order of column `column` (numbers by value, the
    // rest as text; lines that do not fit last), descending when asked;
    // a column < 0 gives the file's order back. Reads every row once.
    void sort_by(int column, bool descending);

    // Decodes up to `lines` more lines in the file's order to count those
    // that do not fit; true once every line was looked at. A window calls
    // it a slice at a time, so a large file never holds it up.
    bool check(long long lines);
    long long checked() const { return checked_; }
    long long misfits() const { return misfits_; }

private:
    RecordRow decode_row(long long fileIndex);
    bool read_line(long long fileIndex, std::string& line, bool& terminated);
    // The lines from the first on, read in one pass (faster than a row at a
    // time); null when the file cannot be read again.
    std::unique_ptr<DataFileLines> lines_from_start() const;
    // Decodes the next line of `lines` into `row`; false when there is none.
    bool next_row(DataFileLines& lines, RecordRow& row);

    std::unique_ptr<const LineDecoder> decoder_;
    std::filesystem::path path_;
    std::unique_ptr<DataFileLines> checking_; // where check() goes on
    int fd_ = -1;
    std::string bytes_;                   // the file, when read from memory
    std::vector<std::uint64_t> starts_;   // where each line starts
    std::uint64_t end_ = 0;               // the file's size when it was indexed
    bool lastTerminated_ = true;
    std::vector<std::uint32_t> order_;    // row -> line index; empty: the file's order
    std::vector<long long> cacheKey_;
    std::vector<RecordRow> cache_;
    std::string line_;
    long long checked_ = 0, misfits_ = 0;
};

} // namespace formwick
