#include "collect/pg_identifiers.h"

#include <gtest/gtest.h>

#include <set>

using namespace formwick;

TEST(PgNames, CutAndKeptApart) {
    const std::string long62(62, 'q');
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"Quantity", "Barcode", "file"}, {"Quantity", "Barcode", "file"}},
        {{std::string(63, 'a')}, {std::string(63, 'a')}},
        {{std::string(70, 'a')}, {std::string(63, 'a')}},
        // two labels that differ only after byte 63
        {{std::string(63, 'a') + "X", std::string(63, 'a') + "Y"}, {std::string(63, 'a'), std::string(61, 'a') + "~2"}},
        // a cut name never takes the place of a short one
        {{std::string(70, 'a'), std::string(63, 'a')}, {std::string(61, 'a') + "~2", std::string(63, 'a')}},
        // a cut in the middle of a two-byte character keeps it whole or not at all
        {{long62 + "\xC3\xA9" "tail"}, {long62}},
        {{"same", "same"}, {"same", "same~2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(pg_names(c.names), c.expected);
}

TEST(PgNames, ManyLongLabelsStayUnique) {
    std::vector<std::string> names;
    for (int i = 0; i < 120; ++i) names.push_back(std::string(80, 'L') + std::to_string(i));
    const std::vector<std::string> out = pg_names(names);
    const std::set<std::string> unique(out.begin(), out.end());
    EXPECT_EQ(unique.size(), names.size());
    for (const std::string& n : out) EXPECT_LE(n.size(), kPgNameBytes);
}
