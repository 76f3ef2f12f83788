/*
 * Streams tables into an .xlsx workbook through libxlsxwriter's constant-memory mode. It writes
 * into a scratch folder and copies the finished file to the target at the end. open prepares the
 * target, folder and cell formats; add_table starts a table's first sheet. add_row writes typed
 * cells and begins a continuation sheet when one fills, and finish closes the book and commits the
 * copy. All library state lives in Book and fail drops it, so after a failure later calls return
 * false with the first reason kept.
 */
#include "collect/workbook_writer.h"

#include "base/atomic_file.h"
#include "base/scratch_folder.h"
#include "model/text_codec.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

namespace formwick {

namespace {

// Strings longer than a cell holds (32,767 characters) are cut.
constexpr std::size_t kCellBytes = 32767;

std::size_t utf8_chars(const std::string& s) {
    // Counts characters by counting every byte that is not a UTF-8 continuation byte (10xxxxxx).
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `s` cut to at most `chars` characters (never inside one).
std::string utf8_head(const std::string& s, std::size_t chars) {
    std::size_t seen = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The loop stops at the lead byte of the first character past the limit, so
            // continuation bytes are never split off. "héllo" cut to 2 keeps "hé" with both bytes
            // of é.
            if (seen == chars) break;
            ++seen;
        }
    }
    return s.substr(0, i);
}

bool whole_number(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be consumed, so "12a" or " 12" is not a number.
    return ec == std::errc() && end == s.data() + s.size();
}

bool parse_number(const std::string& s, double& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // isfinite rejects inf and nan, which from_chars reads as doubles, so such text is written as
    // a string.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// "2026-12-13" of a real day (Excel's dates begin in 1900).
bool parse_date(const std::string& s, lxw_datetime& out) {
    int y = 0, m = 0, d = 0;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !whole_number(std::string_view(s).substr(0, 4), y) ||
        !whole_number(std::string_view(s).substr(5, 2), m) || !whole_number(std::string_view(s).substr(8, 2), d))
        return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2024-02-29 passes, and 1900-02-29 fails because 1900 divides by 100 but
    // not by 400.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > days[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
    out = {y, m, d, 0, 0, 0};
    return true;
}

// "14:05:09"
bool parse_time(const std::string& s, lxw_datetime& out) {
    int h = 0, m = 0, sec = 0;
    if (s.size() != 8 || s[2] != ':' || s[5] != ':' || !whole_number(std::string_view(s).substr(0, 2), h) ||
        !whole_number(std::string_view(s).substr(3, 2), m) || !whole_number(std::string_view(s).substr(6, 2), sec))
        return false;
    if (h > 23 || m > 59 || sec > 59) return false;
    out = {0, 0, 0, h, m, static_cast<double>(sec)};
    return true;
}

} // namespace

struct WorkbookWriter::Book {
    std::unique_ptr<ScratchFolder> folder; // private: only this process's user may enter it
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format *header = nullptr, *date = nullptr, *time = nullptr;
    AtomicFile target;

    ~Book() {
        if (workbook) workbook_close(workbook); // before the folder it writes in goes
    }
};

std::string workbook_sheet_name(const std::string& wanted) {
    std::string name;
    // Bytes of UTF-8 (0x80 and up) stay; control characters and the
    // characters a sheet name may not hold become "_".
    for (char c : wanted)
        name += std::string_view("[]:*?/\\").find(c) == std::string_view::npos && static_cast<unsigned char>(c) >= 0x20
                    ? c
                    : '_';
    // The cut comes before apostrophes are trimmed, so trimming can only shorten the name further.
    // A name made only of apostrophes ends up as "Sheet".
    name = utf8_head(name, 31);
    while (!name.empty() && name.front() == '\'') name.erase(0, 1);
    while (!name.empty() && name.back() == '\'') name.pop_back();
    return name.empty() ? "Sheet" : name;
}

// A requested size below 1 becomes 1, and one above kRowsPerSheet becomes kRowsPerSheet.
WorkbookWriter::WorkbookWriter(long long rowsPerSheet) : rowsPerSheet_(std::clamp(rowsPerSheet, 1LL, kRowsPerSheet)) {}
WorkbookWriter::~WorkbookWriter() = default;

bool WorkbookWriter::fail(std::string why) {
    error_ = std::move(why);
    book_.reset(); // the target stays as it was
    return false;
}

bool WorkbookWriter::open(const std::filesystem::path& target) {
    // A fresh Book and zeroed counters let one writer be opened again after a finish or a failure.
    book_ = std::make_unique<Book>();
    target_ = target;
    sheetNames_.clear();
    rows_ = 0;
    sheets_ = 0;
    // The target is checked first: a folder or a read-only file is refused
    // before a row is written.
    if (const FileResult r = book_->target.open(target); !r) return fail(target.string() + ": " + r.why);
    book_->folder = std::make_unique<ScratchFolder>("formwick-workbook");
    if (book_->folder->path().empty()) return fail("no temporary folder could be made for the workbook");
    const std::string file = (book_->folder->path() / "book.xlsx").string();
    std::string folder = book_->folder->path().string();
    lxw_workbook_options options = {};
    // Constant-memory mode keeps only the current row in memory, with its temporary files in the
    // private scratch folder.
    options.constant_memory = 1;
    options.tmpdir = folder.data();
    book_->workbook = workbook_new_opt(file.c_str(), &options);
    if (!book_->workbook) return fail("the workbook could not be started in " + folder);
    book_->header = workbook_add_format(book_->workbook);
    format_set_bold(book_->header);
    book_->date = workbook_add_format(book_->workbook);
    format_set_num_format(book_->date, "yyyy-mm-dd");
    book_->time = workbook_add_format(book_->workbook);
    format_set_num_format(book_->time, "hh:mm:ss");
    return true;
}

std::string WorkbookWriter::unique_sheet_name(const std::string& wanted) const {
    auto taken = [this](const std::string& name) {
        auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return s;
        };
        // Names are compared ignoring ASCII case, so with "Data" taken, a wanted "data" becomes
        // "data (2)".
        return std::any_of(sheetNames_.begin(), sheetNames_.end(), [&](const std::string& n) { return lower(n) == lower(name); });
    };
    const std::string base = workbook_sheet_name(wanted);
    if (!taken(base)) return base;
    for (int n = 2;; ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        // The base is cut so base plus suffix stays within 31 characters; with " (2)", which is 4
        // characters, the base keeps at most 27.
        const std::string name = utf8_head(base, 31 - suffix.size()) + suffix;
        if (!taken(name)) return name;
    }
}

bool WorkbookWriter::add_table(const std::string& name, const std::vector<TableColumn>& columns) {
    if (!book_) return fail(error_.empty() ? "the workbook is not open" : error_);
    // The previous table's sheet is closed first, so its autofilter covers the rows it got.
    if (book_->sheet && !end_sheet()) return false;
    if (columns.empty() || columns.size() > LXW_COL_MAX) return fail("a sheet takes 1 to 16384 columns");
    tableName_ = name;
    columns_ = columns;
    part_ = 0;
    return start_sheet();
}

bool WorkbookWriter::start_sheet() {
    ++part_;
    // Continuation sheets are named "NAME (2)", "NAME (3)" and still pass through
    // unique_sheet_name, which may add its own suffix if that name is taken.
    const std::string name = unique_sheet_name(part_ == 1 ? tableName_ : tableName_ + " (" + std::to_string(part_) + ")");
    book_->sheet = workbook_add_worksheet(book_->workbook, name.c_str());
    if (!book_->sheet) return fail("the sheet \"" + name + "\" could not be added");
    sheetNames_.push_back(name);
    ++sheets_;
    sheetRows_ = 0;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const TableColumn& column = columns_[c];
        // Dates get a fixed width of 12. Other columns fit their label plus 4, kept between 10 and
        // 40, so "Quantity" gives 12.
        const double width = column.kind == ColumnKind::date ? 12 : std::clamp<double>(utf8_chars(column.label) + 4, 10, 40);
        worksheet_set_column(book_->sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr);
        const lxw_error e = worksheet_write_string(book_->sheet, 0, static_cast<lxw_col_t>(c),
                                                   std::string(utf8_cut(column.label, kCellBytes)).c_str(), book_->header);
        if (e != LXW_NO_ERROR) return fail(std::string("the header could not be written: ") + lxw_strerror(e));
    }
    worksheet_freeze_panes(book_->sheet, 1, 0);
    return true;
}

bool WorkbookWriter::end_sheet() {
    // The filter spans the header, row 0, down to the last data row written, sheetRows_.
    if (!columns_.empty())
        worksheet_autofilter(book_->sheet, 0, 0, static_cast<lxw_row_t>(sheetRows_), static_cast<lxw_col_t>(columns_.size() - 1));
    book_->sheet = nullptr;
    return true;
}

bool WorkbookWriter::add_row(const std::vector<std::string>& values) {
    if (!book_ || !book_->sheet) return fail(error_.empty() ? "no table was started in the workbook" : error_);
    // When the sheet holds rowsPerSheet_ rows, the next row opens a continuation sheet. With a
    // limit of 2, the third row lands in row 1 of "NAME (2)".
    if (sheetRows_ == rowsPerSheet_ && !(end_sheet() && start_sheet())) return false;
    // Row 0 is the header, so data rows start at 1.
    const lxw_row_t row = static_cast<lxw_row_t>(++sheetRows_);
    ++rows_;
    // Values past the last column are ignored, and missing ones leave their cells blank.
    const std::size_t n = std::min(values.size(), columns_.size());
    for (std::size_t c = 0; c < n; ++c) {
        const std::string& v = values[c];
        if (v.empty()) continue; // empty stays empty, never 0
        const lxw_col_t col = static_cast<lxw_col_t>(c);
        lxw_error e = LXW_NO_ERROR;
        double number = 0;
        lxw_datetime when{};
        // Each typed column falls back to a string cell when its text does not parse, so no value
        // is dropped. Dates and times get their number formats.
        switch (columns_[c].kind) {
        case ColumnKind::number:
            e = parse_number(v, number) ? worksheet_write_number(book_->sheet, row, col, number, nullptr)
                                        : worksheet_write_string(book_->sheet, row, col, std::string(utf8_cut(v, kCellBytes)).c_str(), nullptr);
            break;
        case ColumnKind::date:
            e = parse_date(v, when) ? worksheet_write_datetime(book_->sheet, row, col, &when, book_->date)
                                    : worksheet_write_string(book_->sheet, row, col, std::string(utf8_cut(v, kCellBytes)).c_str(), nullptr);
            break;
        case ColumnKind::time:
            e = parse_time(v, when) ? worksheet_write_datetime(book_->sheet, row, col, &when, book_->time)
                                    : worksheet_write_string(book_->sheet, row, col, std::string(utf8_cut(v, kCellBytes)).c_str(), nullptr);
            break;
        case ColumnKind::text: e = worksheet_write_string(book_->sheet, row, col, std::string(utf8_cut(v, kCellBytes)).c_str(), nullptr); break;
        }
        if (e != LXW_NO_ERROR) return fail(std::string("a row could not be written to the workbook: ") + lxw_strerror(e));
    }
    return true;
}

bool WorkbookWriter::finish() {
    if (!book_) return fail(error_.empty() ? "the workbook is not open" : error_);
    // A workbook with no table still gets one sheet, with a single empty column, before closing.
    if (sheets_ == 0 && !add_table("Sheet", {{"", "", ColumnKind::text}})) return false;
    if (book_->sheet) end_sheet();
    const lxw_error closed = workbook_close(book_->workbook);
    // Cleared so Book's destructor does not close the workbook a second time.
    book_->workbook = nullptr;
    if (closed != LXW_NO_ERROR) return fail(std::string("the workbook could not be written: ") + lxw_strerror(closed));

    std::ifstream in(book_->folder->path() / "book.xlsx", std::ios::binary);
    if (!in) return fail("the workbook written could not be read back");
    // The file is copied to the atomic target in 1 MiB pieces, so it is never held whole in
    // memory.
    std::string chunk(1 << 20, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        if (const FileResult r = book_->target.write(std::string_view(chunk.data(), static_cast<std::size_t>(got))); !r)
            return fail(target_.string() + ": " + r.why);
    }
    // End of file leaves the stream failed but not bad, so only a real read error is reported
    // here.
    if (in.bad()) return fail("the workbook written could not be read back");
    if (const FileResult r = book_->target.commit(); !r) return fail(target_.string() + ": " + r.why);
    // The Book is dropped only after the commit; a later add_row or finish then reports that
    // nothing is open.
    book_.reset();
    return true;
}

} // namespace formwick
