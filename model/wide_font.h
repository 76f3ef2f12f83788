// How a custom font body tells that it is an extended (wide) one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace formwick {

// True for a font body that starts 0xFE 0xFE: an extended (wide) font, whose
// presence bitmap of code points comes before its glyph sizes.
inline bool is_wide_font(const std::uint8_t* body, std::size_t size) {
    return body != nullptr && size >= 2 && body[0] == 0xFE && body[1] == 0xFE;
}

} // namespace formwick
