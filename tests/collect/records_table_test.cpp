// Several data files written as one table a batch at a time: the batches
// together are the whole table, a refused batch stops the reading, and a
// file that cannot be read is named while the others are still written.
#include "collect/records_table.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace formwick;

namespace {

// One text field of 8 characters, nothing else.
CParamData one_field() {
    CParamData data;
    data.fixedSize = 1;
    data.useDelimiter = 0;
    data.fieldCount = 1;
    data.fields[0] = CDataRecord{1, 0, 1, 8, 0};
    return data;
}

// A private folder with data files written into it.
struct TempFolder : formwick::testing::TempDir {
    TempFolder() : TempDir("formwick-records-table") {}
    std::filesystem::path write(const char* name, const std::string& text) const {
        formwick::testing::write_file(*this / name, text);
        return *this / name;
    }
};

std::string numbered_records(int count) {
    std::string text;
    char line[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "%08d\r\n", i);
        text += line;
    }
    return text;
}

} // namespace

TEST(RecordsTable, BatchesMakeTheWholeTableOfEveryFileInOrder) {
    const TempFolder folder;
    constexpr int kRecords = 80000; // more than one batch of text
    const auto a = folder.write("Data1.txt", numbered_records(kRecords));
    const auto b = folder.write("Data1 (2).txt", "last    \r\n");
    const RecordDecoder decoder(one_field());
    std::string table;
    int batches = 0;
    CollectingSink misfits;
    const RecordsTableResult r = write_records_table(
        decoder, {{a, "Data1.txt"}, {b, "Data1 (2).txt"}}, TableOptions{}, [&](std::string& batch) {
            table += batch;
            ++batches;
            return true;
        },
        misfits);
    EXPECT_TRUE(r.written);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.records, kRecords + 1);
    EXPECT_GT(batches, 1);
    std::string expected = "Var 1,File,Line\r\n";
    for (int i = 0; i < kRecords; ++i) {
        char row[48];
        std::snprintf(row, sizeof row, "%08d,Data1.txt,%d\r\n", i, i + 1);
        expected += row;
    }
    expected += "last,Data1 (2).txt,1\r\n";
    EXPECT_EQ(table.size(), expected.size());
    EXPECT_TRUE(table == expected); // not printed whole: it is megabytes
}

TEST(RecordsTable, ARefusedBatchStopsTheReading) {
    const TempFolder folder;
    const auto a = folder.write("Data1.txt", numbered_records(200000));
    int batches = 0;
    CollectingSink misfits;
    const RecordsTableResult r = write_records_table(
        RecordDecoder(one_field()), {{a, "Data1.txt"}, {a, "again"}}, TableOptions{},
        [&](std::string&) { return ++batches < 2; }, misfits);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(batches, 2);
}

TEST(RecordsTable, AFileThatCannotBeReadIsNamedAndTheOthersWritten) {
    const TempFolder folder;
    const auto a = folder.write("Data1.txt", "one     \r\ntoo long a line\r\n");
    std::string table;
    CollectingSink misfits;
    const RecordsTableResult r = write_records_table(
        RecordDecoder(one_field()), {{folder / "gone.txt", "gone.txt"}, {a, "Data1.txt"}},
        TableOptions{TableFormat::csv, ';', true}, [&](std::string& batch) {
            table += batch;
            return true;
        },
        misfits);
    EXPECT_TRUE(r.written);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.records, 1);
    EXPECT_EQ(r.misfits, 1);
    EXPECT_EQ(table, "\xEF\xBB\xBFVar 1;File;Line\r\none;Data1.txt;1\r\n");
    ASSERT_EQ(misfits.messages.size(), 2u);
    EXPECT_EQ(misfits.messages[0].rfind("gone.txt: cannot be read", 0), 0u) << misfits.messages[0];
    EXPECT_EQ(misfits.messages[1].rfind("Data1.txt:2:", 0), 0u) << misfits.messages[1];
}
