// Each format escapes what it must, writes numbers as numbers where it can
// and text as it was stored, keeps control characters and never lets out a
// byte that is not UTF-8.
#include "collect/table_writer.h"

#include <gtest/gtest.h>

using namespace formwick;

TEST(TableWriter, EachFormatEscapesWhatItMust) {
    const std::vector<std::string> columns = {"Var 1", "a\"b"};
    const std::vector<std::vector<std::string>> rows = {{"1;5", "say \"hi\""}, {"tab\there", "back\\slash\nnew"}};
    struct Case {
        TableOptions options;
        const char* text;
    };
    // The options are format, delimiter and a flag that puts leading bytes before the header. CSV
    // quotes a field containing the delimiter, a quote, a tab or a newline, and doubles any quote
    // inside it. So "1;5" is quoted only when ';' is the delimiter, and backslashes stay as they
    // are.
    const Case cases[] = {
        {{TableFormat::csv, ',', false},
         "Var 1,\"a\"\"b\"\r\n1;5,\"say \"\"hi\"\"\"\r\n\"tab\there\",\"back\\slash\nnew\"\r\n"},
        {{TableFormat::csv, ';', true},
         "\xEF\xBB\xBFVar 1;\"a\"\"b\"\r\n\"1;5\";\"say \"\"hi\"\"\"\r\n\"tab\there\";\"back\\slash\nnew\"\r\n"},
        {{TableFormat::tsv, ',', false}, "Var 1\ta\"b\n1;5\tsay \"hi\"\ntab\\there\tback\\\\slash\\nnew\n"},
        {{TableFormat::jsonl, ',', false},
         "{\"Var 1\":\"1;5\",\"a\\\"b\":\"say \\\"hi\\\"\"}\n{\"Var 1\":\"tab\\u0009here\",\"a\\\"b\":\"back\\\\slash\\u000anew\"}\n"},
    };
    for (const Case& c : cases) {
        TableWriter writer(c.options, columns);
        std::string out;
        writer.header(out);
        for (const auto& r : rows) writer.row(out, r);
        EXPECT_EQ(out, c.text);
    }
}

TEST(TableWriter, LabelsForPeopleNamesForScriptsNumbersAsNumbers) {
    using namespace std::string_literals;
    const std::vector<TableColumn> columns = {{"Var 1", "Barcode", ColumnKind::text},
                                              {"Var 2", "Quantity", ColumnKind::number},
                                              {"date", "Date", ColumnKind::date}};
    // A GS1 barcode with its group separator, a NUL, a number, none, and a
    // value that is no number; a Windows-1252 byte.
    const std::vector<std::vector<std::string>> rows = {
        {"(01)0401\x1d" "10AB", "18", "2026-12-13"}, {"0042\0x"s, "", ""}, {"caf\xE9", "12A", ""}};
    struct Case {
        TableOptions options;
        std::string text;
    };
    // The fourth option chooses labels over names for the CSV and TSV headers. JSONL keys stay the
    // column names even when it is set.
    const Case cases[] = {
        {{TableFormat::csv, ',', false, true},
         "Barcode,Quantity,Date\r\n\"(01)0401\x1d" "10AB\",18,2026-12-13\r\n\"0042\0x\",,\r\ncaf\xC3\xA9,12A,\r\n"s},
        {{TableFormat::csv, ',', false, false},
         "Var 1,Var 2,date\r\n\"(01)0401\x1d" "10AB\",18,2026-12-13\r\n\"0042\0x\",,\r\ncaf\xC3\xA9,12A,\r\n"s},
        {{TableFormat::tsv, ',', false, true},
         "Barcode\tQuantity\tDate\n(01)0401\x1d" "10AB\t18\t2026-12-13\n0042\\0x\t\t\ncaf\xC3\xA9\t12A\t\n"s},
        {{TableFormat::jsonl, ',', false, true},
         "{\"Var 1\":\"(01)0401\\u001d10AB\",\"Var 2\":18,\"date\":\"2026-12-13\"}\n"
         "{\"Var 1\":\"0042\\u0000x\",\"Var 2\":null,\"date\":\"\"}\n"
         "{\"Var 1\":\"caf\xC3\xA9\",\"Var 2\":\"12A\",\"date\":\"\"}\n"s},
    };
    for (const Case& c : cases) EXPECT_EQ(table_text(c.options, columns, rows), c.text);
}

TEST(TableWriter, OnlyPlainDecimalsAreJsonNumbers) {
    // Plain decimals only: an optional minus, no leading zero before other digits, digits on both
    // sides of a point, and no exponent, plus sign, comma or space. Length is not limited.
    for (const char* yes : {"0", "18", "-18", "0.50", "-0.5", "123456789012345678901234567890"})
        EXPECT_TRUE(json_number(yes)) << yes;
    for (const char* no : {"", "-", "018", "1.", ".5", "1e5", "+1", "1,5", "NaN", " 1"}) EXPECT_FALSE(json_number(no)) << no;
}
