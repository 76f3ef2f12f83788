// The UTF-8 encoder of the project (text_codec.cpp holds it).
#pragma once

#include <string>

namespace formwick {

// Appends one code point as UTF-8 (1 to 4 bytes).
void append_utf8(std::string& out, char32_t code_point);

} // namespace formwick
