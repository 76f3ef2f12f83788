// Places read back from their words: every form of place the checks write.
#include "checks/json_places.h"
#include "checks/places.h"

#include <gtest/gtest.h>

using namespace formwick;

TEST(ParsePlace, ReadsEveryPlaceTheChecksWrite) {
    struct Case {
        std::string place;
        PlaceRef::Area area;
        int index, item;
        const char* part;
    };
    // "Main menu" parses to the same part as "Start-up, program starts from".
    const Case cases[] = {
        {place::form(1), PlaceRef::Form, 1, -1, ""},
        {place::form_line(7, 9), PlaceRef::Form, 7, 9, "line"},
        {place::form(0) + ", CLR", PlaceRef::Form, 0, -1, "CLR"},
        {place::form(2) + ", next", PlaceRef::Form, 2, -1, "next"},
        {place::menu_item(2, 3), PlaceRef::Menu, 2, 3, "item"},
        {place::menu(4) + ", header", PlaceRef::Menu, 4, -1, "header"},
        {place::lookup_field(0, 9), PlaceRef::Lookup, 0, 9, "field"},
        {place::lookup(1) + " file, line 12", PlaceRef::Lookup, 1, 11, "file"},
        {place::data(2), PlaceRef::Data, 2, -1, ""},
        {place::data_field(1, 4), PlaceRef::Data, 1, 4, "field"},
        {place::splash_line(9), PlaceRef::Startup, -1, 9, "splash line"},
        {place::constant(1), PlaceRef::Startup, -1, 1, "Const"},
        {"Start-up", PlaceRef::Startup, -1, -1, ""},
        {"Start-up, program starts from", PlaceRef::Startup, -1, -1, "program starts from"},
        {"Main menu", PlaceRef::Startup, -1, -1, "program starts from"},
        {"Language, message 25", PlaceRef::Language, -1, 24, "message"},
        {"Language, string 5", PlaceRef::Language, -1, 4, "string"},
        {"Barcode", PlaceRef::None, -1, -1, ""},
        {"Form x", PlaceRef::None, -1, -1, ""},
        {"Form 0", PlaceRef::None, -1, -1, ""},
    };
    for (const Case& c : cases) {
        // Names the place in any failure, since one loop runs every case.
        SCOPED_TRACE(c.place);
        const PlaceRef ref = parse_place(c.place);
        EXPECT_EQ(ref.area, c.area);
        EXPECT_EQ(ref.index, c.index);
        EXPECT_EQ(ref.item, c.item);
        EXPECT_EQ(ref.part, c.part);
    }
}

// A place of the JSON format in the editor's words: the page, the form,
// menu or file, the line, item or field, and the control's label.
TEST(JsonPlaces, NameThePlaceAsTheEditorShowsIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"startup.startTarget", "Startup page, Program starts from"},
        {"startup.splashLines[3]", "Startup page, Splash screen line 4"},
        {"forms[1].lines[2].minimum", "Form page, Form 2, line 3, Min"},
        {"forms[0].lines[9].more.prefix", "Form page, Form 1, line 10, More, prefix"},
        {"forms[7].nextTarget", "Form page, Form 8, Next"},
        {"menus[2].items[0].name", "Menu page, Menu 3, item 1, Name"},
        {"dataFiles[0].fields[4].fieldSize", "Data page, Data 1, field 5, Field size"},
        {"lookups[1].fileName", "Lookup page, Lookup 2, Filename"},
        {"language.messageTexts[24]", "Language page, message 25"},
        {"eanUpcCode39.eanUpcOptions", "EAN / UPC and Code 39 page, ean upc options"},
        {"forms", "Form page"},
        {"format", ""},
        {"startup[2]", ""},
        {"forms[x].name", ""},
        {"", ""},
    };
    // Only the resulting text is compared; an empty result means the path names nothing the editor
    // shows.
    for (const auto& [path, place] : cases) EXPECT_EQ(editor_place_of_json_path(path), place) << path;
}

TEST(JsonPlaces, PutAReadersMessageInTheEditorsWords) {
    // A leading JSON path before the colon is replaced by the editor's place, and the path is kept
    // in brackets at the end.
    EXPECT_EQ(in_editor_words("startup.startTarget: \"Menu 9\" is not a start"),
              "Startup page, Program starts from: \"Menu 9\" is not a start (in the file: startup.startTarget)");
    // Messages without a place of the editor stay as they are.
    for (const char* kept : {"version: missing", "Not valid JSON: parse error at line 3", "/tmp/a.json: no such file", "plain"})
        EXPECT_EQ(in_editor_words(kept), kept);
}
