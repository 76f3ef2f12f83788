/*
 * Builds readable header labels for a data file's columns from a form definition, then makes them
 * unique. reference_label gathers every prompt or menu header tied to a field reference and keeps
 * one only when shared_label finds they all agree. column_labels turns each record part into a
 * wanted label and hands the list to unique_labels. unique_labels puts back the column's stable
 * name on any case-insensitive clash, then shortens labels longer than kLabelBytes. Wanted labels
 * are matched to names by index, so both must follow the layout's column order.
 */
#include "collect/column_labels.h"

#include "base/utf8_check.h"
#include "model/field_refs.h"
#include "model/text_codec.h"

#include <algorithm>

namespace formwick {

namespace {

// Long names of the constants 87..93, as the variable selection lists them.
constexpr const char* kConstantNames[7] = {
    "Custom Application Constant 1", "Custom Application Constant 2", "Custom Application Constant 3",
    "Terminal ID", "OS Version", "Interpreter Version", "Application Version"};

// Folds only the ASCII letters A to Z, so multi-byte UTF-8 text passes through unchanged and stays
// byte-exact; every case-insensitive label check below goes through this.
std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

// Any line type outside these four counts as storing input, unknown values included.
bool line_stores_input(int lineType) {
    return lineType != kLineNil && lineType != kLineLookup && lineType != kLinePause && lineType != kLineFixed;
}

// Example: "  Name : " becomes "Name". Trailing spaces, tabs and colons are stripped in any mix,
// but only spaces and tabs are stripped at the front, so a leading or inner colon stays.
std::string prompt_label(const std::u16string& prompt) {
    std::string s = utf16_to_utf8(prompt);
    // A prompt whose conversion is not valid UTF-8 offers an empty label, which shared_label
    // skips.
    if (!is_valid_utf8(s)) return {};
    while (!s.empty() && (s.back() == ' ' || s.back() == ':' || s.back() == '\t')) s.pop_back();
    const auto first = s.find_first_not_of(" \t");
    // A prompt made only of blanks and colons is empty by now and names nothing.
    return first == std::string::npos ? std::string() : s.substr(first);
}

// Example: {"", "Qty", "Qty"} gives "Qty"; {"Qty", "qty"} gives empty because the comparison is
// exact; an empty list gives empty.
std::string shared_label(const std::vector<std::string>& offers) {
    const std::string* label = nullptr;
    for (const std::string& offer : offers) {
        if (offer.empty()) continue; // a line without a prompt names nothing
        if (label && *label != offer) return {};
        label = &offer;
    }
    return label ? *label : std::string();
}

const std::vector<std::string>& fixed_column_names() {
    static const std::vector<std::string> names = {"file", "line", "terminal", "batch", "date", "time", "received",
                                                   "id"};
    return names;
}

std::string reference_label(const CParameters& definition, int code) {
    // kConstantNames is indexed from kFieldRefConst1, so its seven entries must cover every code
    // up to kFieldRefApplicationVersion; constants are checked before any line or menu.
    if (code >= kFieldRefConst1 && code <= kFieldRefApplicationVersion) return kConstantNames[code - kFieldRefConst1];
    // The nil reference never gets a label, even when some line stores into it.
    if (code == kFieldRefNil) return {};
    std::vector<std::string> offers;
    for (const CParamForm& form : definition.forms)
        for (const CFormLine& line : form.lines)
            if (line_stores_input(line.dataType) && line.variable == code) offers.push_back(prompt_label(line.promptText()));
    for (const CParamMenu& menu : definition.menus) {
        // A menu offers its header once when it stores any of its three values into this code,
        // even if it stores two of them here.
        const bool stores = (menu.storeHeader && menu.headerVariable == code) ||
                            (menu.storeItemName && menu.itemNameVariable == code) ||
                            (menu.storeItemNumber && menu.itemNumberVariable == code);
        if (stores) offers.push_back(prompt_label(menu.headerText()));
    }
    return shared_label(offers);
}

std::vector<std::string> column_labels(const CParameters& definition, const RecordLayout& layout,
                                       const std::vector<std::string>& names) {
    std::vector<std::string> wanted;
    // Each layout part yields one wanted label in order; an empty wanted label means the column
    // keeps its name.
    for (const RecordPart& part : layout.parts) {
        if (part.kind == RecordPartKind::date) {
            wanted.emplace_back("Date");
            continue;
        }
        if (part.kind == RecordPartKind::time) {
            wanted.emplace_back("Time");
            continue;
        }
        const auto named = [&](int code) {
            std::string label = reference_label(definition, code);
            return label.empty() ? std::string(field_ref_name_ascii(code)) : label;
        };
        // Example: if the first reference has the label "Price" and the second has none, the
        // column reads "Price + " followed by the second reference's ASCII name.
        if (part.variable1 != 0 && part.variable2 != 0) {
            const std::string a = reference_label(definition, part.variable1);
            const std::string b = reference_label(definition, part.variable2);
            // Two references with no label of their own keep the name.
            wanted.push_back(a.empty() && b.empty() ? std::string() : named(part.variable1) + " + " + named(part.variable2));
        } else {
            // With one reference set, that reference's label is used, with variable1 preferred
            // over variable2.
            wanted.push_back(reference_label(definition, part.variable1 != 0 ? part.variable1 : part.variable2));
        }
    }
    // Extra parts are dropped and missing ones are padded with empty labels, so the list lines up
    // with names.
    wanted.resize(names.size());
    return unique_labels(names, std::move(wanted));
}

std::vector<std::string> unique_labels(const std::vector<std::string>& names, std::vector<std::string> wanted) {
    const std::size_t n = names.size();
    // The list is padded again here, so a shorter wanted list also works when the function is
    // called directly; each empty entry then takes its column's name.
    wanted.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        if (wanted[i].empty()) wanted[i] = names[i];
    // A label that meets another label, another column's name or a fixed
    // column goes back to the name; repeated until none meets another, since
    // a name put back may meet a label in turn.
    for (bool changed = true; changed;) {
        changed = false;
        // Both labels of a pair that meet go back, so each pass looks at the
        // labels as they were when it began.
        const std::vector<std::string> before = wanted;
        for (std::size_t i = 0; i < n; ++i) {
            // A label already equal to its own name is never changed by this loop.
            if (before[i] == names[i]) continue;
            const std::string key = lower_ascii(before[i]);
            // Its own name in other letters ("Date" for "date") is no clash.
            bool clash = key != lower_ascii(names[i]) &&
                         std::any_of(fixed_column_names().begin(), fixed_column_names().end(),
                                     [&](const std::string& f) { return f == key; });
            // Example: two columns that both want "Amount" each see the other's label and both go
            // back to their names in the same pass. A label equal, ignoring case, to another
            // column's name goes back too.
            for (std::size_t j = 0; j < n && !clash; ++j)
                clash = j != i && (lower_ascii(before[j]) == key || lower_ascii(names[j]) == key);
            if (clash) {
                wanted[i] = names[i];
                changed = true;
            }
        }
    }
    // Cut what a database cannot take, keeping every label its own.
    for (std::size_t i = 0; i < n; ++i) {
        // Cutting runs after the clash loop, so it sees the final labels. Labels already cut at
        // lower indexes are in wanted and are checked against.
        if (wanted[i].size() <= kLabelBytes) continue;
        const std::string whole = wanted[i];
        // utf8_cut keeps at most kLabelBytes bytes without splitting a character. Each retry cuts
        // again from the whole label, not from the previous attempt.
        std::string cut = std::string(utf8_cut(whole, kLabelBytes));
        for (int k = 2;; ++k) {
            const std::string key = lower_ascii(cut);
            const bool taken = std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
                // The label's own slot is skipped by address, so only other labels count; every
                // name counts, its own included.
                return &w != &wanted[i] && lower_ascii(w) == key;
            }) || std::any_of(names.begin(), names.end(), [&](const std::string& w) { return lower_ascii(w) == key; });
            if (!taken) break;
            const std::string suffix = " (" + std::to_string(k) + ")";
            // Example: with kLabelBytes 63, " (2)" takes 4 bytes, so the label becomes its first
            // 59 bytes plus " (2)", exactly 63 bytes; k climbs until the result is free.
            cut = std::string(utf8_cut(whole, kLabelBytes - suffix.size())) + suffix;
        }
        wanted[i] = cut;
    }
    return wanted;
}

} // namespace formwick
