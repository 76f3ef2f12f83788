// Whether bytes are well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate half and nothing above U+10FFFF. The one
// check of the collected data's outputs; other readers may use it too.
#pragma once

#include <string_view>

namespace formwick {

bool is_valid_utf8(std::string_view bytes);

} // namespace formwick
