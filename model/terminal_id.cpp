/*
 * Cuts the text to 6, pads it on the left with spaces, then turns every space into '0', inner ones
 * included: "1 2" gives "000102".
 */
#include "model/terminal_id.h"

#include <algorithm>

namespace formwick {

std::u16string format_terminal_id(std::u16string_view text) {
    std::u16string id(text.substr(0, kTerminalIdLength));
    id.insert(0, kTerminalIdLength - id.size(), u' ');
    std::replace(id.begin(), id.end(), u' ', u'0');
    return id;
}

} // namespace formwick
