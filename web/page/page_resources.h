// The page's own files, compiled in: the template "page.html", its
// "page.css" and "page.js", and the faces "<model>_face.png",
// "<model>_pressed.png", "<model>_mask.png" (model "r58" or "ktm3300").
#pragma once

#include <string_view>

namespace formwick::web {

// The bytes of the named file, empty when there is none.
std::string_view page_resource(std::string_view name);

} // namespace formwick::web
