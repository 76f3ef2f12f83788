// Places of the JSON definition format in the words the editor shows them.
// A reader refuses a definition naming the place in the file
// ("forms[1].lines[2].minimum"); a user looks for it in the editor: the page,
// the form, menu or file, the line, item or field, and the control's label
// ("Form page, Form 2, line 3, Min").
#pragma once

#include <string>
#include <string_view>

namespace formwick {

// The editor's place of a JSON path; empty when the path names nothing the
// editor shows (such as "format").
std::string editor_place_of_json_path(std::string_view path);

// A reader's message "PATH: what" as "PLACE: what (in the file: PATH)";
// a message that does not start with a path the editor shows stays as it is.
std::string in_editor_words(std::string_view message);

} // namespace formwick
