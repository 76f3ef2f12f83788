// formwick-cli check APP.(json|HIX) [--lookup FILE]... [--format text|json]:
// what will go wrong with the definition on the terminal.
#include "checks/check_definition.h"
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"

#include "base/whole_file.h"

#include <cstdio>

namespace formwick::cli {

namespace {

constexpr const char* kUsage = "APP.(json|HIX) [--lookup FILE]... [--format text|json]";

std::string lower(std::string s) {
    // Each byte is cast to unsigned char before tolower, so bytes above 127 never reach it as
    // negative values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The used lookup whose file name is the file's own name, in any case; -1 when none.
int lookup_for(const CParameters& p, const std::filesystem::path& file) {
    // Only the final name part of the given path is compared, so a lookup file given with any
    // folder still matches the stored name.
    const std::string name = lower(file.filename().string());
    for (int l = 0; l < kLookupCount; ++l)
        if (p.lookups[l].used && lower(utf16_to_utf8(get_wide(p.lookups[l].fileName))) == name) return l;
    return -1;
}

int run_check(const Args& args) {
    std::string format = "text";
    std::vector<std::string> lookups, files;
    OptionParser parser("check", kUsage);
    // --lookup may be repeated, and its files are kept in the order given; every bare argument
    // lands in files, which is checked just below.
    parser.repeated("--lookup", lookups).value("--format", format).positional(files);
    if (!parser.parse(args)) return kExitUsage;
    if (files.empty()) return parser.exit_usage("which definition?");
    if (files.size() > 1) return parser.exit_usage("one definition only");
    if (format != "text" && format != "json")
        return parser.exit_usage("--format takes text or json, not " + format);
    const std::string& definition = files[0];

    CParameters p;
    // A definition that does not load ends the command with kExitRefused before any check runs.
    if (!load_definition(definition, p)) return kExitRefused;
    Findings findings = check_definition(p);
    // Each --lookup file adds its findings to the same list, in the order given. The first file
    // that names no used lookup ends the command with a usage exit, and the findings gathered so
    // far are not printed.
    for (const std::string& file : lookups) {
        const int l = lookup_for(p, file);
        if (l < 0) return parser.exit_usage(file + " is not the file of a used lookup of " + definition);
        std::string content, why;
        if (!read_whole_file(file, content, why)) {
            std::fprintf(stderr, "%s: cannot read: %s\n", file.c_str(), why.c_str());
            return kExitRefused;
        }
        // l is a valid index here, since lookup_for only returns 0 up to kLookupCount - 1 or -1,
        // and -1 was refused above.
        check_lookup_file(p, l, content, findings);
    }
    std::fputs((format == "json" ? findings_json(findings) : findings_text(findings)).c_str(), stdout);
    // Warnings alone still give kExitOk; one or more errors give kExitRefused.
    return findings.errors() > 0 ? kExitRefused : kExitOk;
}

const Registration reg({"check", kUsage,
                        "find what will go wrong with the definition on the terminal", 45, 1, 1000, run_check});

const HelpRegistration help("check",
                            "Each finding names its rule, its severity (error: the terminal will lose input or refuse to\n"
                            "work; warning: it works, but not as meant), its place, what the terminal will do and the fix.\n\n"
                            "options:\n"
                            "  --lookup FILE        also check a lookup file's lines against the lookup of the same file\n"
                            "                       name (record size or field count, key lengths, unique keys); repeat\n"
                            "  --format text|json   findings for people (default) or for tools\n\n"
                            "exit status: 0 no errors (warnings allowed), 1 errors or the definition was refused, 2 usage\n"
                            "The rules are listed in docs/cli.md.\n");

} // namespace

} // namespace formwick::cli
