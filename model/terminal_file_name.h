// A name the terminal takes, offered for a PC file whose own name it
// cannot take (see file_name_allowed()).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace formwick {

// Made from `name` (the last part of a PC file's name): the letters,
// digits, "-" and "_" of the part before the last dot, cut to 8 ("FILE"
// when none are left), a dot and the first 3 letters or digits of the
// extension ("Stock count 2026.csv" gives "Stockcou.csv"). When `taken`
// says the name is in use, the stem is cut to 6 and ends in "~1", "~2" ...
// "~9".
std::u16string terminal_file_name(std::u16string_view name,
                                  const std::function<bool(std::u16string_view)>& taken = {});

} // namespace formwick
