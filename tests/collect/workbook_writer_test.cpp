#include "collect/workbook_writer.h"

#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace formwick {
namespace {

using testing::TempDir;

bool have_openpyxl(const TempDir& dir) {
    return testing::run_command("/usr/bin/python3 -c 'import openpyxl'", dir.path()).status == 0;
}

// The workbook as read_workbook.py prints it.
std::string read_back(const TempDir& dir, const std::filesystem::path& book) {
    const auto r = testing::run_command(
        "/usr/bin/python3 " + std::string(FORMWICK_TEST_DATA) + "/read_workbook.py '" + book.string() + "'", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

const std::vector<TableColumn> kColumns = {
    {"Var 1", "Article", ColumnKind::text},
    {"Var 2", "Quantity", ColumnKind::number},
    {"date", "date", ColumnKind::date},
    {"time", "time", ColumnKind::time},
};

TEST(WorkbookWriter, WritesEachValueAsItsKindUnderABoldFrozenFilteredHeader) {
    TempDir dir("workbook");
    if (!have_openpyxl(dir)) GTEST_SKIP() << "python3-openpyxl is missing";
    const auto target = dir / "counts.xlsx";
    WorkbookWriter book;
    ASSERT_TRUE(book.open(target)) << book.error();
    ASSERT_TRUE(book.add_table("Data1", kColumns));
    const std::vector<std::vector<std::string>> rows = {
        {"0004711", "18", "2026-12-13", "14:05:09"},
        {"01\x1d" "2345", "-2.5", "2026-02-29", "24:00:00"}, // no such day and no such time stay text
        {"<b>&amp;</b>", "", "13/12/26", ""},                   // an empty number is empty, not 0
        {"00", "abc", "", "09:00:00"},                           // a number column's text keeps its record
    };
    for (const auto& row : rows) ASSERT_TRUE(book.add_row(row)) << book.error();
    // A second table of the same name, and a name a sheet cannot take.
    ASSERT_TRUE(book.add_table("data1", {{"Var 1", "Article", ColumnKind::text}}));
    ASSERT_TRUE(book.add_row({"1"}));
    ASSERT_TRUE(book.add_table("Counted [1]: a/b*c? and a very long tail beyond", {{"k", "Key", ColumnKind::text}}));
    ASSERT_TRUE(book.finish()) << book.error();

    // A control character is kept in the file format's own escape
    // ("_x001D_"), which a spreadsheet reads as the character itself.
    EXPECT_EQ(read_back(dir, target),
              "sheet Data1\nfreeze A2\nfilter A1:D5\nbold 1111\n"
              "A1 s Article\nB1 s Quantity\nC1 s date\nD1 s time\n"
              "A2 s 0004711\nB2 n 18\nC2 d 2026-12-13 00:00:00 yyyy-mm-dd\nD2 t 14:05:09 hh:mm:ss\n"
              "A3 s 01_x001D_2345\nB3 n -2.5\nC3 s 2026-02-29\nD3 s 24:00:00\n"
              "A4 s <b>&amp;</b>\nC4 s 13/12/26\n"
              "A5 s 00\nB5 s abc\nD5 t 09:00:00 hh:mm:ss\n"
              "sheet data1 (2)\nfreeze A2\nfilter A1:A2\nbold 1\nA1 s Article\nA2 s 1\n"
              "sheet Counted _1__ a_b_c_ and a very \nfreeze A2\nfilter A1\nbold 1\nA1 s Key\n");
    // Nothing of the private temporary files is left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3); // counts.xlsx, out, err
}

TEST(WorkbookWriter, ATableLongerThanASheetGoesOnInFurtherSheets) {
    TempDir dir("workbook");
    if (!have_openpyxl(dir)) GTEST_SKIP() << "python3-openpyxl is missing";
    const auto target = dir / "long.xlsx";
    WorkbookWriter book(3);
    ASSERT_TRUE(book.open(target));
    ASSERT_TRUE(book.add_table("Data1", {{"Var 2", "Quantity", ColumnKind::number}}));
    for (int i = 1; i <= 7; ++i) ASSERT_TRUE(book.add_row({std::to_string(i)}));
    ASSERT_TRUE(book.finish()) << book.error();
    EXPECT_EQ(book.sheets(), 3);
    EXPECT_EQ(read_back(dir, target),
              "sheet Data1\nfreeze A2\nfilter A1:A4\nbold 1\nA1 s Quantity\nA2 n 1\nA3 n 2\nA4 n 3\n"
              "sheet Data1 (2)\nfreeze A2\nfilter A1:A4\nbold 1\nA1 s Quantity\nA2 n 4\nA3 n 5\nA4 n 6\n"
              "sheet Data1 (3)\nfreeze A2\nfilter A1:A2\nbold 1\nA1 s Quantity\nA2 n 7\n");
    EXPECT_EQ(WorkbookWriter::kRowsPerSheet, 1048575); // a sheet's rows below its header
}

TEST(WorkbookWriter, AFailedOrAbandonedWriteLeavesTheTargetAsItWas) {
    TempDir dir("workbook");
    const auto target = dir / "kept.xlsx";
    std::ofstream(target) << "old";
    {
        WorkbookWriter book;
        ASSERT_TRUE(book.open(target));
        ASSERT_TRUE(book.add_table("Data1", kColumns));
        ASSERT_TRUE(book.add_row({"1", "2"}));
    } // abandoned
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    WorkbookWriter folder;
    EXPECT_FALSE(folder.open(dir.path()));
    EXPECT_NE(folder.error().find("folder"), std::string::npos) << folder.error();
    EXPECT_FALSE(folder.add_table("x", kColumns)); // nothing after a refusal
}

} // namespace
} // namespace formwick
