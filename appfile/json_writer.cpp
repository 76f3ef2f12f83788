/*
 * Out-of-line helpers of JsonOut: text checks and conversions, file names, pictures and the custom
 * font. Pictures are read in the packed form of a width byte, a height byte and then rows of
 * ceil(width / 8) bytes, and written as an object holding the two sizes and one hex string per
 * row.
 */
#include "appfile/json_writer.h"

#include "appfile/base64.h"
#include "appfile/hex_digits.h"
#include "base/utf8_check.h"

namespace formwick {

std::string JsonOut::checked_utf8(const std::string& where, std::string_view bytes) const {
    // The refusal names `where` as the place; text that passes is copied unchanged.
    if (!is_valid_utf8(bytes)) refuse(where, "the text is not valid UTF-8");
    return std::string(bytes);
}

std::string JsonOut::ansi_to_utf8(std::string_view bytes) {
    return utf16_to_utf8(AnsiCodePage::current().to_utf16(bytes));
}

// The file name is taken in its wide form and converted to UTF-8.
void JsonOut::file_name(std::string_view key, const FileName& name) { put(key, utf16_to_utf8(get_wide(name))); }

// A picture is null when absent, else its size and one hex string per row.
void JsonOut::picture_json(const std::string& where, const std::uint8_t* p, std::size_t size, Json& out) const {
    // A zero in either size byte means no picture, so such a slot writes null before any size
    // check.
    if (p[0] == 0 || p[1] == 0) {
        out = nullptr;
        return;
    }
    // E.g. width 10 needs 2 bytes per row, so a 10 x 3 picture needs 2 + 2 * 3 = 8 bytes.
    std::size_t row_bytes = (p[0] + 7) / 8;
    if (2 + row_bytes * p[1] > size)
        refuse(where, "a " + std::to_string(p[0]) + " x " + std::to_string(p[1]) + " picture does not fit in " +
                          std::to_string(size) + " bytes");
    out = Json::object();
    out["width"] = p[0];
    out["height"] = p[1];
    Json rows = Json::array();
    for (std::size_t r = 0; r < p[1]; ++r) {
        std::string row;
        for (std::size_t b = 0; b < row_bytes; ++b) {
            // Each byte becomes two hex digits, so a row string is 2 * row_bytes characters long.
            append_hex_byte(row, p[2 + r * row_bytes + b]);
        }
        rows.push_back(std::move(row));
    }
    out["rows"] = std::move(rows);
}

void JsonOut::custom_font(const CParamStartup& s) {
    if (s.hasCustomFont())
        put("customFont", base64_encode(s.customFont));
    else
        put("customFont", nullptr);
    // Without a custom font the length and both glyph sizes are written as 0, whatever the record
    // holds in those fields.
    put("customFontLength", s.hasCustomFont() ? s.customFontLength : 0);
    put("glyphWidth", s.hasCustomFont() ? s.glyphWidth : 0);
    put("glyphHeight", s.hasCustomFont() ? s.glyphHeight : 0);
}

} // namespace formwick
