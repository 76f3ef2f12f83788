// The terminal id as the start-up record keeps it.
#pragma once

#include <string>
#include <string_view>

namespace formwick {

inline constexpr std::size_t kTerminalIdLength = 6;

// Right-aligned in 6 characters (longer text cut to its first 6), every
// space a 0: "12" -> "000012".
std::u16string format_terminal_id(std::u16string_view text);

} // namespace formwick
