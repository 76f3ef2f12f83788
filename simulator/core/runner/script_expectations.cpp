// The EXPECT commands of the script executor: each checks what the terminal
// shows or holds once it waits for input, and reports what it found when
// the check fails.
#include "model/field_refs.h"
#include "simulator/core/runner/ramdisk_lines.h"
#include "simulator/core/runner/screen_match.h"
#include "simulator/core/runner/script_executor.h"
#include "simulator/core/runner/script_quote.h"

#include <utility>

namespace formwick {

namespace {

// How many rows or lines a report shows at most.
constexpr std::size_t kShown = 3;

// Plain double quotes with no escaping. These are for screen text and names; file bytes go through
// quote_script_text instead.
std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Joins the quoted items with ", ": {a, b} gives "a", "b". An empty list gives an empty string.
std::string quoted_list(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + quoted(item);
    return out;
}

// 1 gives "1 line"; 0 or 2 give "0 lines" and "2 lines".
std::string count_of_lines(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " line" : " lines");
}

// Each line gets four spaces in front and a line end after it, so "a\nb\n" gives two indented
// lines and no empty third one. An empty text gives an empty result.
std::string indented(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out += "    " + text.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return out;
}

} // namespace

bool ScriptExecutor::expectation_failed(const ScriptCommand& cmd, MessageSink& sink,
                                        const std::string& expected, const std::string& found) {
    std::string report =
        at_line(cmd) + "expected " + expected + "\n  found: " + found;
    if (options_.screen) report += "\n  the screen:\n" + indented(options_.screen->text_view());
    // The indented screen always ends in a newline; trimming it keeps the report from ending in a
    // blank line.
    while (!report.empty() && report.back() == '\n')
        report.pop_back();
    sink.error(report);
    // Where numbered screens are saved, the screen of the failed check is too.
    if (options_.numberedPngs && options_.screen) {
        const std::string path = (options_.outputDir / ("failed-line" + std::to_string(cmd.line) + ".png")).string();
        std::string error;
        if (options_.screen->write_png(path, error))
            note(cmd, "saved " + path);
        else
            sink.error(at_line(cmd) + "SCREEN: " + error);
    }
    // Always false, so that a handler can return the call directly as its own result.
    return false;
}

bool ScriptExecutor::approve_screen(const ScriptCommand& cmd) {
    // The rewrite takes only the first reading, or no rows when there is none. Callers have
    // already checked that the screen and the rewrites are there.
    const std::vector<std::vector<std::string>> readings = options_.screen->readings();
    options_.rewrites->push_back({cmd.line, screen_rewrite(cmd, readings.empty() ? std::vector<std::string>() : readings[0])});
    return true;
}

bool ScriptExecutor::approve_file(const ScriptCommand& cmd) {
    std::string bytes;
    std::optional<std::string> now;
    // When the file is missing, `now` stays empty and the rewrite is told there is no file.
    if (read_ramdisk_bytes(*options_.files, cmd.file, bytes)) now = std::move(bytes);
    options_.rewrites->push_back({cmd.line, file_rewrite(cmd, now)});
    return true;
}

bool ScriptExecutor::do_expect_screen(const ScriptCommand& cmd, MessageSink& sink) {
    if (!options_.screen) {
        sink.error(at_line(cmd) +
                   "EXPECT SCREEN: this run has no screen to read");
        return false;
    }
    const std::vector<std::vector<std::string>> readings = options_.screen->readings();
    // Every reading's rows are flattened into one list; empty strings are skipped.
    std::vector<std::string> rows; // every row of every reading, the unread and the empty aside
    for (const std::vector<std::string>& reading : readings)
        for (const std::string& r : reading)
            if (!r.empty()) rows.push_back(r);
    // Where the text is: in one row, else wrapped over several rows of one reading.
    std::vector<std::string> holding;
    if (const std::string* row = row_holding(rows, cmd.text)) holding.push_back(*row);
    // Wrapped text is only tried when no single row holds the text, one reading at a time, and the
    // search stops at the first reading that yields rows.
    for (std::size_t i = 0; holding.empty() && i < readings.size(); ++i)
        holding = rows_wrapping(readings[i], cmd.text);
    // Under approval, a result that disagrees with the expectation (text shown where it should be
    // absent, or missing where it should be shown) becomes a rewrite instead of a failure. A
    // result that agrees falls through and passes.
    if (options_.rewrites && holding.empty() != cmd.absent) return approve_screen(cmd);
    if (cmd.absent) {
        if (holding.empty()) return true;
        return expectation_failed(cmd, sink, "the screen not to show " + quoted(cmd.text),
                                  (holding.size() == 1 ? "the row " : "the rows ") + quoted_list(holding));
    }
    if (!holding.empty()) return true;
    // Up to kShown rows that are nearest to the text, offered as hints in the report.
    const std::vector<std::string> near = nearest_rows(rows, cmd.text, kShown);
    return expectation_failed(cmd, sink, "the screen to show " + quoted(cmd.text),
                              near.empty() ? "no row like it"
                                           : "no such row; the nearest read " + quoted_list(near));
}

bool ScriptExecutor::file_lines(const ScriptCommand& cmd, MessageSink& sink,
                                std::vector<std::string>& lines) {
    if (!options_.files) {
        sink.error(at_line(cmd) + "EXPECT FILE: this run has no RAM disk");
        return false;
    }
    if (read_ramdisk_lines(*options_.files, cmd.file, lines)) return true;
    // Returns false without a report, so the caller can record the missing file as it stands now.
    if (options_.rewrites) return false; // the caller approves the file as it is
    // The expected text depends on the command: EXPECT LINES names a line count, the others name
    // the line's text.
    const std::string expected = cmd.op == ScriptOp::expect_lines
                                     ? count_of_lines(static_cast<std::size_t>(cmd.number))
                                     : "the line " + quoted(cmd.text);
    return expectation_failed(cmd, sink, cmd.file + " to hold " + expected,
                              "no file " + cmd.file + " on the RAM disk");
}

bool ScriptExecutor::do_expect_line(const ScriptCommand& cmd, MessageSink& sink) {
    std::vector<std::string> lines;
    // False means either there is no RAM disk (already reported, so this returns false) or the
    // file is missing. Under approval a missing file becomes a rewrite and the check passes.
    if (!file_lines(cmd, sink, lines)) return options_.files && options_.rewrites && approve_file(cmd);
    // A line only matches as a whole, exact string.
    for (const std::string& line : lines)
        if (line == cmd.text) return true;
    if (options_.rewrites) return approve_file(cmd);
    const std::vector<std::string> near = nearest_rows(lines, cmd.text, kShown);
    std::string found = count_of_lines(lines.size()) + ", none of them that one";
    if (!near.empty()) found += "; the nearest " + quoted_list(near);
    return expectation_failed(cmd, sink, cmd.file + " to hold the line " + quoted(cmd.text), found);
}

bool ScriptExecutor::do_expect_lines(const ScriptCommand& cmd, MessageSink& sink) {
    std::vector<std::string> lines;
    if (!file_lines(cmd, sink, lines)) return options_.files && options_.rewrites && approve_file(cmd);
    if (lines.size() == static_cast<std::size_t>(cmd.number)) return true;
    if (options_.rewrites) return approve_file(cmd);
    std::string found = count_of_lines(lines.size());
    if (!lines.empty()) {
        const std::size_t from = lines.size() > kShown ? lines.size() - kShown : 0;
        found += (from ? ", the last " : ": ") +
                 quoted_list(std::vector<std::string>(
                     lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()));
    }
    return expectation_failed(
        cmd, sink, cmd.file + " to hold " + count_of_lines(static_cast<std::size_t>(cmd.number)),
        found);
}

bool ScriptExecutor::do_expect_variable(const ScriptCommand& cmd, MessageSink& sink) {
    if (!options_.probe) {
        sink.error(at_line(cmd) +
                   "EXPECT VAR: this run has no variables to read");
        return false;
    }
    // The probe's value is compared as an exact string; an empty value is reported as "it is
    // empty".
    const std::string value = options_.probe->value(cmd.number);
    if (value == cmd.text) return true;
    const std::string name(field_ref_name_ascii(cmd.number));
    // Numbers up to kFieldRefLastVariable are reported as "variable N"; higher numbers are
    // reported by their field reference name.
    const std::string what = cmd.number <= kFieldRefLastVariable ? "variable " + std::to_string(cmd.number) : name;
    return expectation_failed(cmd, sink, what + " to hold " + quoted(cmd.text),
                              value.empty() ? "it is empty" : quoted(value));
}

bool ScriptExecutor::do_expect_no_file(const ScriptCommand& cmd, MessageSink& sink) {
    if (!options_.files) {
        sink.error(at_line(cmd) + "EXPECT NO FILE: this run has no RAM disk");
        return false;
    }
    std::vector<std::string> lines;
    // A file that cannot be read counts as absent, which passes the check.
    if (!read_ramdisk_lines(*options_.files, cmd.file, lines)) return true;
    if (options_.rewrites) return approve_file(cmd);
    return expectation_failed(cmd, sink, "no file " + cmd.file + " on the RAM disk",
                              "the file, " + count_of_lines(lines.size()));
}

bool ScriptExecutor::do_expect_bytes(const ScriptCommand& cmd, MessageSink& sink) {
    if (!options_.files) {
        sink.error(at_line(cmd) + "EXPECT FILE: this run has no RAM disk");
        return false;
    }
    std::string bytes;
    const bool there = read_ramdisk_bytes(*options_.files, cmd.file, bytes);
    // Under approval, anything other than an existing file with exactly the expected bytes is
    // rewritten to what the RAM disk holds now.
    if (options_.rewrites && !(there && bytes == cmd.text)) return approve_file(cmd);
    if (!there)
        return expectation_failed(cmd, sink, cmd.file + " to hold " + quote_script_text(cmd.text),
                                  "no file " + cmd.file + " on the RAM disk");
    if (bytes == cmd.text) return true;
    // Counts the bytes both texts share from the start. Expected "abc" against found "abx" reports
    // "the first 2 as expected".
    std::size_t same = 0;
    while (same < bytes.size() && same < cmd.text.size() && bytes[same] == cmd.text[same])
        ++same;
    return expectation_failed(cmd, sink, cmd.file + " to hold " + quote_script_text(cmd.text),
                              quote_script_text(bytes) + " (" + std::to_string(bytes.size()) + " bytes, the first " +
                                  std::to_string(same) + " as expected)");
}

bool ScriptExecutor::do_expect_box(const ScriptCommand& cmd, MessageSink& sink) {
    if (!options_.probe) {
        sink.error(at_line(cmd) + "EXPECT BOX: this run cannot see message boxes");
        return false;
    }
    auto box_of = [](BoxKind kind) {
        // The phrases are indexed by the BoxKind value, so their order follows the enum's order.
        static constexpr const char* kPhrases[kBoxKindCount] = {"an information box", "a warning box",
                                                                "an error box", "a question box"};
        return std::string(kPhrases[static_cast<int>(kind)]);
    };
    // A negative boxKind accepts a box of any kind.
    const std::string expected =
        (cmd.boxKind < 0 ? std::string("a message box") : box_of(static_cast<BoxKind>(cmd.boxKind))) + " with " +
        quoted(cmd.text);
    std::string text;
    BoxKind kind{};
    if (!options_.probe->message_box(text, kind)) return expectation_failed(cmd, sink, expected, "no message box");
    // Blanks are squeezed in both texts before a substring search, so a difference in spacing or
    // line breaks inside the box does not fail the check.
    const bool textFits = squeeze_blanks(text).find(squeeze_blanks(cmd.text)) != std::string::npos;
    if (textFits && (cmd.boxKind < 0 || cmd.boxKind == static_cast<int>(kind))) return true;
    // The report names the kind and text of the box that was actually shown.
    return expectation_failed(cmd, sink, expected, box_of(kind) + " with " + quoted(std::as_const(text)));
}

} // namespace formwick
