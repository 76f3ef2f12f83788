/*
 * Checks CRamDisk, which serves file calls from one host folder: reads, writes, seeks and
 * truncation; names matched in any case onto the file already there; names and links refused when
 * they would reach past the folder; -1 for missing files and bad handles; and the window thread's
 * replace and remove calls, which return kFileBusy while the runtime holds the file. Each test
 * gets a fresh temporary root with the disk's folder below it, so a file in the root stands for
 * one outside the disk.
 */
#include "simulator/core/ramdisk/ram_disk.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace formwick;

namespace {

class RamDiskTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }

    // Binary streams keep CR LF pairs in the host files exactly as written.
    static void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    static std::string get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    formwick::testing::TempDir tmp{"formwick-ramdisk"};
    // SetUp creates folder before each test; tests that need it missing remove it again before
    // building the disk.
    const fs::path root = tmp.path(), folder = root / "RAM_DISK";
};

TEST_F(RamDiskTest, WritesReadsSeeksAndTruncates) {
    CRamDisk disk(folder);
    int h = disk.open("Data1.txt", FILE_READ | FILE_WRITE | FILE_CREATE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(disk.write(h, "hello world", 11), 11);
    EXPECT_EQ(disk.seek(h, 6, FILE_SEEK_SET), 6);
    char buf[16] = {};
    EXPECT_EQ(disk.read(h, buf, 16), 5); // short count at the end
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(disk.seek(h, 0, FILE_SEEK_END), 11);
    EXPECT_EQ(disk.truncate(h, 5), 0);
    EXPECT_EQ(disk.close(h), 0);
    EXPECT_EQ(disk.close(h), -1); // a closed handle is no longer valid
    EXPECT_EQ(get(folder / "Data1.txt"), "hello");
    EXPECT_EQ(disk.file_size("Data1.txt"), 5);
}

TEST_F(RamDiskTest, NamesResolveInAnyCase) {
    put(folder / "Data1.idx", "abc");
    CRamDisk disk(folder);
    // The lookup finds Data1.idx even though it is asked for in upper case, before any handle is
    // open.
    EXPECT_EQ(disk.file_size("DATA1.IDX"), 3);
    int h = disk.open("DATA1.IDX", FILE_READ);
    ASSERT_GE(h, 0);
    char buf[4] = {};
    EXPECT_EQ(disk.read(h, buf, 3), 3);
    EXPECT_STREQ(buf, "abc");
    disk.close(h);

    // Creating in another case reuses the existing file instead of adding a twin.
    h = disk.open("data1.IDX", FILE_WRITE | FILE_CREATE | FILE_TRUNCATE);
    ASSERT_GE(h, 0);
    disk.write(h, "xy", 2);
    disk.close(h);
    EXPECT_EQ(get(folder / "Data1.idx"), "xy");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // The source is matched in any case, while the new name keeps the case it was given,
    // Other.IDX.
    EXPECT_EQ(disk.rename("DATA1.idx", "Other.IDX"), 0);
    EXPECT_TRUE(fs::exists(folder / "Other.IDX"));
    EXPECT_EQ(disk.remove("OTHER.idx"), 0);
    EXPECT_FALSE(fs::exists(folder / "Other.IDX"));
}

TEST_F(RamDiskTest, RefusesNamesThatLeaveTheFolder) {
    put(root / "outside.txt", "secret");
    fs::create_directories(folder / "sub");
    put(folder / "sub" / "inner.txt", "x");
    fs::create_symlink(root / "outside.txt", folder / "link.txt");
    CRamDisk disk(folder);

    // Each name is refused by every call: empty, the parent or current folder, a path with either
    // separator, a drive prefix, an absolute path, control characters, and a name with two dots in
    // a row.
    const char* bad[] = {"", "../outside.txt", "..", ".", "sub/inner.txt", "sub\\inner.txt", "C:outside.txt",
                         "/etc/passwd", "a\tb", "new\n", "x..y"};
    for (const char* name : bad) {
        SCOPED_TRACE(std::string("name: ") + name);
        EXPECT_EQ(disk.open(name, FILE_READ), -1);
        EXPECT_EQ(disk.open(name, FILE_READ | FILE_WRITE | FILE_CREATE | FILE_TRUNCATE), -1);
        EXPECT_EQ(disk.file_size(name), -1);
        EXPECT_EQ(disk.remove(name), -1);
        EXPECT_EQ(disk.rename(name, "moved.txt"), -1);
        // keep.txt is written again each round, so the rename into a bad name always has a source
        // that exists and fails because of the target name alone.
        put(folder / "keep.txt", "k");
        EXPECT_EQ(disk.rename("keep.txt", name), -1);
    }
    EXPECT_EQ(disk.open(nullptr, FILE_READ), -1);
    // A link is never followed: removing it deletes only the link.
    EXPECT_EQ(disk.open("link.txt", FILE_READ), -1);
    EXPECT_EQ(disk.open("LINK.TXT", FILE_READ | FILE_WRITE | FILE_TRUNCATE), -1);
    EXPECT_EQ(disk.file_size("link.txt"), -1);
    EXPECT_EQ(disk.remove("link.txt"), 0);
    EXPECT_EQ(get(root / "outside.txt"), "secret");
    EXPECT_TRUE(fs::exists(folder / "sub" / "inner.txt"));
    EXPECT_EQ(disk.remove("sub"), -1); // a folder is never removed
    EXPECT_TRUE(fs::exists(folder / "sub"));
    EXPECT_FALSE(fs::exists(folder / "moved.txt"));
}

TEST_F(RamDiskTest, MissingFilesAndBadHandles) {
    CRamDisk disk(folder);
    EXPECT_EQ(disk.open("none.txt", FILE_READ | FILE_WRITE), -1); // no FILE_CREATE
    EXPECT_EQ(disk.file_size("none.txt"), -1);
    EXPECT_EQ(disk.remove("none.txt"), -1);
    char c;
    // -1 and 7 were never returned by open, and 0 is tried while no file is open, so every call on
    // them returns -1.
    for (int h : {-1, 0, 7}) {
        EXPECT_EQ(disk.read(h, &c, 1), -1);
        EXPECT_EQ(disk.write(h, &c, 1), -1);
        EXPECT_EQ(disk.seek(h, 0, FILE_SEEK_SET), -1);
        EXPECT_EQ(disk.truncate(h, 0), -1);
    }
    put(folder / "a.txt", "1");
    put(folder / "b.txt", "2");
    EXPECT_EQ(disk.rename("a.txt", "B.TXT"), -1); // never replaces another file
    EXPECT_EQ(get(folder / "b.txt"), "2");
    EXPECT_EQ(disk.rename("a.txt", "A.TXT"), 0); // a change of case is allowed
    EXPECT_TRUE(fs::exists(folder / "A.TXT"));
}

TEST_F(RamDiskTest, FileSizeCreatesTheFolderAndListFlagsFolders) {
    // With the folder removed, file_size still answers -1 for a missing file but leaves the folder
    // in place.
    fs::remove_all(folder);
    CRamDisk disk(folder);
    EXPECT_EQ(disk.file_size("x.txt"), -1);
    EXPECT_TRUE(fs::is_directory(folder));
    put(folder / "x.txt", "12345");
    fs::create_directories(folder / "DIR");
    // Files and subfolders alike are listed and flagged; the loop matches entries by name, so it
    // does not rely on their order.
    auto entries = disk.list();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& e : entries) {
        if (e.name == "x.txt") {
            EXPECT_FALSE(e.directory);
            EXPECT_EQ(e.size, 5);
        } else {
            EXPECT_EQ(e.name, "DIR");
            EXPECT_TRUE(e.directory);
        }
    }
}

TEST_F(RamDiskTest, CreatesTheFolderOnFirstCreate) {
    fs::remove_all(folder);
    CRamDisk disk(folder);
    int h = disk.open("new.txt", FILE_WRITE | FILE_CREATE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(disk.close(h), 0);
    EXPECT_TRUE(fs::exists(folder / "new.txt"));
}

} // namespace

namespace {

// The window thread's calls: a file the runtime holds is neither replaced
// nor removed, and the runtime's data in it stays; once closed it is.
TEST_F(RamDiskTest, FilesTheRuntimeHoldsAreNeitherReplacedNorRemoved) {
    CRamDisk disk(folder);
    put(folder / "Data1.txt", "record 1\r\n");
    // The runtime holds Data1.txt through a name in another case; file_open and the window
    // thread's calls below match it in any case.
    const int h = disk.open("DATA1.TXT", FILE_READ | FILE_WRITE);
    ASSERT_GE(h, 0);
    EXPECT_TRUE(disk.file_open("data1.txt"));
    EXPECT_FALSE(disk.file_open("Other.txt"));
    put(folder / ".new", "from the user\r\n");
    // While the handle is open, put_file and remove_closed both return kFileBusy and leave the
    // file alone, so the runtime's append lands after the original record.
    EXPECT_EQ(disk.put_file(folder / ".new", "data1.TXT"), CRamDisk::kFileBusy);
    EXPECT_EQ(disk.remove_closed("Data1.txt"), CRamDisk::kFileBusy);
    EXPECT_EQ(disk.seek(h, 0, FILE_SEEK_END), 10);
    EXPECT_EQ(disk.write(h, "record 2\r\n", 10), 10);
    EXPECT_EQ(disk.close(h), 0);
    EXPECT_EQ(get(folder / "Data1.txt"), "record 1\r\nrecord 2\r\n");

    EXPECT_FALSE(disk.file_open("Data1.txt"));
    // Replaced under the name it has, whatever the case asked for.
    EXPECT_EQ(disk.put_file(folder / ".new", "DATA1.TXT"), 0);
    EXPECT_EQ(get(folder / "Data1.txt"), "from the user\r\n");
    // After a successful put_file, the source .new no longer exists.
    EXPECT_FALSE(fs::exists(folder / ".new"));
    EXPECT_EQ(disk.remove_closed("data1.txt"), 0);
    EXPECT_FALSE(fs::exists(folder / "Data1.txt"));
    // A second removal finds no file and returns -1; a missing source or a target name that leaves
    // the folder makes put_file fail the same way.
    EXPECT_EQ(disk.remove_closed("data1.txt"), -1);
    EXPECT_EQ(disk.put_file(folder / ".missing", "x.txt"), -1);
    EXPECT_EQ(disk.put_file(folder / ".new", "../x.txt"), -1);
}

} // namespace
