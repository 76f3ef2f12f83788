// Writing a text in quotes the way key scripts read it back: \" \\ \r \n
// \t, and \xHH for every other byte below 32 and for 127. Bytes from 128
// up stay as they are, so UTF-8 text stays readable in a script and in a
// report; the reader takes every byte in quotes back as it is.
#pragma once

#include <string>
#include <string_view>

namespace formwick {

std::string quote_script_text(std::string_view text);

} // namespace formwick
