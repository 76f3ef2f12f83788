/*
 * Parses a key script's text line by line into commands and the script's own settings. Each bad
 * line is reported to the sink with its number and parsing goes on, so every error is told. Each
 * line is split into tokens and tried first as a DEFINITION or MODEL setting, then against the
 * command words, key names and digit runs, in that order; EXPECT hands on to a table of its own
 * kinds. The helpers after the parser resolve the definition path, list the FILE paths and name
 * ops for messages.
 */
#include "simulator/core/runner/key_script.h"

#include "model/choice_names.h"
#include "model/field_refs.h"
#include "runtime/services/keys.h"
#include "simulator/core/host/host_calendar.h"
#include "simulator/core/keys/key_names.h"
#include "simulator/core/ramdisk/ram_disk.h"
#include "simulator/core/runner/expectation_probe.h"
#include "simulator/core/runner/script_tokens.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace formwick {

namespace {

using Tokens = std::vector<ScriptToken>;

// Longest WAIT: one day of terminal time.
constexpr double kMaxWaitSeconds = 86400;

// Upper-cases through unsigned char, so a byte above 127 reaches toupper without undefined
// behaviour.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Accepts any run of digits and points, such as "12.5" or even "1..2"; empty text is not a digit
// run.
bool only_digits_and_points(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.')) return false;
    return true;
}

// The whole text must be an int: "12" gives 12, while "12a", "" and a value beyond int's range all
// fail.
bool parse_int(std::string_view s, int& value) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// Each parser fills `cmd` from the tokens after the command word, or
// returns an error text.
using ArgParser = std::string (*)(const Tokens& args, ScriptCommand& cmd);

// Takes exactly one quoted token; empty quoted text is accepted here, and callers that need text
// check for it themselves.
std::string one_quoted(const Tokens& args, ScriptCommand& cmd, const char* what) {
    if (args.size() != 1 || !args[0].quoted) return std::string("needs one text in quotes: ") + what;
    cmd.text = args[0].text;
    return {};
}

std::string parse_type(const Tokens& args, ScriptCommand& cmd) {
    return one_quoted(args, cmd, "TYPE \"text\"");
}

std::string parse_scan(const Tokens& args, ScriptCommand& cmd) {
    std::string error = one_quoted(args, cmd, "SCAN \"barcode\"");
    if (error.empty() && cmd.text.empty()) error = "needs a barcode that is not empty";
    return error;
}

// strtod alone would take "inf", "-1" or " 5", so the text must also start with a digit or a point
// and be used up entirely. For example, "2.5" becomes cmd.ms 2500, rounded to the nearest
// millisecond.
std::string parse_wait(const Tokens& args, ScriptCommand& cmd) {
    if (args.size() != 1 || args[0].quoted) return "needs a number of seconds: WAIT 5";
    const std::string& s = args[0].text;
    char* end = nullptr;
    const double seconds = std::strtod(s.c_str(), &end);
    if (s.empty() || *end || !std::isfinite(seconds) || seconds < 0 || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.'))
        return "needs a number of seconds, not '" + s + "'";
    if (seconds > kMaxWaitSeconds) return "waits at most 86400 seconds";
    cmd.ms = std::llround(seconds * 1000);
    return {};
}

// Both parts are optional but must come in this order: PIXELS first, then a quoted file name that
// is not empty. An empty quoted name is left unconsumed, so it is refused.
std::string parse_screen(const Tokens& args, ScriptCommand& cmd) {
    std::size_t at = 0;
    if (at < args.size() && !args[at].quoted && upper(args[at].text) == "PIXELS") {
        cmd.pixels = true;
        ++at;
    }
    if (at < args.size() && args[at].quoted && !args[at].text.empty()) cmd.text = args[at++].text;
    if (at == args.size()) return {};
    return "takes PIXELS and a file name in quotes, each optional";
}

// ON sets 1 and OFF sets 0; the >= 0 test then tells whether either word matched.
std::string parse_alpha(const Tokens& args, ScriptCommand& cmd) {
    if (args.empty()) return {};
    if (args.size() == 1 && !args[0].quoted) {
        const std::string word = upper(args[0].text);
        if (word == "ON") cmd.alpha = 1;
        if (word == "OFF") cmd.alpha = 0;
        if (cmd.alpha >= 0) return {};
    }
    return "takes nothing (toggle), ON or OFF";
}

std::string parse_clock(const Tokens& args, ScriptCommand& cmd) {
    const char* usage = "needs a date and a time: CLOCK 2025-06-30 17:45:00";
    if (args.size() != 2 || args[0].quoted || args[1].quoted) return usage;
    int y, mo, d, h, mi, s;
    char tail;
    // The %c after the last number catches trailing text: "2025-06-30x" scans four items instead
    // of three and is refused.
    if (std::sscanf(args[0].text.c_str(), "%d-%d-%d%c", &y, &mo, &d, &tail) != 3 ||
        std::sscanf(args[1].text.c_str(), "%d:%d:%d%c", &h, &mi, &s, &tail) != 3)
        return usage;
    // The coarse range check comes before the narrowing casts to uint8_t, so a month of 300 cannot
    // wrap into range; date_is_valid then judges the whole date.
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return "has no such date: " + args[0].text;
    cmd.date = DateRecord{y, static_cast<std::uint8_t>(mo), static_cast<std::uint8_t>(d)};
    if (!date_is_valid(cmd.date)) return "has no such date: " + args[0].text;
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return "has no such time: " + args[1].text;
    cmd.time = TimeRecord{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(mi), static_cast<std::uint8_t>(s)};
    return {};
}

// A file put onto the RAM disk before the run: a path below the script's
// folder whose last part is a RAM disk file name.
std::string parse_file(const Tokens& args, ScriptCommand& cmd) {
    std::string error = one_quoted(args, cmd, "FILE \"folder/name.txt\"");
    if (!error.empty()) return error;
    const std::filesystem::path path(cmd.text);
    // A path counts as inside when it is relative, has no root name such as a drive, and has no
    // ".." part anywhere: "data/a.txt" passes, "../a.txt" and "/tmp/a.txt" do not.
    bool inside = !cmd.text.empty() && path.is_relative() && !path.has_root_name();
    for (const auto& part : path)
        if (part == "..") inside = false;
    if (!inside) return "needs a path inside the script's folder, not \"" + cmd.text + "\"";
    // Only the last part must be a RAM disk file name; the folders before it are looked up on the
    // host below the script's folder.
    if (!ramdisk_name_valid(path.filename().string().c_str()))
        return "needs a RAM disk file name at the end of the path, not \"" + path.filename().string() + "\"";
    return {};
}

// EXPECT is followed by what is checked; each kind has its own parser over
// the tokens after its word.
std::string expect_screen(const Tokens& args, ScriptCommand& cmd) {
    cmd.op = ScriptOp::expect_screen;
    std::string error = one_quoted(args, cmd, "EXPECT SCREEN \"text\"");
    if (error.empty() && cmd.text.empty()) error = "needs a text that is not empty";
    return error;
}

// The largest line count EXPECT FILE ... LINES takes.
constexpr int kMaxExpectedLines = 1000000;

std::string expect_file(const Tokens& args, ScriptCommand& cmd) {
    const char* usage = "needs a file name in quotes, then LINE \"text\", LINES n or BYTES \"text\"";
    if (args.empty() || !args[0].quoted || args[0].text.empty()) return usage;
    cmd.file = args[0].text;
    if (!ramdisk_name_valid(cmd.file.c_str()))
        return "needs a plain RAM disk file name, not \"" + cmd.file + "\"";
    // NO FILE takes only the name. The other forms need exactly three tokens: the name, an
    // unquoted word, and its argument, which is quoted for LINE and BYTES and unquoted for LINES.
    if (cmd.absent) {
        cmd.op = ScriptOp::expect_no_file;
        return args.size() == 1 ? std::string() : "takes only the file name after NO FILE";
    }
    if (args.size() != 3 || args[1].quoted) return usage;
    const std::string word = upper(args[1].text);
    if ((word == "LINE" || word == "BYTES") && args[2].quoted) {
        cmd.op = word == "LINE" ? ScriptOp::expect_line : ScriptOp::expect_bytes;
        cmd.text = args[2].text;
        return {};
    }
    if (word == "LINES" && !args[2].quoted) {
        cmd.op = ScriptOp::expect_lines;
        // A count must be a whole number from 0 to kMaxExpectedLines: "-1" parses but fails the
        // range, and "3.0" fails the parse.
        if (parse_int(args[2].text, cmd.number) && cmd.number >= 0 && cmd.number <= kMaxExpectedLines) return {};
        return "LINES needs a count from 0 to 1000000, not '" + args[2].text + "'";
    }
    return usage;
}

// The field reference a name stands for, read as the definition reads it
// (any case, blanks left out: "Look 1-2", "var 3"), or -1; "Nil" is none.
int field_ref_by_name(std::string_view name) {
    const std::optional<int> code = names::field_ref().code(name);
    return code && *code != kFieldRefNil ? *code : -1;
}

std::string expect_variable(const Tokens& args, ScriptCommand& cmd) {
    cmd.op = ScriptOp::expect_variable;
    if (args.size() != 2 || !args[1].quoted)
        return "needs a variable number or a field name in quotes, then a value in quotes: EXPECT VAR 3 \"12\", "
               "EXPECT VAR \"Look 1-2\" \"Tea\"";
    // A quoted first token is a field name, read as the definition reads it; an unquoted one must
    // be a plain variable number from kFieldRefFirstVariable to kFieldRefLastVariable.
    if (args[0].quoted) {
        cmd.number = field_ref_by_name(args[0].text);
        if (cmd.number < 0)
            return "knows no field \"" + args[0].text + "\"; fields are named as in \"Var 3\", \"Look 1-2\", "
                   "\"Data 2-5\", \"Const 1\", \"Term ID\"";
    } else if (!parse_int(args[0].text, cmd.number) || cmd.number < kFieldRefFirstVariable ||
               cmd.number > kFieldRefLastVariable) {
        return "has variables 1 to 20, not '" + args[0].text + "'";
    }
    cmd.text = args[1].text;
    return {};
}

std::string expect_box(const Tokens& args, ScriptCommand& cmd) {
    cmd.op = ScriptOp::expect_box;
    const char* usage = "needs a text in quotes, after INFORMATION, WARNING, ERROR or QUESTION if the kind matters";
    std::size_t at = 0;
    // Two tokens mean a kind word comes first: the loop sets boxKind to the matching BoxKind, and
    // the check after it refuses the line when none matched. A single token is the text alone,
    // with no kind.
    if (args.size() == 2 && !args[0].quoted) {
        const std::string word = upper(args[0].text);
        for (int kind = 0; kind < kBoxKindCount; ++kind)
            if (word == box_kind_word(static_cast<BoxKind>(kind))) cmd.boxKind = kind;
        if (cmd.boxKind < 0) return usage;
        at = 1;
    }
    if (args.size() != at + 1 || !args[at].quoted || args[at].text.empty()) return usage;
    cmd.text = args[at].text;
    return {};
}

std::string expect_scan(const Tokens& args, ScriptCommand& cmd) {
    cmd.op = ScriptOp::expect_scan;
    std::string words;
    // The tokens are joined with single spaces, with a quoted token as a lone quote mark. So only
    // the unquoted words REFUSED or NOT READ, in any case, match; a quoted "REFUSED" becomes a
    // quote mark and fails.
    for (const ScriptToken& t : args) words += (words.empty() ? "" : " ") + (t.quoted ? "\"" : upper(t.text));
    if (words == "REFUSED") cmd.mishap = ScanMishap::refused;
    else if (words == "NOT READ") cmd.mishap = ScanMishap::not_read;
    else return "needs REFUSED or NOT READ: EXPECT SCAN REFUSED";
    return {};
}

struct ExpectEntry {
    const char* name;
    ArgParser parse;
};

constexpr ExpectEntry kExpectations[] = {
    {"SCREEN", expect_screen},
    {"FILE", expect_file},
    {"VAR", expect_variable},
    {"BOX", expect_box},
    {"SCAN", expect_scan},
};

std::string parse_expect(const Tokens& args, ScriptCommand& cmd) {
    std::size_t at = 0;
    // A leading NO sets cmd.absent before the kind's parser runs, so expect_file, and later
    // screen_rewrite, can read it.
    if (at < args.size() && !args[at].quoted && upper(args[at].text) == "NO") {
        cmd.absent = true;
        ++at;
    }
    if (at < args.size() && !args[at].quoted) {
        const std::string word = upper(args[at].text);
        for (const ExpectEntry& entry : kExpectations) {
            if (word != entry.name) continue;
            // The parsers are told apart by address, so only the SCREEN and FILE entries accept
            // NO.
            if (cmd.absent && entry.parse != expect_screen && entry.parse != expect_file)
                return "NO goes only with SCREEN and FILE";
            const Tokens rest(args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end());
            const std::string error = entry.parse(rest, cmd);
            // An error is prefixed with the kind's word here, and parse_line then prefixes EXPECT,
            // giving for example "EXPECT FILE needs a file name in quotes...".
            return error.empty() ? error : word + " " + error;
        }
    }
    return "needs SCREEN, NO SCREEN, FILE, NO FILE, VAR, BOX or SCAN";
}

struct CommandEntry {
    const char* name;
    ScriptOp op;
    ArgParser parse;
};

// The commands named by a word of their own; key names and digit runs are
// recognised after these.
constexpr CommandEntry kCommands[] = {
    {"TYPE", ScriptOp::type, parse_type},       {"SCAN", ScriptOp::scan, parse_scan},
    {"WAIT", ScriptOp::wait, parse_wait},       {"SCREEN", ScriptOp::screen, parse_screen},
    {"ALPHA", ScriptOp::alpha, parse_alpha},    {"CLOCK", ScriptOp::clock, parse_clock},
    {"FILE", ScriptOp::file, parse_file},
    {"EXPECT", ScriptOp::expect_screen, parse_expect}, // the kind of expectation sets the op
};

// A repeat is one unquoted token made of x or X and a count from 1 to 1000: "x3" sets repeat 3,
// while "x0", "x" and "3" are refused. No argument leaves repeat as it was.
std::string parse_press(const Tokens& args, ScriptCommand& cmd) {
    if (args.empty()) return {};
    const std::string& s = args[0].text;
    if (args.size() == 1 && !args[0].quoted && s.size() > 1 && (s[0] == 'x' || s[0] == 'X') &&
        parse_int(std::string_view(s).substr(1), cmd.repeat) && cmd.repeat >= 1 && cmd.repeat <= 1000)
        return {};
    return "takes nothing or a count of presses from x1 to x1000, as in DOWN x3";
}

std::string parse_line(const Tokens& tokens, ScriptCommand& cmd) {
    // tokens is never empty here, because parse_key_script skips empty lines before calling.
    const ScriptToken& first = tokens[0];
    if (first.quoted) return "starts with a text in quotes; a command comes first, as in TYPE \"text\"";
    const Tokens args(tokens.begin() + 1, tokens.end());
    const std::string word = upper(first.text);
    // Command words are tried before key names, and key names before digit runs; the first match
    // decides.
    for (const CommandEntry& entry : kCommands) {
        if (word == entry.name) {
            cmd.op = entry.op;
            std::string error = entry.parse(args, cmd);
            return error.empty() ? error : std::string(entry.name) + " " + error;
        }
    }
    if (word == "MENU") return "MENU opens the simulator's own menu, which headless runs do not have";
    if (std::optional<int> code = key_code_from_name(word)) {
        cmd.op = ScriptOp::press;
        cmd.key = *code;
        std::string error = parse_press(args, cmd);
        return error.empty() ? error : word + " " + error;
    }
    // For digits and points the upper-cased word equals the text itself, so cmd.text keeps "12.5"
    // exactly as typed.
    if (only_digits_and_points(word)) {
        if (!args.empty()) return "has more after the digits '" + first.text + "'; one command per line";
        cmd.op = ScriptOp::digits;
        cmd.text = word;
        return {};
    }
    return "unknown command or key '" + first.text + "'";
}

// DEFINITION and MODEL say what the script runs on rather than what it
// does, so they fill the script's own fields. False when the line is
// neither; `error` is set when it is one of them but wrong.
bool parse_setting(const Tokens& tokens, KeyScript& script, std::string& error) {
    if (tokens[0].quoted) return false;
    const std::string word = upper(tokens[0].text);
    const Tokens args(tokens.begin() + 1, tokens.end());
    if (word == "DEFINITION") {
        if (args.size() != 1 || !args[0].quoted || args[0].text.empty())
            error = "DEFINITION needs one path in quotes: DEFINITION \"stock.json\"";
        else if (!script.definition.empty())
            error = "DEFINITION is given twice";
        else
            script.definition = args[0].text;
        // A setting given twice is an error rather than a silent override; either way the line
        // counts as a setting, so the caller does not parse it again as a command.
        return true;
    }
    if (word == "MODEL") {
        // terminal_model_by_name is tried only for a single unquoted token; anything else leaves
        // model empty and gives the usage error.
        const std::optional<TerminalModel> model =
            args.size() == 1 && !args[0].quoted ? terminal_model_by_name(args[0].text) : std::nullopt;
        if (!model)
            error = "MODEL takes R58 or KTM3300";
        else if (script.model)
            error = "MODEL is given twice";
        else
            script.model = model;
        return true;
    }
    return false;
}

} // namespace

// A relative DEFINITION path is taken from the script's folder and an absolute one as it stands;
// with no DEFINITION the path is empty.
std::filesystem::path script_definition_path(const KeyScript& script) {
    if (script.definition.empty()) return {};
    const std::filesystem::path named(script.definition);
    return named.is_absolute() ? named : script.folder / named;
}

bool parse_key_script(std::string_view text, KeyScript& script, MessageSink& sink) {
    // The commands and settings are cleared first, so a KeyScript can be parsed again;
    // script.folder is kept, because the path helpers below need it.
    script.commands.clear();
    script.definition.clear();
    script.model.reset();
    bool ok = true;
    int number = 0;
    std::size_t pos = 0;
    Tokens tokens;
    // The loop runs while pos <= size, so a last line without a newline is still parsed. A text
    // ending in a newline yields one empty final line, which is skipped. Lines are numbered from 1
    // for the messages.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        std::string error;
        // Each failure is reported and its line skipped, so the whole text is checked in one pass,
        // and ok tells whether any line failed.
        if (!split_script_line(line, tokens, error)) {
            sink.error("line " + std::to_string(number) + ": " + error);
            ok = false;
            continue;
        }
        if (tokens.empty()) continue;
        if (parse_setting(tokens, script, error)) {
            if (!error.empty()) {
                sink.error("line " + std::to_string(number) + ": " + error);
                ok = false;
            }
            continue;
        }
        ScriptCommand cmd;
        cmd.line = number;
        error = parse_line(tokens, cmd);
        if (!error.empty()) {
            sink.error("line " + std::to_string(number) + ": " + error);
            ok = false;
            continue;
        }
        // EXPECT SCAN needs a SCAN among the commands kept so far; a SCAN on a line that failed to
        // parse was never kept, so it does not count.
        if (cmd.op == ScriptOp::expect_scan &&
            std::none_of(script.commands.begin(), script.commands.end(),
                         [](const ScriptCommand& c) { return c.op == ScriptOp::scan; })) {
            sink.error("line " + std::to_string(number) + ": EXPECT SCAN needs a SCAN before it");
            ok = false;
            continue;
        }
        script.commands.push_back(std::move(cmd));
    }
    return ok;
}

// True for every EXPECT op, that is, the ops that check the run rather than drive it.
bool script_op_checks(ScriptOp op) {
    switch (op) {
    case ScriptOp::expect_screen:
    case ScriptOp::expect_line:
    case ScriptOp::expect_lines:
    case ScriptOp::expect_variable:
    case ScriptOp::expect_no_file:
    case ScriptOp::expect_bytes:
    case ScriptOp::expect_box:
    case ScriptOp::expect_scan: return true;
    default: return false;
    }
}

// FILE paths are joined to the script's folder in script order; parse_file has already refused any
// path that would leave it.
std::vector<std::filesystem::path> script_files(const KeyScript& script) {
    std::vector<std::filesystem::path> files;
    for (const ScriptCommand& cmd : script.commands)
        if (cmd.op == ScriptOp::file) files.push_back(script.folder / cmd.text);
    return files;
}

std::string at_line(const ScriptCommand& cmd) { return "line " + std::to_string(cmd.line) + ": "; }

// Names an op as a script writes it, for messages; the file checks give their EXPECT FILE form,
// and "?" covers a value outside the enum.
const char* script_op_name(ScriptOp op) {
    switch (op) {
    case ScriptOp::press: return "key";
    case ScriptOp::digits: return "digits";
    case ScriptOp::type: return "TYPE";
    case ScriptOp::scan: return "SCAN";
    case ScriptOp::wait: return "WAIT";
    case ScriptOp::screen: return "SCREEN";
    case ScriptOp::alpha: return "ALPHA";
    case ScriptOp::clock: return "CLOCK";
    case ScriptOp::file: return "FILE";
    case ScriptOp::expect_screen: return "EXPECT SCREEN";
    case ScriptOp::expect_line: return "EXPECT FILE LINE";
    case ScriptOp::expect_lines: return "EXPECT FILE LINES";
    case ScriptOp::expect_variable: return "EXPECT VAR";
    case ScriptOp::expect_no_file: return "EXPECT NO FILE";
    case ScriptOp::expect_bytes: return "EXPECT FILE BYTES";
    case ScriptOp::expect_box: return "EXPECT BOX";
    case ScriptOp::expect_scan: return "EXPECT SCAN";
    }
    return "?";
}

} // namespace formwick
