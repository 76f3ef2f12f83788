/*
 * Builds the script lines that replace a failed expectation, using what the run shows now. A
 * screen check becomes the row part nearest the expected text. A file check becomes the same kind
 * of check over the file's current lines or bytes, or EXPECT NO FILE when the file is gone.
 */
#include "simulator/core/runner/expectation_rewrites.h"

#include "simulator/core/runner/ramdisk_lines.h"
#include "simulator/core/runner/recorded_checks.h"
#include "simulator/core/runner/screen_match.h"
#include "simulator/core/runner/script_quote.h"

namespace formwick {

std::vector<std::string> screen_rewrite(const ScriptCommand& cmd, const std::vector<std::string>& rows) {
    // A failed NO SCREEN line is dropped: returning no lines removes it from the script.
    if (cmd.absent) return {};
    std::vector<std::string> parts;
    for (const std::string& row : rows)
        for (std::string& part : stable_parts(row)) parts.push_back(std::move(part));
    // Only the single nearest part is asked for; when none is close enough, every row worth
    // checking is written instead.
    const std::vector<std::string> nearest = nearest_rows(parts, cmd.text, 1);
    if (!nearest.empty()) return {"EXPECT SCREEN " + quote_script_text(nearest[0])};
    return screen_check_lines(rows);
}

std::vector<std::string> file_rewrite(const ScriptCommand& cmd, const std::optional<std::string>& bytes) {
    const std::string file = "EXPECT FILE " + quote_script_text(cmd.file);
    // A missing file turns every kind of file check, whatever its op, into EXPECT NO FILE.
    if (!bytes) return {"EXPECT NO FILE " + quote_script_text(cmd.file)};
    const std::vector<std::string> lines = split_file_lines(*bytes);
    const std::string count = file + " LINES " + std::to_string(lines.size());
    switch (cmd.op) {
    case ScriptOp::expect_bytes: return {file + " BYTES " + quote_script_text(*bytes)};
    case ScriptOp::expect_line: {
        const std::vector<std::string> nearest = nearest_rows(lines, cmd.text, 1);
        if (!nearest.empty()) return {file + " LINE " + quote_script_text(nearest[0])};
        return {count};
    }
    default: return {count}; // LINES, and NO FILE for a file that is there
    }
}

} // namespace formwick
