// Lines that do not fit a layout are refused with a reason; separated
// lines are cut as the terminal cuts them.
#include "collect/record_decoder.h"

#include <gtest/gtest.h>

using namespace formwick;

namespace {

// Two text fields of 4, the date Y/M/D and the time H:M:S.
CParamData two_fields(bool fixed) {
    CParamData data;
    data.fixedSize = fixed;
    data.useDelimiter = 1;
    data.fieldCount = 2;
    data.fields[0] = CDataRecord{1, 0, 1, 4, 0};
    data.fields[1] = CDataRecord{2, 3, 1, 4, 0};
    data.addDate = data.addTime = 1;
    return data;
}

} // namespace

TEST(RecordDecoder, ColumnsAreNamedAfterTheStoredReferences) {
    CParamData data = two_fields(true);
    data.fieldCount = 4;
    data.fields[2] = CDataRecord{1, 0, 1, 2, 0};
    data.fields[3] = CDataRecord{0, 0, 1, 1, 0};
    const std::vector<std::string> expected = {"Var 1", "Var 2+Var 3", "Var 1 (2)", "Nil", "date", "time"};
    EXPECT_EQ(RecordDecoder(data).columns(), expected);
}

TEST(RecordDecoder, LinesThatDoNotFitAreRefused) {
    struct Case {
        bool fixed;
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {true, "AB  ,CD  ,2026/12/13,14:05:0\r\n", "too short"},
        {true, "AB  ,CD  ,2026/12/13,14:05:099\r\n", "too long"},
        {true, "AB  ,CD  ,2026/13/13,14:05:09\r\n", "no date"},
        {true, "AB  ,CD  ,2026/02/29,14:05:09\r\n", "no date"},
        {true, "AB  ,CD  ,2026-12-13,14:05:09\r\n", "no date"},
        {true, "AB  ,CD  ,2026/12/13,24:05:09\r\n", "no time"},
        {false, "1,2,3,2026/12/13,14:05:09\r\n", "5 fields where the record has 4"},
        {false, "AB,2026/12/13,14:05:09\r\n", "3 fields"},
        {false, "AB,CD,2026/12/1x,14:05:09\r\n", "no date"},
    };
    for (const Case& c : cases) {
        const RecordDecoder decoder(two_fields(c.fixed));
        std::vector<std::string> values;
        std::string why;
        EXPECT_FALSE(decoder.decode(c.line, values, why)) << c.line;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.line << ": " << why;
    }
}

TEST(RecordDecoder, SeparatedLinesAreCutAsTheTerminalCutsThem) {
    const RecordDecoder decoder(two_fields(false));
    std::vector<std::string> values;
    std::string why;
    // A quoted piece keeps its separators; quotes are never part of a value.
    ASSERT_TRUE(decoder.decode("\"A,B\",C\"D,2028/02/29,00:00:00\r\n", values, why)) << why;
    const std::vector<std::string> expected = {"A,B", "CD", "2028-02-29", "00:00:00"};
    EXPECT_EQ(values, expected);
    // Empty fields keep their places.
    ASSERT_TRUE(decoder.decode(",,2026/12/13,14:05:09", values, why)) << why;
    EXPECT_EQ(values[0], "");
    EXPECT_EQ(values[2], "2026-12-13");
}

TEST(RecordDecoder, TextIsUtf8WhateverTheTerminalStored) {
    const RecordDecoder decoder(two_fields(false));
    std::vector<std::string> values;
    std::string why;
    // Valid UTF-8 stays; a byte of the ANSI code page (Windows-1252) is converted.
    ASSERT_TRUE(decoder.decode("\xC3\xA9t\xC3\xA9,caf\xE9,2026/12/13,14:05:09", values, why)) << why;
    EXPECT_EQ(values[0], "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(values[1], "caf\xC3\xA9");
}

TEST(RecordDecoder, NumbersLoseTheirPaddingAndTextKeepsEveryZero) {
    CParamData data;
    data.fixedSize = 0;
    data.useDelimiter = 1;
    data.fieldCount = 5;
    data.fields[0] = CDataRecord{1, 0, 0, 5, 3}; // number, right aligned filled with 0
    data.fields[1] = CDataRecord{2, 0, 0, 5, 1}; // number, right aligned filled with space
    data.fields[2] = CDataRecord{3, 0, 0, 5, 2}; // number, left aligned padded with 0: stays text
    data.fields[3] = CDataRecord{4, 0, 1, 5, 3}; // text (a barcode), filled with 0
    data.fields[4] = CDataRecord{5, 0, 0, 5, 4}; // number, variable size
    const RecordDecoder decoder(data);
    std::vector<ColumnKind> kinds;
    for (const TableColumn& c : decoder.table_columns()) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<ColumnKind>{ColumnKind::number, ColumnKind::number, ColumnKind::text,
                                              ColumnKind::text, ColumnKind::number}));
    struct Case {
        const char* line;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"00018,   18,18000,00018,007", {"18", "18", "18000", "00018", "7"}},
        {"-0018,  -18,-1800,00000,0.50", {"-18", "-18", "-1800", "00000", "0.50"}},
        {"00000,     ,00000,     ,", {"0", "", "00000", "", ""}},
        {"0012A, 1 2 ,12,0,1e5", {"0012A", "1 2", "12", "0", "1e5"}}, // no numbers: kept as stored
    };
    for (const Case& c : cases) {
        std::vector<std::string> values;
        std::string why;
        ASSERT_TRUE(decoder.decode(c.line, values, why)) << c.line << ": " << why;
        EXPECT_EQ(values, c.values) << c.line;
    }
}
