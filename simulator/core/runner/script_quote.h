// Writing a text in quotes the way key scripts read it back: \" \\ \r \n
// \t, and \xHH for every other byte below 32 or from 127 up.
#pragma once

#include <string>
#include <string_view>

namespace formwick {

std::string quote_script_text(std::string_view text);

} // namespace formwick
