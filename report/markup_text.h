// Text from records and definitions placed in HTML or SVG only ever as text:
// the characters that start markup become character references, control
// characters (a GS1 barcode's group separator) become their visible
// pictures ("␝"), which XML could not hold, and bytes that are no UTF-8
// become "�".
#pragma once

#include <string>
#include <string_view>

namespace formwick {

void append_markup_text(std::string& out, std::string_view text);
std::string markup_text(std::string_view text);

} // namespace formwick
