/*
 * Reads a lookup file from disk and reports on it against one lookup's settings. A folder, a file
 * above kLookupTestMaxBytes or an unreadable file gets a one-line text and readable stays false.
 * Otherwise it counts the lines, runs check_lookup_file on a definition that holds only this
 * lookup at `number`, and writes the report. Each positive sentence (field count, record size,
 * unique keys) appears only when no finding of the matching rule was raised, and every finding
 * follows with its fix.
 */
#include "checks/lookup_file_report.h"

#include "checks/check_definition.h"
#include "base/whole_file.h"
#include "model/parameters.h"

#include <algorithm>
#include <filesystem>

namespace formwick {

namespace {

bool has_rule(const Findings& findings, const char* rule) {
    return std::any_of(findings.list.begin(), findings.list.end(), [&](const Finding& f) { return f.rule == rule; });
}

std::string file_label(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

LookupFileReport test_lookup_file(const CParamLookup& lookup, int number, const std::string& path) {
    LookupFileReport report;
    std::error_code error;
    // With an error code, a failed status check yields false, so the file is then tried as a file.
    if (std::filesystem::is_directory(path, error)) {
        report.text = "\"" + path + "\" is a folder, not a lookup file.";
        return report;
    }
    // When the size cannot be taken, `error` is set and the size limit is skipped; the read below
    // then decides.
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > static_cast<std::uintmax_t>(kLookupTestMaxBytes)) {
        report.text = "\"" + file_label(path) + "\" is larger than 256 MB; it cannot be a lookup file for the terminal.";
        return report;
    }
    std::string content, why;
    if (!read_whole_file(path, content, why)) {
        report.text = "Cannot read \"" + path + "\": " + why + ".";
        return report;
    }
    report.readable = true;
    report.lines = static_cast<int>(std::count(content.begin(), content.end(), '\n'));
    // Newlines count lines, plus one for an unterminated last line: "a\nb" gives 2, an empty file
    // 0.
    if (!content.empty() && content.back() != '\n') ++report.lines;

    CParameters definition;
    // Only this lookup is set, at its own index, so the findings name it as the page would.
    definition.lookups[number] = lookup;
    Findings findings;
    check_lookup_file(definition, number, content, findings);
    report.problems = static_cast<int>(findings.list.size());

    std::string& t = report.text;
    t = file_label(path) + ": " + std::to_string(report.lines) + (report.lines == 1 ? " line." : " lines.") + "\n";
    if (lookup.fileType == 1) {
        if (!has_rule(findings, "lookup-field-count"))
            t += "Every line has " + std::to_string(std::clamp(lookup.fieldCount, 1, kLookupFieldCount)) + " fields.\n";
    } else if (!has_rule(findings, "lookup-record-size")) {
        t += "Every line has the record size " + std::to_string(lookup.recordSize) + " (<CR><LF> included).\n";
    }
    // Either the duplicate or the too-long key rule withholds the uniqueness sentence.
    if (!has_rule(findings, "lookup-duplicate-key") && !has_rule(findings, "lookup-key-long")) t += "Every key is unique.\n";
    for (const Finding& f : findings.list) {
        t += "\n" + f.place + ": " + (f.severity == Severity::Error ? "error: " : "warning: ") + f.terminal + ".\n";
        t += "Fix: " + f.fix + ".\n";
    }
    if (findings.list.empty()) t += "\nThe file fits these settings.\n";
    return report;
}

} // namespace formwick
