// formwick-cli records DEFINITION DATAFILE... : the records of data files
// decoded by the definition's record layout, as one CSV, TSV or JSON-lines
// table.
#include "base/atomic_file.h"
#include "cli/collected_files.h"
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"
#include "collect/data_file_names.h"
#include "collect/records_table.h"
#include "collect/records_workbook.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace formwick::cli {

namespace {

constexpr const char* kUsage =
    "DEFINITION DATAFILE... [--data N] [--format csv|tsv|jsonl|xlsx] [--header labels|names] [--separator CHAR] [--bom] "
    "[-o OUT]";

const HelpRegistration help(
    "records",
    "Reads data files a terminal wrote (received with \"receive\", or copied from the\n"
    "simulator's RAM disk) by the record layout of DEFINITION's Data page, and writes\n"
    "their records as one table: a column per field, named after the field reference\n"
    "it stores (\"Var 1\"), then \"date\" and \"time\" when records carry them, then\n"
    "\"file\" and \"line\". The CSV and TSV header shows each column's label, the\n"
    "prompt of the input lines that fill it (\"Quantity\"), where the name stays when\n"
    "there is none. A date of day, month and year is written 2026-12-13, a time of\n"
    "hours, minutes and seconds 14:05:09; fewer parts stay as stored. A field whose\n"
    "\"String\" box is off is a number: its padding is dropped (\"00018\" is 18), an\n"
    "empty one is empty (null in JSON lines), and a value that is no number is\n"
    "written as the terminal stored it (as a JSON string). A field aligned \"Left\n"
    "aligned padded with 0\" stays text: its padding cannot be told from the value.\n"
    "Texts are written as UTF-8; control characters (a GS1 group separator) are\n"
    "kept, in CSV within quotes.\n"
    "\n"
    "options:\n"
    "  --data N           the files are data file N (1..3); without it each file is\n"
    "                     found by its name (\"Data1 (2).txt\" counts as Data1.txt)\n"
    "  --format F         csv (default; RFC 4180, lines end in CR LF), tsv (tab,\n"
    "                     backslash and line ends written as \\t \\\\ \\r \\n), jsonl\n"
    "                     (one JSON object a line, keys the names) or xlsx (an Excel\n"
    "                     workbook, needs -o: labelled header, numbers as numbers,\n"
    "                     dates as dates, barcodes as text; past 1,048,575 records\n"
    "                     the table goes on in further sheets)\n"
    "  --header H         labels (default: the labels people read) or names (the\n"
    "                     stable column names, for scripts)\n"
    "  --separator CHAR   the CSV separator, e.g. ';' for spreadsheets that take the\n"
    "                     comma as the decimal mark, or 'tab'\n"
    "  --bom              begin with a UTF-8 byte order mark, so a spreadsheet reads\n"
    "                     the texts as UTF-8\n"
    "  -o OUT             write the table to OUT (replaced whole, never half); without\n"
    "                     it to stdout. OUT may not be one of the data files.\n"
    "\n"
    "A line that does not fit the layout (too short or long, another number of fields,\n"
    "a date that is no date) is named on stderr as FILE:LINE and left out; the others\n"
    "are still written.\n"
    "\n"
    "exit status: 0 every line was a record, 1 a line was left out or a file could not\n"
    "be read or written, 2 usage\n");

// data 0 means each file's data-file number is found from its name; when workbook is set,
// table.format is not used.
struct RecordsArgs {
    std::string definition, out;
    std::vector<std::string> files;
    int data = 0;
    TableOptions table;
    bool workbook = false; // --format xlsx
};

// Accepts "tab", the two characters backslash-t, or a real tab for a tab; otherwise exactly one
// character other than a quote, CR or LF, so ";" gives ';' while "ab" or "\"" is refused and
// separator is left unchanged.
bool parse_separator(const std::string& v, char& separator) {
    if (v == "tab" || v == "\\t" || v == "\t") separator = '\t';
    else if (v.size() == 1 && v[0] != '"' && v[0] != '\r' && v[0] != '\n') separator = v[0];
    else return false;
    return true;
}

// Each option lambda returns false to stop parsing; parser.refuse supplies both the message and
// that false.
bool parse_args(const Args& args, RecordsArgs& r) {
    std::vector<std::string> positional;
    OptionParser parser("records", kUsage);
    parser.positional(positional)
        .flag("--bom", r.table.bom)
        .value("-o", r.out)
        .value("--data", [&r](const std::string& v) { return (r.data = parse_data_option(v, "records")) != 0; })
        .value("--format",
               [&](const std::string& v) {
                   // Reset on every --format, so the last --format given wins: "--format xlsx
                   // --format csv" writes CSV.
                   r.workbook = v == "xlsx";
                   if (r.workbook) return true;
                   const auto format = table_format_named(v);
                   if (!format) return parser.refuse("--format takes csv, tsv, jsonl or xlsx, not '" + v + "'");
                   r.table.format = *format;
                   return true;
               })
        .value("--header",
               [&](const std::string& v) {
                   if (v != "labels" && v != "names") return parser.refuse("--header takes labels or names, not '" + v + "'");
                   // Only the two words checked just above reach this point, so anything other
                   // than "labels" means names.
                   r.table.labels = v == "labels";
                   return true;
               })
        .value("--separator", [&](const std::string& v) {
            return parse_separator(v, r.table.separator) ||
                   parser.refuse("--separator takes one character (not a quote or a line end) or 'tab', not '" + v + "'");
        });
    if (!parser.parse(args)) return false;
    // The first positional is the definition and every later one a data file, so at least two are
    // required.
    if (positional.size() < 2) return parser.refuse("needs a DEFINITION and at least one DATAFILE");
    r.definition = positional[0];
    r.files.assign(positional.begin() + 1, positional.end());
    // Checked after parsing, because -o may come after --format on the command line.
    if (r.workbook && r.out.empty()) return parser.refuse("--format xlsx needs -o FILE.xlsx");
    return true;
}

// Writes to stdout or through the atomic writer, a batch of rows at a time.
class TableOutput {
public:
    // An empty path means stdout: no AtomicFile is made, and write and finish then go to stdout.
    bool open(const std::string& path) {
        if (path.empty()) return true;
        path_ = path;
        file_ = std::make_unique<AtomicFile>();
        return report(file_->open(path));
    }
    bool write(std::string& batch) {
        // The batch is cleared whether or not the write succeeded, so the caller's buffer is
        // always empty when the next rows are added; a short fwrite counts as failure.
        bool ok = file_ ? report(file_->write(batch)) : std::fwrite(batch.data(), 1, batch.size(), stdout) == batch.size();
        batch.clear();
        return ok;
    }
    // For a file, commit happens only here, after every batch has been written; for stdout a
    // failed flush is reported as failure.
    bool finish() { return file_ ? report(file_->commit()) : std::fflush(stdout) == 0; }

private:
    // Only called when file_ exists, so path_ has already been set by open.
    bool report(const FileResult& result) {
        if (result) return true;
        std::fprintf(stderr, "records: %s: %s\n", path_.c_str(), result.why.c_str());
        return false;
    }
    std::unique_ptr<AtomicFile> file_;
    std::string path_;
};

// The data file that OUT would replace, when it is one of them; empty when none.
std::string output_among_inputs(const std::string& out, const std::vector<std::string>& files) {
    // Returns the first input that same_file matches, so the message names the data file as the
    // user spelled it.
    if (out.empty()) return {};
    for (const std::string& f : files)
        if (same_file(out, f)) return f;
    return {};
}

// All checks that could refuse happen before any output is opened, so a usage or definition error
// leaves OUT untouched.
int run_records(const Args& args) {
    RecordsArgs r;
    if (!parse_args(args, r)) return kExitUsage;
    if (const std::string input = output_among_inputs(r.out, r.files); !input.empty()) {
        std::fprintf(stderr, "records: -o %s would replace the data file %s it reads; nothing was written\n",
                     r.out.c_str(), input.c_str());
        return kExitUsage;
    }
    if (!none_is_a_folder(r.files, "records")) return kExitUsage;
    CParameters definition;
    if (!load_definition(r.definition, definition)) return kExitRefused;
    // A negative index means the files' data-file number could not be settled, and that is treated
    // as a usage error.
    const int index = data_file_of(definition, r.files, r.data, "records");
    if (index < 0) return kExitUsage;

    const RecordDecoder decoder(definition, index);
    std::vector<RecordsSource> sources;
    // Both fields of each source are the file path as given on the command line.
    for (const std::string& file : r.files) sources.push_back({file, file});
    StderrSink misfits;
    // The workbook path writes to r.out itself and never uses TableOutput.
    if (r.workbook) {
        std::string error;
        const RecordsTableResult written = write_records_workbook(decoder, sources, collection_table_name(definition, index),
                                                                  r.out, misfits, error);
        // written false means nothing usable was produced, and error holds why; complete false
        // means some lines were left out and named on stderr through misfits.
        if (!written.written) {
            std::fprintf(stderr, "records: %s\n", error.c_str());
            return kExitRefused;
        }
        return written.complete ? kExitOk : kExitRefused;
    }
    TableOutput output;
    if (!output.open(r.out)) return kExitRefused;
    const RecordsTableResult written = write_records_table(
        decoder, sources, r.table, [&output](std::string& batch) { return output.write(batch); }, misfits);
    // When the table was not written, finish is skipped by the short-circuit, so the AtomicFile is
    // never committed.
    if (!written.written || !output.finish()) return kExitRefused;
    return written.complete ? kExitOk : kExitRefused;
}

const Registration reg({"records", "DEFINITION DATAFILE... [options]",
                        "decode data files by the definition's record layout into one CSV, TSV or JSON-lines table",
                        84, 2, 1 << 20, run_records});

} // namespace

} // namespace formwick::cli
