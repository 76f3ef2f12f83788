// Places of a definition as the editors name them: "Form 2, line 1",
// "Menu 3, item 4", "Data 1, field 3", "Language, message 25". Numbers are
// 1-based as users count; the arguments are the model's 0-based indexes.
#pragma once

#include <string>
#include <string_view>

namespace formwick::place {

inline std::string form(int f) { return "Form " + std::to_string(f + 1); }
inline std::string form_line(int f, int l) { return form(f) + ", line " + std::to_string(l + 1); }
inline std::string menu(int m) { return "Menu " + std::to_string(m + 1); }
inline std::string menu_item(int m, int i) { return menu(m) + ", item " + std::to_string(i + 1); }
inline std::string lookup(int l) { return "Lookup " + std::to_string(l + 1); }
inline std::string lookup_field(int l, int i) { return lookup(l) + ", field " + std::to_string(i + 1); }
inline std::string data(int d) { return "Data " + std::to_string(d + 1); }
inline std::string data_field(int d, int i) { return data(d) + ", field " + std::to_string(i + 1); }
inline std::string splash_line(int i) { return "Start-up, splash line " + std::to_string(i + 1); }
inline std::string constant(int i) { return "Start-up, Const " + std::to_string(i + 1); }

} // namespace formwick::place

namespace formwick {

// A place read back from its words, so a window can show what a finding
// names. Indexes are 0-based; -1 where the place names none.
struct PlaceRef {
    enum Area { None, Startup, Form, Menu, Lookup, Data, Language };
    Area area = None;
    int index = -1; // form, menu, lookup or data file
    int item = -1;  // line, item, field, splash line, constant or text
    // What within the place: "line", "item", "field", "CLR", "next",
    // "header", "splash line", "Const", "program starts from", "file",
    // "menu", "string", "message"; empty for the whole place.
    std::string part;
};

// Reads every place the checks write ("Form 2, line 1", "Menu 3, CLR",
// "Start-up, Const 2", "Language, message 25", "Lookup 1 file, line 7",
// "Main menu"); anything else gives area None.
PlaceRef parse_place(std::string_view place);

} // namespace formwick
