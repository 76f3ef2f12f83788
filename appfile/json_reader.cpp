/*
 * Implements the checking half of JsonIn: each value is taken from the current object by key,
 * converted and range-checked, and any fault calls refuse with the value's path. find records each
 * key asked for, and in_object refuses the keys never asked for once its reading callback returns,
 * saving and restoring the current object and seen list around nested objects. Texts are checked
 * as UTF-8 or, for code-page fields, by a round trip through the current ANSI code page. Pictures,
 * the custom font, coded choices and language records have their own readers, and the defaulting
 * helpers fill fields that depend on other keys once those are read.
 */
#include "appfile/json_reader.h"

#include "appfile/base64.h"
#include "appfile/hex_digits.h"
#include "model/record_layout.h"
#include "appfile/image_map.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace formwick {

namespace {

std::string quoted_utf16(std::u16string_view text) { return "\"" + utf16_to_utf8(text) + "\""; }

// The characters of a text one by one, a surrogate pair counting as one.
std::u16string_view char_at(std::u16string_view text, std::size_t i) {
    // Only a high surrogate with a following unit takes two units, so an error names a whole
    // character outside the basic plane rather than half of it.
    bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size();
    return text.substr(i, pair ? 2 : 1);
}

std::string article(std::string_view noun) {
    // The article follows the noun's first letter, lower-case vowels only.
    return !noun.empty() && std::strchr("aeiou", noun[0]) ? "an " : "a ";
}

} // namespace

const JsonIn::Json* JsonIn::find(std::string_view key) {
    // The key is recorded even when absent, so check_known_keys treats every key a reader asked
    // for as known.
    seen_.emplace_back(key);
    auto it = cur_->find(std::string(key));
    return it == cur_->end() ? nullptr : &*it;
}

void JsonIn::check_known_keys() const {
    // nlohmann::json keeps object keys sorted, so when several keys are unknown the alphabetically
    // first is the one refused.
    for (const auto& item : cur_->items())
        if (std::find(seen_.begin(), seen_.end(), item.key()) == seen_.end()) refuse(at(item.key()), "unknown key");
}

std::string JsonIn::expected(const char* what, const Json& j) {
    // Indexed in nlohmann's value_t order; the three number kinds share one wording, so 1.5 read
    // as an integer gives "expected an integer, found a number".
    static const char* const found[] = {"null", "an object", "an array", "a string", "a boolean",
                                        "a number", "a number", "a number", "binary data", "nothing"};
    return std::string("expected ") + what + ", found " + found[static_cast<int>(j.type())];
}

long long JsonIn::integer_value(const std::string& where, const Json& j, ValueRange r) const {
    if (!j.is_number_integer()) refuse(where, expected("an integer", j));
    // An unsigned value above LLONG_MAX would not fit get<long long>, so it is refused here with
    // its own digits, e.g. 18446744073709551615 is reported above the range's top.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
        refuse(where, j.dump() + " is above " + std::to_string(r.hi));
    long long v = j.get<long long>();
    if (v < r.lo) refuse(where, std::to_string(v) + " is below " + std::to_string(r.lo));
    if (v > r.hi) refuse(where, std::to_string(v) + " is above " + std::to_string(r.hi));
    return v;
}

std::uint8_t JsonIn::flag_value(const std::string& where, const Json& j) const {
    if (!j.is_boolean()) refuse(where, expected("true or false", j));
    return j.get<bool>() ? 1 : 0;
}

std::string JsonIn::utf8_value(const std::string& where, const Json& j, std::size_t most) const {
    if (!j.is_string()) refuse(where, expected("a text", j));
    const std::string& s = j.get_ref<const std::string&>();
    // Texts are stored NUL-terminated, so an embedded NUL would cut them short.
    if (s.find('\0') != std::string::npos) refuse(where, "a text cannot hold a NUL character");
    // The limit counts UTF-8 bytes, not characters: with most 3, "é" takes 2 bytes and fits, "éé"
    // takes 4 and is refused.
    if (s.size() > most)
        refuse(where, "the text is " + std::to_string(s.size()) + " bytes long, at most " + std::to_string(most) + " fit");
    return s;
}

std::string JsonIn::ansi_value(const std::string& where, const Json& j, std::size_t most) const {
    // The text must come back unchanged from UTF-16 through the code page and back; the first unit
    // that differs names the character that cannot be written, and only then is the length checked
    // in code-page bytes.
    std::string utf8 = utf8_value(where, j, SIZE_MAX);
    std::u16string wide = utf8_to_utf16(utf8);
    const AnsiCodePage& page = AnsiCodePage::current();
    std::string ansi = page.from_utf16(wide);
    std::u16string back = page.to_utf16(ansi);
    if (back != wide) {
        std::size_t i = std::mismatch(wide.begin(), wide.end(), back.begin(), back.end()).first - wide.begin();
        refuse(where, quoted_utf16(char_at(wide, i)) + " cannot be written in the code page " + page.name());
    }
    if (ansi.size() > most)
        refuse(where, "the text is " + std::to_string(ansi.size()) + " characters long, at most " +
                          std::to_string(most) + " fit");
    return ansi;
}

// File names stay plain 8.3-style names inside the terminal's RAM disk: no
// folders, drives or "..", no control characters, at most 12 characters.
void JsonIn::file_name(std::string_view key, FileName& name) {
    const Json* j = find(key);
    if (!j) return;
    std::string where = at(key);
    std::u16string wide = utf8_to_utf16(utf8_value(where, *j, SIZE_MAX));
    // A name is refused when empty, when it holds "..", or when it has a control character, slash,
    // backslash or colon anywhere.
    bool plain = !wide.empty() && wide.find(u"..") == std::u16string::npos &&
                 std::none_of(wide.begin(), wide.end(),
                              [](char16_t c) { return c < 0x20 || c == '/' || c == '\\' || c == ':'; });
    if (!plain) refuse(where, quoted_utf16(wide) + " is not a plain file name");
    // The length counts UTF-16 units against the array size less its terminator.
    if (wide.size() > name.size() - 1)
        refuse(where, quoted_utf16(wide) + " is longer than " + std::to_string(name.size() - 1) + " characters");
    // Called for the code-page check only; its result is dropped and the name is stored from the
    // wide text.
    ansi_value(where, *j, SIZE_MAX); // the image keeps names in the code page
    set_wide(name, wide);
}

// null, or {"width", "height", "rows": one hex string per row}.
void JsonIn::picture_value(const std::string& where, const Json& j, std::uint8_t* p, std::size_t size) {
    // The whole buffer is zeroed first, so null clears the picture and a small picture leaves
    // zeros after its rows.
    std::fill(p, p + size, 0);
    if (j.is_null()) return;
    in_object(where, j, [&] {
        int width = 0, height = 0;
        integer("width", width, ValueRange{1, 128});
        integer("height", height, ValueRange{1, 128});
        // Example: width 10, height 3 gives 2 bytes per row, 8 bytes with the two size bytes, and
        // each row must be 4 hex digits.
        std::size_t row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
        // Absent width or height keys leave 0, which the range check never sees, so absence is
        // caught here.
        if (!width || !height) refuse(path_, "a picture needs a width and a height");
        if (2 + row_bytes * height > size)
            refuse(path_, "a " + std::to_string(width) + " x " + std::to_string(height) + " picture does not fit in " +
                              std::to_string(size) + " bytes");
        const Json* rows = find("rows");
        if (!rows) refuse(at("rows"), "missing");
        if (!rows->is_array() || rows->size() != static_cast<std::size_t>(height))
            refuse(at("rows"), "expected " + std::to_string(height) + " rows");
        p[0] = static_cast<std::uint8_t>(width);
        p[1] = static_cast<std::uint8_t>(height);
        for (std::size_t r = 0; r < rows->size(); ++r) {
            const Json& row = (*rows)[r];
            std::string rw = index("rows", r);
            if (!row.is_string() || row.get_ref<const std::string&>().size() != 2 * row_bytes)
                refuse(rw, "expected a text of " + std::to_string(2 * row_bytes) + " hex digits");
            const std::string& s = row.get_ref<const std::string&>();
            for (std::size_t b = 0; b < row_bytes; ++b) {
                int hi = hex_digit_any_case(s[2 * b]), lo = hex_digit_any_case(s[2 * b + 1]);
                if (hi < 0 || lo < 0) refuse(rw, "\"" + s + "\" is not hexadecimal");
                p[2 + r * row_bytes + b] = static_cast<std::uint8_t>(hi * 16 + lo);
            }
        }
    });
}

void JsonIn::custom_font(CParamStartup& s) {
    // Cleared first, so an absent or null customFont leaves no custom font, and the sizes below
    // are compared with what clearCustomFont leaves.
    s.clearCustomFont();
    if (const Json* j = find("customFont"); j && !j->is_null()) {
        std::string where = at("customFont");
        if (!j->is_string()) refuse(where, expected("base64 text or null", *j));
        auto body = base64_decode(j->get_ref<const std::string&>());
        if (!body) refuse(where, "not valid base64");
        std::size_t n = body->size();
        // Bodies under 3 bytes are refused here; any refusal by setCustomFont is then reported as
        // an extended body shorter than its header.
        if (n < 3) refuse(where, "a font body needs at least 3 bytes, found " + std::to_string(n));
        if (!s.setCustomFont(std::move(*body)))
            refuse(where, "an extended font body (starting FE FE) needs at least " +
                              std::to_string(kExtendedFontHeaderSize) + " bytes, found " + std::to_string(n));
    }
    // The sizes follow from the body; when given they must agree with it.
    auto agrees = [&](const char* key, int derived) {
        // The given value defaults to the derived one, so an absent key always agrees; reading it
        // also marks the key known.
        int given = derived;
        integer(key, given, range::kAnyInt);
        if (given != derived)
            refuse(at(key), std::to_string(given) + " does not match the font body, which gives " + std::to_string(derived));
    };
    agrees("customFontLength", s.customFontLength);
    agrees("glyphWidth", s.glyphWidth);
    agrees("glyphHeight", s.glyphHeight);
}

// Version 1 holds the code; version 2 the name, or the code of a choice
// that has no name (an unassigned field reference).
int JsonIn::choice_value(const std::string& where, const Json& j, const ChoiceNames& names) const {
    // In version 2 an integer counts as a code only when no name exists for it; a named code
    // written as a number falls through and is refused as not a name.
    if (version_ == 1 || (j.is_number_integer() && names.name(static_cast<int>(integer_value(where, j, range::kAnyInt))).empty())) {
        long long code = integer_value(where, j, ValueRange{names.first(), names.last()});
        return static_cast<int>(code);
    }
    if (!j.is_string()) refuse(where, expected("a name", j) + "; one of " + names.listed());
    const std::string& name = j.get_ref<const std::string&>();
    std::optional<int> code = names.code(name);
    if (!code) refuse(where, "\"" + name + "\" is not " + article(names.what()) + std::string(names.what()) + "; one of " + names.listed());
    return *code;
}

void JsonIn::record_length_default(CParamData& d) {
    // Computed from d as it stands at this call, so it has to come after the keys the record
    // length adds up from.
    if (!cur_->contains("recordLength")) d.recordLength = data_record_length(d);
}

void JsonIn::language_kept(const CParamLanguage& l) const {
    auto check = [&](const char* key, const auto& texts, int kept, const char* what) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Empty slots are skipped; l.used is read as it stands, so for an absent key
            // language_used_default has to run first, and a non-empty text at or past the written
            // count, e.g. menu text kWrittenMenuTexts, is refused.
            if (texts[i][0] == '\0') continue;
            if (!l.used)
                refuse(index(key, i), "a translated text while \"used\" is false; an application file keeps "
                                      "translated texts only when they are used");
            if (i >= static_cast<std::size_t>(kept))
                refuse(index(key, i), "an application file keeps only the first " + std::to_string(kept) + " " + what);
        }
    };
    check("menuTexts", l.menuTexts, image::kWrittenMenuTexts, "menu texts");
    check("stringTexts", l.stringTexts, image::kWrittenStringTexts, "strings");
    check("messageTexts", l.messageTexts, image::kWrittenMessageTexts, "messages");
}

void JsonIn::language_used_default(CParamLanguage& l) {
    // An explicit "used" wins even when it contradicts the texts; otherwise any non-empty text in
    // the three lists marks the record used.
    if (cur_->contains("used")) return;
    auto any = [](const auto& texts) { return std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t[0] != '\0'; }); };
    l.used = any(l.menuTexts) || any(l.stringTexts) || any(l.messageTexts);
}

} // namespace formwick
