// Well-formed UTF-8 passes; every kind of malformed sequence is caught,
// wherever it sits in a run of ASCII.
#include "base/utf8_check.h"

#include <gtest/gtest.h>

#include <string>

using formwick::is_valid_utf8;

TEST(Utf8Check, TellsWellFormedFromMalformed) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ascii, longer than eight bytes", true},
        {std::string("nul\0and gs\x1d", 11), true},
        {"K\xC3\xA4se \xE2\x82\xAC \xF0\x9F\x93\xA6", true},  // Käse € 📦
        {"\xEF\xBF\xBF", true},                                   // U+FFFF is well-formed
        {"K\xE4se", false},                                       // Windows-1252
        {"abcdefgh\x80", false},                                  // a stray continuation after a word
        {"\xC0\xAF", false},                                      // overlong /
        {"\xE0\x80\xAF", false},                                  // overlong, three bytes
        {"\xED\xA0\x80", false},                                  // a surrogate half
        {"\xF4\x90\x80\x80", false},                              // above U+10FFFF
        {"\xE2\x82", false},                                      // cut short
        {"\xE2\x28\xA1", false},                                  // a bad continuation
    };
    for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
}
