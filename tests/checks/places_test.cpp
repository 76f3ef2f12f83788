// Places read back from their words: every form of place the checks write.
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
        SCOPED_TRACE(c.place);
        const PlaceRef ref = parse_place(c.place);
        EXPECT_EQ(ref.area, c.area);
        EXPECT_EQ(ref.index, c.index);
        EXPECT_EQ(ref.item, c.item);
        EXPECT_EQ(ref.part, c.part);
    }
}
