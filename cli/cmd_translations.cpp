// formwick-cli translations export DEFINITION OUT.po
// formwick-cli translations import DEFINITION IN.po [-o OUT]
//
// The Language page's Save and Load for translators who work on PO files
// with their own tools.
#include "appfile/definition_file.h"
#include "appfile/language_po.h"
#include "appfile/po_file.h"
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"
#include "runtime/ui/texts.h"

#include <cstdio>
#include <optional>

namespace formwick::cli {

namespace {

// Both forms, as the usage line shows them after "formwick-cli translations".
constexpr const char* kUsage = "export DEFINITION OUT.po\n"
                               "       formwick-cli translations import DEFINITION IN.po [-o OUT]";

// Loads the definition into a fresh CParameters and writes its language texts, matched against the
// built-in runtime groups, as PO text to OUT. A definition that fails to load refuses before
// anything is written, and the write goes through write_file_atomically, with its problems
// reported on stderr by the sink.
int run_export(const std::string& definition, const std::string& out) {
    CParameters p;
    if (!load_definition(definition, p)) return kExitRefused;
    StderrSink sink;
    return write_file_atomically(out, language_to_po(p.language, rt_builtin_groups()), sink) ? kExitOk : kExitRefused;
}

// The target keeps the definition's format unless OUT's name says .json or .hix.
DefinitionFormat output_format(const std::string& definition, const std::filesystem::path& out) {
    // The extension is lowercased by hand, ASCII letters only, so "OUT.JSON" becomes ".json" and
    // gives Json. No extension, or any other one, falls back to the format detected in the
    // definition file, and to Hix when detection finds none.
    std::string extension = out.extension().string();
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == ".json") return DefinitionFormat::Json;
    if (extension == ".hix") return DefinitionFormat::Hix;
    return detect_definition_file(definition).value_or(DefinitionFormat::Hix);
}

// Loads the definition, reads the PO file, then applies it, in that order. Each failure returns
// before the write, so the file on disk changes only when all three steps succeed.
int run_import(const std::string& definition, const std::string& in, const std::string& out) {
    CParameters p;
    if (!load_definition(definition, p)) return kExitRefused;
    std::string text, error;
    if (!read_po_file(in, text, error)) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
        return kExitRefused;
    }
    PoApplyReport report;
    if (!apply_po(text, rt_builtin_groups(), p.language, report, error)) {
        std::fprintf(stderr, "%s: %s; nothing was imported\n", in.c_str(), error.c_str());
        return kExitRefused;
    }
    // Unknown and cut entries are only warnings: they are listed but neither stop the write nor
    // change the exit status.
    for (const std::string& entry : report.unknown)
        std::fprintf(stderr, "%s: not a text of the terminal, left out: %s\n", in.c_str(), entry.c_str());
    for (const std::string& entry : report.cut)
        std::fprintf(stderr, "%s: %s: the translation is longer than its slot and was cut\n", in.c_str(), entry.c_str());
    // run_translations passes an empty string when -o was not given, which means the definition is
    // overwritten in place.
    const std::string target = out.empty() ? definition : out;
    StderrSink sink;
    // output_format is given the source definition, not the target, so it detects the format from
    // a file that exists even when OUT is new.
    if (!write_definition(target, p, output_format(definition, target), sink)) return kExitRefused;
    // The summary is printed only after a successful write. Cut entries are counted among the
    // translations here and not reported separately.
    std::printf("%d translations imported, %d fuzzy entries skipped, %zu entries left out\n", report.translated,
                report.fuzzy, report.unknown.size());
    return kExitOk;
}

int run_translations(const Args& args) {
    std::vector<std::string> words; // export|import DEFINITION FILE
    std::optional<std::string> out;
    OptionParser parser("translations", kUsage);
    // -o is kept in an optional so that export can tell whether it was given at all, even with an
    // empty value.
    parser.positional(words).value("-o", [&out](const std::string& v) {
        out = v;
        return true;
    });
    if (!parser.parse(args)) return kExitUsage;
    // Exactly three positionals are required: the verb, the definition and the PO path. For
    // example, "export a.hix" has two and gets the usage line.
    if (words.size() != 3 || (words[0] != "export" && words[0] != "import"))
        return parser.exit_usage("give export DEFINITION OUT.po or import DEFINITION IN.po");
    if (words[0] == "import") return run_import(words[1], words[2], out.value_or(""));
    // -o belongs to import only; given with export, it is a usage error rather than being silently
    // ignored.
    if (out) return parser.exit_usage("export writes OUT.po; -o goes with import");
    return run_export(words[1], words[2]);
}

// A namespace-scope object, built during static initialisation, that registers the command with
// run_translations as its handler.
const Registration reg({"translations", "export DEF OUT.po | import DEF IN.po [-o OUT]",
                        "the Language page's translations as a PO file, and back", 48, 3, 5, run_translations});

const HelpRegistration help(
    "translations",
    "export writes every runtime text of DEF (menus, strings, messages) as a gettext PO file, as the\n"
    "Language page's Save does: msgctxt \"menu\", \"string\" or \"message\", msgid the terminal's own\n"
    "text, msgstr the translation (empty when none).\n\n"
    "import applies IN.po to DEF as the Language page's Load does: entries that are no text of the\n"
    "terminal are listed on stderr and left out, fuzzy entries are skipped, a damaged file names its\n"
    "line and changes nothing. The definition is written to OUT, or over DEF without -o; the old file\n"
    "is replaced only once the new one is complete. OUT keeps DEF's format unless its name ends in\n"
    ".json or .hix.\n\n"
    "exit status: 0 written, 1 a file was refused or not written (the reason is on stderr), 2 usage\n");

} // namespace

} // namespace formwick::cli
