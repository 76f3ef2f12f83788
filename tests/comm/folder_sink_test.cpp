// Received files in a folder: names that climb out or hide are cut to
// their last plain part or refused, nothing is overwritten, a broken file
// leaves nothing under its name, and a file too big for the disk is refused
// before anything is written.
#include "comm/folder_sink.h"
#include "comm/receive_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include <stdlib.h>

using namespace formwick;
namespace fs = std::filesystem;

namespace {

// The name is cut to what follows the last '/', '\\' or a leading one-letter drive such as "C:",
// so "12:30.txt" stays whole. The cut part is then refused if it is empty, starts with a dot,
// holds a control character (DEL included) or is over 255 bytes.
TEST(ReceiveNames, SafeFileName) {
    struct Case {
        std::string sent, kept, reason;
    };
    const Case cases[] = {
        {"Data1.txt", "Data1.txt", ""},
        {"DATA 1.TXT", "DATA 1.TXT", ""},
        {"../evil.txt", "evil.txt", ""},
        {"../../etc/passwd", "passwd", ""},
        {"/etc/passwd", "passwd", ""},
        {"dir\\sub\\Data1.txt", "Data1.txt", ""},
        {"C:Data1.txt", "Data1.txt", ""},
        {"c:\\temp\\Data1.txt", "Data1.txt", ""},
        {"12:30.txt", "12:30.txt", ""},
        {"", "", "the name is empty"},
        {"dir/", "", "the name is empty"},
        {"C:", "", "the name is empty"},
        {"..", "", "a name that begins with a dot is not taken"},
        {"a/..", "", "a name that begins with a dot is not taken"},
        {".", "", "a name that begins with a dot is not taken"},
        {".bashrc", "", "a name that begins with a dot is not taken"},
        {"x/.ssh", "", "a name that begins with a dot is not taken"},
        {"bad\nname", "", "the name holds a control character"},
        {"bad\x1b[2Jname", "", "the name holds a control character"},
        {"del\x7f", "", "the name holds a control character"},
        {std::string(255, 'n'), std::string(255, 'n'), ""},
        {std::string(256, 'n'), "", "the name is longer than 255 bytes"},
    };
    for (const Case& c : cases) {
        // A fresh reason for each case: on success the expected reason is "", so nothing may be
        // written into it.
        std::string reason;
        EXPECT_EQ(safe_file_name(c.sent, reason), c.kept) << c.sent;
        EXPECT_EQ(reason, c.reason) << c.sent;
    }
}

// Number 1 keeps the name unchanged. Higher numbers go before the last dot: "archive.tar.gz" with
// 3 gives "archive.tar (3).gz". A name without a dot gets the number at its end.
TEST(ReceiveNames, NumberedName) {
    EXPECT_EQ(numbered_name("Data1.txt", 1), "Data1.txt");
    EXPECT_EQ(numbered_name("Data1.txt", 2), "Data1 (2).txt");
    EXPECT_EQ(numbered_name("archive.tar.gz", 3), "archive.tar (3).gz");
    EXPECT_EQ(numbered_name("README", 2), "README (2)");
}

// The sink's folder "in" sits inside a temporary root, so names() can show any file that escaped
// into the root.
class FolderSinkTest : public ::testing::Test {
  protected:
    FolderSinkTest() {
        char name[] = "/tmp/formwick-sink-XXXXXX";
        root = ::mkdtemp(name);
        folder = root / "in";
        fs::create_directory(folder);
    }
    ~FolderSinkTest() override { fs::remove_all(root); }

    // Receives one file whole; the name it was kept under, or "" with the reason.
    std::string receive(FolderSink& sink, const std::string& name, const std::string& text, std::string& reason) {
        // The header's size is the text's length. It is checked at open against the free space on
        // the disk.
        if (!sink.open_file({name, text.size(), {}}, reason)) return "";
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        if (!sink.write({bytes, text.size()}, reason)) return "";
        std::string stored;
        // close_file gives the name the file was finally kept under, which may carry a number.
        return sink.close_file(stored, reason) ? stored : "";
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Every name in the folder, and in the folder above it.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        // Walks the whole root and lists each entry relative to it, sorted. A file written outside
        // "in" would show up without an "in/" prefix.
        for (const auto& e : fs::recursive_directory_iterator(root)) all.push_back(fs::relative(e.path(), root).string());
        std::sort(all.begin(), all.end());
        return all;
    }

    fs::path root, folder;
};

TEST_F(FolderSinkTest, NamesThatClimbOutStayInTheFolder) {
    FolderSink sink(folder);
    std::string reason;
    EXPECT_EQ(receive(sink, "../evil.txt", "x", reason), "evil.txt");
    EXPECT_EQ(receive(sink, "/tmp/abs.txt", "y", reason), "abs.txt");
    // ".." is refused outright instead of being cut, and the reason says why.
    EXPECT_EQ(receive(sink, "..", "z", reason), "");
    EXPECT_EQ(reason, "a name that begins with a dot is not taken");
    EXPECT_EQ(names(), (std::vector<std::string>{"in", "in/abs.txt", "in/evil.txt"}));
}

TEST_F(FolderSinkTest, AnExistingFileIsNeverOverwritten) {
    std::ofstream(folder / "Data1.txt") << "old";
    std::ofstream(folder / "Data1 (2).txt") << "older";
    FolderSink sink(folder);
    std::string reason;
    // "Data1.txt" and "Data1 (2).txt" already exist, so the first free number is 3.
    EXPECT_EQ(receive(sink, "Data1.txt", "new", reason), "Data1 (3).txt") << reason;
    EXPECT_EQ(receive(sink, "Data1.txt", "newer", reason), "Data1 (4).txt") << reason;
    EXPECT_EQ(read(folder / "Data1.txt"), "old");
    EXPECT_EQ(read(folder / "Data1 (2).txt"), "older");
    EXPECT_EQ(read(folder / "Data1 (3).txt"), "new");
    EXPECT_EQ(read(folder / "Data1 (4).txt"), "newer");
    // A link placed under the name is not followed either.
    fs::create_symlink(root / "outside.txt", folder / "L.txt");
    EXPECT_EQ(receive(sink, "L.txt", "data", reason), "L (2).txt") << reason;
    EXPECT_FALSE(fs::exists(root / "outside.txt"));
}

TEST_F(FolderSinkTest, BrokenFileLeavesNothing) {
    FolderSink sink(folder);
    std::string reason;
    ASSERT_TRUE(sink.open_file({"Data1.txt", 10, {}}, reason)) << reason;
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    // Only 4 of the 10 announced bytes are written, so the file stays unfinished.
    ASSERT_TRUE(sink.write(bytes, reason));
    // While it arrives it is only a hidden part file.
    EXPECT_EQ(names(), (std::vector<std::string>{"in", "in/.Data1.txt.formwick-1.part"}));
    sink.abandon_file();
    EXPECT_EQ(names(), (std::vector<std::string>{"in"}));
    {
        // Going away mid-file is a break too.
        FolderSink other(folder);
        // The sink is destroyed with this file still open. Its part file must disappear as if
        // abandoned.
        ASSERT_TRUE(other.open_file({"Data2.txt", 10, {}}, reason));
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"in"}));
}

TEST_F(FolderSinkTest, TooBigForTheDiskIsRefusedBeforeWriting) {
    FolderSink sink(folder);
    std::string reason;
    // 1 << 62 is 4611686018427387904 bytes. The free-space check refuses it at open, so no part
    // file is ever made.
    EXPECT_FALSE(sink.open_file({"HUGE.DAT", std::uint64_t(1) << 62, {}}, reason));
    EXPECT_TRUE(reason.starts_with("it has 4611686018427387904 bytes and the disk has ")) << reason;
    EXPECT_TRUE(reason.ends_with(" bytes free")) << reason;
    EXPECT_EQ(names(), (std::vector<std::string>{"in"}));
}

TEST_F(FolderSinkTest, KeepsTheSendersTimeNotItsMode) {
    FolderSink sink(folder);
    std::string reason, stored;
    // The sender's modification time is given in seconds since the epoch, and its mode is 0104777:
    // set-uid plus every read, write and execute bit. The checks below show the time is kept and
    // those mode bits are not.
    ASSERT_TRUE(sink.open_file({"T.TXT", 0, {1614834367, 0104777}}, reason)) << reason;
    ASSERT_TRUE(sink.close_file(stored, reason)) << reason;
    const fs::path got = folder / "T.TXT";
    // File times may be finer than a second, so the time is floored to whole seconds before
    // comparing.
    const auto t = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::to_sys(fs::last_write_time(got)));
    EXPECT_EQ(t.time_since_epoch().count(), 1614834367);
    const fs::perms p = fs::status(got).permissions();
    EXPECT_EQ(p & (fs::perms::set_uid | fs::perms::others_write | fs::perms::owner_exec), fs::perms::none);
}

TEST_F(FolderSinkTest, FolderThatIsMissing) {
    FolderSink sink(root / "none");
    std::string reason;
    EXPECT_FALSE(sink.open_file({"A", 1, {}}, reason));
    // The reason ends with the system's text for the failing open.
    EXPECT_EQ(reason, "cannot open the folder " + (root / "none").string() + ": No such file or directory");
}

} // namespace
