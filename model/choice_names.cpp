/*
 * Holds the name tables for coded choices and turns codes into names and names back into codes.
 * Each table keeps its names indexed from its first code, an optional matching list of page
 * wording, and a spelling rule that code() follows. The tables under names are built once, on the
 * first call of their accessor, so every caller shares one instance and the returned reference
 * stays valid until the program ends.
 */
#include "model/choice_names.h"

#include "model/field_refs.h"
#include "model/form.h"

#include <cassert>
#include <cctype>

namespace formwick {

ChoiceNames::ChoiceNames(std::string_view what, int first, std::vector<std::string> names,
                         std::vector<std::string> shown, Spelling spelling)
    : what_(what), first_(first), names_(std::move(names)), shown_(std::move(shown)), spelling_(spelling) {
    // Page wording is found by the same index as the names, so both lists must be the same length;
    // an empty list means the names are used as the wording.
    assert(shown_.empty() || shown_.size() == names_.size());
}

std::string_view ChoiceNames::name(int code) const {
    // The range check keeps the subtraction a valid index: for brightness (first 1, three names),
    // codes 0 and 4 give an empty view, and code 2 gives "Medium".
    if (code < first_ || code > last()) return {};
    return names_[static_cast<std::size_t>(code - first_)];
}

std::string ChoiceNames::label(int code) const {
    std::string_view n = name(code);
    // A code without a name, such as field reference 61, prints as "code 61", which is not one of
    // the names and so is not read back by code().
    return n.empty() ? "code " + std::to_string(code) : std::string(n);
}

std::optional<int> ChoiceNames::code(std::string_view name) const {
    // An empty name is refused at once, so the blank entries of unassigned codes are never found.
    // In exact spelling the first equal name wins, and its code is first_ plus its index.
    if (name.empty()) return std::nullopt;
    if (spelling_ == Spelling::exact) {
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return first_ + static_cast<int>(i);
        return std::nullopt;
    }
    // Loose spelling drops every space and upper-cases letters before comparing, so "look1-2" and
    // "Look 1-2" both become "LOOK1-2"; other blanks, such as tabs, are kept.
    const auto squeezed = [](std::string_view s) {
        std::string out;
        for (char c : s)
            if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string wanted = squeezed(name);
    // A name made only of spaces squeezes to nothing and is refused, like an empty one.
    if (wanted.empty()) return std::nullopt;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (!names_[i].empty() && squeezed(names_[i]) == wanted) return first_ + static_cast<int>(i);
    return std::nullopt;
}

std::string ChoiceNames::listed() const {
    std::string out;
    for (const std::string& n : names_) {
        // Unnamed codes are left out, so the message offers only names that code() can accept.
        if (n.empty()) continue;
        if (!out.empty()) out += ", ";
        out += "\"" + (n == "\t" ? std::string("\\t") : n) + "\"";
    }
    return out;
}

namespace names {

namespace {

std::vector<std::string> numbered(const char* stem, int from, int to) {
    std::vector<std::string> out;
    // Both ends are included: ("Form ", 1, 8) gives "Form 1" to "Form 8", and a `from` greater
    // than `to` gives an empty list.
    for (int n = from; n <= to; ++n) out.push_back(stem + std::to_string(n));
    return out;
}

template <std::size_t N> std::vector<std::string> listed(const char* const (&names)[N]) { return {names, names + N}; }

} // namespace

const ChoiceNames& line_type() {
    static const ChoiceNames t("line type", 0, listed(kFormLineTypeNames));
    return t;
}

const ChoiceNames& target() {
    // The order of the pushes fixes the codes: 0 is the main menu, 1..8 are forms 1..8, and 9..16
    // are menus 1..8.
    static const ChoiceNames t("screen target", 0, [] {
        std::vector<std::string> v{"Main menu"};
        for (auto& n : numbered("Form ", 1, 8)) v.push_back(n);
        for (auto& n : numbered("Menu ", 1, 8)) v.push_back(n);
        return v;
    }());
    return t;
}

const ChoiceNames& start_target() {
    // The names have a blank and the page wording does not: code 1 reads "Menu 1" but is shown as
    // "Menu1".
    static const ChoiceNames t("start", 0, {"Form 1", "Menu 1"}, {"Form1", "Menu1"});
    return t;
}

const ChoiceNames& field_ref() {
    static const ChoiceNames t("field reference", 0, [] {
        std::vector<std::string> v;
        // Built from the field reference names of codes 0..93, so unassigned codes get empty
        // entries, and each name maps back to the code that decode_field_ref takes apart.
        for (int code = 0; code < kFieldRefCount; ++code) v.emplace_back(field_ref_name_ascii(code));
        return v;
    }(), {}, ChoiceNames::Spelling::loose);
    return t;
}

const ChoiceNames& font() {
    static const ChoiceNames t("font", 0, {"Large", "Medium", "Custom"});
    return t;
}

const ChoiceNames& data_file() {
    static const ChoiceNames t("data file", 0, numbered("Data ", 1, 3));
    return t;
}

const ChoiceNames& lookup_source() {
    static const ChoiceNames t("lookup source", 0,
                               {"Nil", "Lookup 1", "Lookup 2", "Lookup 3", "Data 1", "Data 2", "Data 3"});
    return t;
}

const ChoiceNames& alignment() {
    static const ChoiceNames t("alignment", 0, listed(kAlignmentNames));
    return t;
}

const ChoiceNames& field_alignment() {
    // Uses the same description and names as alignment(), so both read and write the same words;
    // only the editor's wording is shorter.
    static const ChoiceNames t("alignment", 0, listed(kAlignmentNames),
                               {"Left al. padded with space", "Right al. filled with space", "Left al. padded with 0",
                                "Right al. filled with 0", "Variable size"});
    return t;
}

const ChoiceNames& input_source() {
    static const ChoiceNames t("input source", 0, {"Reader", "Keypad", "Both"});
    return t;
}

const ChoiceNames& initial_kind() {
    static const ChoiceNames t("initial value kind", 0, {"None", "Value/Text", "Variable"});
    return t;
}

const ChoiceNames& decimal_places() {
    static const ChoiceNames t("decimal places", 0, {"1 decimal place", "2 decimal places"}, {"1", "2"});
    return t;
}

const ChoiceNames& file_type() {
    static const ChoiceNames t("file type", 0, {"Fixed", "CSV"});
    return t;
}

const ChoiceNames& delimiter() {
    // The fourth name is a real tab character; the page shows "<TAB>", and listed() prints it as
    // \t.
    static const ChoiceNames t("delimiter", 0, {",", ";", "|", "\t"}, {",", ";", "|", "<TAB>"});
    return t;
}

const ChoiceNames& bad_format_action() {
    static const ChoiceNames t("action", 0,
                               {"Show error & Goto main menu", "Show error & delete lookup", "Continue"});
    return t;
}

const ChoiceNames& no_match_action() {
    static const ChoiceNames t("action", 0, {"Continue", "Show warning", "Goto", "Warning & Goto"});
    return t;
}

const ChoiceNames& missing_action() {
    static const ChoiceNames t("action", 0, {"Show error & Goto main menu", "Show error & continue", "Goto main"});
    return t;
}

const ChoiceNames& field_index() {
    static const ChoiceNames t("key field", 0, numbered("Field ", 1, 10));
    return t;
}

const ChoiceNames& storage_mode() {
    static const ChoiceNames t("storage mode", 0, {"Append new data", "Update record (sorted)"});
    return t;
}

const ChoiceNames& year_digits() {
    static const ChoiceNames t("year digits", 0, {"4 digits (YYYY)", "2 digits (YY)"});
    return t;
}

const ChoiceNames& date_order() {
    static const ChoiceNames t("date order", 0, {"Year/Month/Day", "Month/Day/Year", "Day/Month/Year"});
    return t;
}

const ChoiceNames& brightness() {
    // Brightness has no code 0: its codes start at 1.
    static const ChoiceNames t("brightness", 1, {"Low", "Medium", "High"});
    return t;
}

const ChoiceNames& backlight_time() {
    static const ChoiceNames t("backlight time", 0,
                               {"Off", "10 seconds", "20 seconds", "30 seconds", "40 seconds", "50 seconds", "60 seconds"},
                               {"Off", "10 sec.", "20 sec.", "30 sec.", "40 sec.", "50 sec.", "60 sec."});
    return t;
}

const ChoiceNames& delete_data() {
    static const ChoiceNames t("delete data", 0, {"No", "Manual Input", "Auto Input", "Communication"});
    return t;
}

const ChoiceNames& date_format() {
    static const ChoiceNames t("date format", 0, {"YY/MM/DD", "DD/MM/YY"});
    return t;
}

const ChoiceNames& protocol() {
    static const ChoiceNames t("protocol", 0, {"Xaplink", "Ryvo"});
    return t;
}

const ChoiceNames& read_mode() {
    static const ChoiceNames t("read mode", 0, {"Single", "Multiple", "Trigger"});
    return t;
}

const ChoiceNames& read_timeout() {
    static const ChoiceNames t("read time-out", 0, {"2 seconds", "4 seconds", "6 seconds", "8 seconds", "10 seconds"},
                               {"2 Sec.", "4 Sec.", "6 Sec.", "8 Sec.", "10 Sec"});
    return t;
}

} // namespace names

} // namespace formwick
