// Whether bytes are well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate half and nothing above U+10FFFF. The one
// check of the collected data's outputs; other readers may use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace formwick {

bool is_valid_utf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence at `text[i]`, 0 when there
// is none (a stray, overlong or surrogate sequence, one above U+10FFFF, or
// one cut short).
std::size_t utf8_well_formed_length(std::string_view text, std::size_t i);

// The code point of the well-formed sequence of `length` bytes at `text[i]`.
std::uint32_t utf8_code_point(std::string_view text, std::size_t i, std::size_t length);

} // namespace formwick
