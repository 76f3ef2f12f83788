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
    const Case cases[] = {
        {{TableFormat::csv, ',', false},
         "Var 1,\"a\"\"b\"\r\n1;5,\"say \"\"hi\"\"\"\r\ntab\there,\"back\\slash\nnew\"\r\n"},
        {{TableFormat::csv, ';', true},
         "\xEF\xBB\xBFVar 1;\"a\"\"b\"\r\n\"1;5\";\"say \"\"hi\"\"\"\r\ntab\there;\"back\\slash\nnew\"\r\n"},
        {{TableFormat::tsv, ',', false}, "Var 1\ta\"b\n1;5\tsay \"hi\"\ntab\\there\tback\\\\slash\\nnew\n"},
        {{TableFormat::jsonl, ',', false},
         "{\"Var 1\":\"1;5\",\"a\\\"b\":\"say \\\"hi\\\"\"}\n{\"Var 1\":\"tab\\u0009here\",\"a\\\"b\":\"back\\\\slash\\u000anew\"}\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(table_text(c.options, columns, rows), c.text);
}
