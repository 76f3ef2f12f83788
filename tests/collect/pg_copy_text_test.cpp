#include "collect/pg_copy_text.h"

#include <gtest/gtest.h>

using namespace formwick;

// What a typed column takes as it is; the rest is kept as text beside it.
TEST(PgCopyText, ValuesThatFitTheirColumn) {
    struct Case {
        ColumnKind kind;
        const char* value;
        bool fits;
    };
    const Case cases[] = {
        {ColumnKind::number, "18", true},        {ColumnKind::number, "-0.5", true},
        {ColumnKind::number, "+12.", true},      {ColumnKind::number, ".5", true},
        {ColumnKind::number, "1e3", true},       {ColumnKind::number, "", true},
        {ColumnKind::number, "12a", false},      {ColumnKind::number, "1,5", false},
        {ColumnKind::number, " 18", false},      {ColumnKind::number, "NaN", false},
        {ColumnKind::number, "-", false},        {ColumnKind::number, "1e99999", false},
        {ColumnKind::date, "2026-12-13", true},  {ColumnKind::date, "2024-02-29", true},
        {ColumnKind::date, "2026-02-29", false}, {ColumnKind::date, "2026-13-01", false},
        {ColumnKind::date, "13/12/2026", false}, {ColumnKind::date, "2026-12-1", false},
        {ColumnKind::time, "14:05:09", true},    {ColumnKind::time, "14:05", true},
        {ColumnKind::time, "24:00:00", false},   {ColumnKind::time, "14:60", false},
        {ColumnKind::text, "anything\x1d", true},
    };
    for (const Case& c : cases) EXPECT_EQ(fits_column(c.kind, c.value), c.fits) << c.value;
}

TEST(PgCopyText, JsonKeepsEveryCharacter) {
    std::string json;
    append_json_string(json, std::string("q\"\\\x1d\0", 5));
    EXPECT_EQ(json, "\"q\\\"\\\\\\u001d\\u2400\"");
}
