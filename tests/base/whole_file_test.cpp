/*
 * Tests read_whole_file on a file holding every kind of byte: it returns the whole content and
 * accepts a limit equal to the size. On a missing path, a folder or a file over the limit it
 * returns false with the reason in why, and leaves the output string unchanged.
 */
#include "base/whole_file.h"

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace formwick::testing {
namespace {

TEST(WholeFile, ReadsEveryByteOrSaysWhyNot) {
    TempDir dir;
    const std::string bytes = std::string("a\0\r\n", 4) + std::string(200000, '\xFF');
    write_file(dir / "data.bin", bytes);
    std::filesystem::create_directory(dir / "folder");
    std::string got, why;
    ASSERT_TRUE(read_whole_file(dir / "data.bin", got, why)) << why;
    EXPECT_EQ(got, bytes);
    ASSERT_TRUE(read_whole_file(dir / "data.bin", got, why, bytes.size()));

    struct Row {
        std::filesystem::path path;
        std::uintmax_t most;
        std::string why;
    };
    // Four bytes plus 200000 give 200004, so a limit one below is 200003, the number the message
    // names.
    const std::vector<Row> rows = {
        {dir / "missing", kAnyFileSize, "No such file or directory"},
        {dir / "folder", kAnyFileSize, "is a folder"},
        {dir / "data.bin", bytes.size() - 1, "is larger than 200003 bytes"},
    };
    for (const Row& row : rows) {
        got = "untouched";
        EXPECT_FALSE(read_whole_file(row.path, got, why, row.most)) << row.path;
        EXPECT_EQ(why, row.why) << row.path;
        EXPECT_EQ(got, "untouched") << row.path;
    }
}

} // namespace
} // namespace formwick::testing
