// A data file's rows read as they are shown: the same rows from a file and
// from memory, lines that do not fit as marked rows, an empty file as no
// rows, a folder refused as one, and the rows sorted by a column.
#include "collect/record_rows.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace formwick;

namespace {

// A separated record: an article (text) and a quantity (a number).
CParamData counts() {
    CParamData data;
    data.fixedSize = 0;
    data.useDelimiter = 1;
    data.delimiter = 1; // ';'
    data.fieldCount = 2;
    data.fields[0] = CDataRecord{1, 0, 1, 13, 0};
    data.fields[1] = CDataRecord{2, 0, 0, 6, 3};
    return data;
}

struct Shown {
    long long line;
    bool fits;
    std::string text; // the values joined by '|', or the reason
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> all_rows(RecordRows& rows) {
    std::vector<Shown> out;
    for (long long i = 0; i < rows.count(); ++i) {
        const RecordRow& r = rows.row(i);
        std::string text = r.why;
        for (const std::string& v : r.values) text += (text.empty() ? "" : "|") + v;
        out.push_back({r.line, r.fits, text});
    }
    return out;
}

} // namespace

TEST(RecordRows, AFileAndItsBytesInMemoryGiveTheSameRows) {
    const formwick::testing::TempDir folder("formwick-record-rows");
    const std::string text = "0042;000018\r\ntoo;many;fields\r\n\r\n007;000003\r\n1;2";
    formwick::testing::write_file(folder / "Counts.txt", text);
    RecordRows fromFile{RecordDecoder(counts())};
    std::string error;
    ASSERT_TRUE(fromFile.open(folder / "Counts.txt", error)) << error;
    RecordRows fromMemory{RecordDecoder(counts())};
    fromMemory.open_bytes(text);
    const std::vector<Shown> rows = all_rows(fromFile);
    EXPECT_EQ(all_rows(fromMemory), rows);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (Shown{1, true, "0042|18"}));
    EXPECT_FALSE(rows[1].fits);
    EXPECT_NE(rows[1].text.find("3 fields where the record has 2"), std::string::npos) << rows[1].text;
    EXPECT_FALSE(rows[2].fits); // an empty line is no record
    EXPECT_EQ(rows[3], (Shown{4, true, "007|3"}));
    EXPECT_FALSE(rows[4].fits);
    EXPECT_NE(rows[4].text.find("no line end"), std::string::npos) << rows[4].text;
    EXPECT_FALSE(fromFile.check(2)); // a slice at a time
    EXPECT_TRUE(fromFile.check(10));
    EXPECT_EQ(fromFile.misfits(), 3);
}

TEST(RecordRows, AnEmptyFileHasNoRowsAndAFolderIsNoFile) {
    const formwick::testing::TempDir folder("formwick-record-rows");
    formwick::testing::write_file(folder / "Empty.txt", "");
    RecordRows rows{RecordDecoder(counts())};
    std::string error;
    ASSERT_TRUE(rows.open(folder / "Empty.txt", error)) << error;
    EXPECT_EQ(rows.count(), 0);
    rows.open_bytes("");
    EXPECT_EQ(rows.count(), 0);
    EXPECT_TRUE(rows.check(10));
    EXPECT_EQ(rows.misfits(), 0);
    EXPECT_FALSE(rows.open(folder.path(), error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST(RecordRows, SortsNumbersByValueTextAsTextMisfitsLast) {
    RecordRows rows{RecordDecoder(counts())};
    rows.open_bytes("B;000100\r\nbad\r\nA;000020\r\nC;00003A\r\nD;000003\r\n");
    const auto lines = [&] {
        std::vector<long long> out;
        for (long long i = 0; i < rows.count(); ++i) out.push_back(rows.row(i).line);
        return out;
    };
    rows.sort_by(1, false);
    EXPECT_EQ(lines(), (std::vector<long long>{5, 3, 1, 4, 2})); // 3, 20, 100, then "3A", then the misfit
    rows.sort_by(1, true);
    EXPECT_EQ(lines(), (std::vector<long long>{1, 3, 5, 4, 2}));
    rows.sort_by(0, false);
    EXPECT_EQ(lines(), (std::vector<long long>{3, 1, 4, 5, 2}));
    rows.sort_by(-1, false);
    EXPECT_EQ(lines(), (std::vector<long long>{1, 2, 3, 4, 5}));
}
