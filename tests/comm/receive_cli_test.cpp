// formwick-cli receive as a user runs it, with lrzsz's sb as the terminal:
// usage, a batch arriving byte for byte, a name that climbs out, a silent
// sender.
#include "tests/support/pty_peer.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

using namespace formwick::test;
using formwick::testing::read_file;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

// The fixed seed repeats the same contents on every run. Each char keeps the low byte of a 32-bit
// draw, and a size of 0 writes an empty file.
void write_random(const fs::path& path, std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every name under `folder`, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    // The iteration recurses and keeps paths relative to `folder`, so a file in a subfolder shows
    // as "sub/name". Folders are listed as well.
    for (const auto& e : fs::recursive_directory_iterator(folder)) names.push_back(fs::relative(e.path(), folder));
    std::sort(names.begin(), names.end());
    return names;
}

// The constructor creates the inbox even for tests that are later skipped.
class ReceiveCli : public ::testing::Test {
  protected:
    using Result = ProgramRun;
    ReceiveCli() { fs::create_directory(inbox()); }

    // The program runs in the peer's folder with a default limit of 120 s. A status of -1 is taken
    // as a run that did not finish, with r.why saying why.
    Result run(const std::vector<std::string>& args, milliseconds limit = milliseconds(120000)) {
        Result r = run_program(FORMWICK_CLI, args, peer.folder(), limit);
        EXPECT_NE(r.status, -1) << r.why;
        return r;
    }
    // The sender end of the pty pair serves as the serial port.
    Result receive(int wait_seconds = 30) {
        return run({"receive", "--port", peer.sender_end(), "--dir", inbox().string(), "--wait",
                    std::to_string(wait_seconds)});
    }
    // sb on the far end of a pty pair, sending `args` from the peer's folder.
    void start_sb(const std::vector<std::string>& args) {
        // GTEST_SKIP and ASSERT here only leave this helper, so every caller checks
        // HasFatalFailure and IsSkipped before going on.
        std::string why;
        if (find_ymodem_sender().empty()) GTEST_SKIP() << "the YMODEM sender sb is not installed (Debian package lrzsz)";
        if (!peer.start(why)) GTEST_SKIP() << why;
        ASSERT_TRUE(peer.start_sender(args, why)) << why;
        ASSERT_TRUE(peer.hold_far_end(why)) << why;
    }
    fs::path inbox() const { return peer.folder() / "inbox"; }

    PtyPeer peer;
};

TEST_F(ReceiveCli, HelpAndUsage) {
    const Result help = run({"receive", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: formwick-cli receive --port DEVICE --dir FOLDER"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("NAME (2).EXT"), std::string::npos);

    // Each case must end with status 2 and the usage text on stderr: no port or no folder, a baud
    // of 12345, a wait of 0, a stray FILE argument and an unknown option. The message shows
    // args.back() to tell the cases apart.
    const std::vector<std::vector<std::string>> bad = {
        {"receive"},
        {"receive", "--port", "/dev/ttyS0"},
        {"receive", "--dir", "/tmp"},
        {"receive", "--port", "/dev/ttyS0", "--dir", "/tmp", "--baud", "12345"},
        {"receive", "--port", "/dev/ttyS0", "--dir", "/tmp", "--wait", "0"},
        {"receive", "--port", "/dev/ttyS0", "--dir", "/tmp", "FILE"},
        {"receive", "--port", "/dev/ttyS0", "--dir", "/tmp", "--parity", "even"},
    };
    for (const auto& args : bad) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("usage: formwick-cli receive"), std::string::npos) << args.back() << r.err;
    }
}

// Both refusals end with status 1. The second names both a missing port and a missing folder, yet
// reports the folder, so the folder is checked before the port is opened.
TEST_F(ReceiveCli, RefusalsSayWhy) {
    const fs::path nothing = peer.folder() / "ttyNONE";
    Result r = run({"receive", "--port", nothing.string(), "--dir", inbox().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot open the serial port " + nothing.string() + ": no such device\n");
    r = run({"receive", "--port", nothing.string(), "--dir", (peer.folder() / "none").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No folder " + (peer.folder() / "none").string() + " to receive into\n");
}

TEST_F(ReceiveCli, BatchFromSbArrivesIdentical) {
    // The seed equals the size, so each file gets its own contents. The sizes cover an empty file,
    // a single byte, exactly one 1024-byte block and 1 MiB.
    const std::vector<std::pair<std::string, std::size_t>> files = {
        {"EMPTY.TXT", 0}, {"One.dat", 1}, {"Data1.txt", 1024}, {"BIG.BIN", 1 << 20}};
    std::vector<std::string> args = {"-k"}; // 1024-byte blocks where they fit, 128 for the rest
    for (const auto& [name, size] : files) {
        write_random(peer.folder() / name, size, static_cast<unsigned>(size));
        args.push_back(name);
    }
    // One already there is kept, and the new one arrives beside it.
    std::ofstream(inbox() / "Data1.txt") << "kept";
    start_sb(args);
    if (HasFatalFailure() || IsSkipped()) return;

    const Result r = receive();
    EXPECT_EQ(r.status, 0) << r.err << peer.sender_log();
    for (const auto& [name, size] : files) {
        // The Data1.txt already in the inbox is kept, so the incoming one is stored as "Data1
        // (2).txt" and reported as "Data1.txt arrived as Data1 (2).txt: 1024 bytes".
        const std::string stored = name == "Data1.txt" ? "Data1 (2).txt" : name;
        EXPECT_TRUE(read_file(inbox() / stored) == read_file(peer.folder() / name)) << name;
        const std::string line = name + " arrived" + (stored == name ? "" : " as " + stored) + ": " +
                                 std::to_string(size) + " bytes\n";
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    }
    EXPECT_EQ(read_file(inbox() / "Data1.txt"), "kept");
    EXPECT_NE(r.out.find("Receiving BIG.BIN"), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("4 files received into " + inbox().string() + "\n")) << r.out;
    // Five entries: the four that arrived plus the kept Data1.txt.
    EXPECT_EQ(names_in(inbox()).size(), 5u);
    EXPECT_EQ(peer.sender().wait(milliseconds(15000)), 0) << peer.sender_log();
}

TEST_F(ReceiveCli, NameThatClimbsOutStaysInTheFolder) {
    fs::create_directory(peer.folder() / "sub");
    write_random(peer.folder() / "evil.txt", 300, 5);
    // sb runs in the peer's folder; -f sends each name as given.
    const std::string climbing = "../" + peer.folder().filename().string() + "/evil.txt";
    start_sb({"-f", climbing, "sub/../evil.txt"});
    if (HasFatalFailure() || IsSkipped()) return;
    const Result r = receive();
    EXPECT_EQ(r.status, 0) << r.err << peer.sender_log();
    EXPECT_NE(r.out.find(climbing + " arrived as evil.txt: 300 bytes"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sub/../evil.txt arrived as evil (2).txt: 300 bytes"), std::string::npos) << r.out;
    EXPECT_EQ(names_in(inbox()), (std::vector<std::string>{"evil (2).txt", "evil.txt"}));
    // Nothing is written in the peer folder's parent.
    EXPECT_FALSE(fs::exists(peer.folder().parent_path() / "evil.txt"));
    EXPECT_EQ(read_file(inbox() / "evil.txt"), read_file(peer.folder() / "evil.txt"));
}

// The refused dot name ends the whole batch with status 1, so After.txt never arrives. sb is told,
// and it must stop within 30 s with a nonzero status.
TEST_F(ReceiveCli, UnsafeNameCancelsTheBatchAndTellsTheSender) {
    write_random(peer.folder() / ".profile", 100, 6);
    write_random(peer.folder() / "After.txt", 100, 7);
    start_sb({".profile", "After.txt"});
    if (HasFatalFailure() || IsSkipped()) return;
    const Result r = receive();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(".profile did not arrive: a name that begins with a dot is not taken\n"), std::string::npos)
        << r.err;
    EXPECT_TRUE(r.err.ends_with("Refused \".profile\": a name that begins with a dot is not taken\n")) << r.err;
    const int sb = peer.sender().wait(milliseconds(30000));
    EXPECT_NE(sb, -1) << "sb did not stop\n" << peer.sender_log();
    EXPECT_NE(sb, 0) << peer.sender_log();
    EXPECT_TRUE(names_in(inbox()).empty());
}

// Only the pty pair is started and no sender runs on it, so the 2 s wait must run out. The 60 s
// bound checks that receive does not hang.
TEST_F(ReceiveCli, SilentSender) {
    std::string why;
    if (!peer.start(why)) GTEST_SKIP() << why;
    const auto began = std::chrono::steady_clock::now();
    const Result r = receive(2);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No file from the sender within 2 s: is it sending?\n");
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60));
    EXPECT_TRUE(names_in(inbox()).empty());
}

} // namespace

// With a definition and a store, the data files that arrived go on into the
// store, each known by its transfer, as the terminal named; other files stay
// only in the folder.
TEST_F(ReceiveCli, DataFilesThatArriveAreCollected) {
    // Two CRLF-ended records go into Counts.txt, and notes.txt is a file the definition does not
    // name.
    std::ofstream(peer.folder() / "Counts.txt", std::ios::binary) << "8712345678913;000012\r\n4006381333931;000007\r\n";
    std::ofstream(peer.folder() / "notes.txt") << "x\n";
    start_sb({"Counts.txt", "notes.txt"});
    if (HasFatalFailure() || IsSkipped()) return;
    const fs::path store = peer.folder() / "store.sqlite";
    const Result r = run({"receive", "--port", peer.sender_end(), "--dir", inbox().string(), "--wait", "30",
                          "--definition", std::string(FORMWICK_EXAMPLES) + "/stock.json", "--into", store.string(),
                          "--terminal", "shelf-3"});
    EXPECT_EQ(r.status, 0) << r.err << peer.sender_log();
    EXPECT_NE(r.out.find("Counts.txt: 2 records added to Counts from shelf-3 (new)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("notes.txt: no data file of the definition; not collected\n"), std::string::npos) << r.out;
    EXPECT_EQ(names_in(inbox()), (std::vector<std::string>{"Counts.txt", "notes.txt"}));
    // The first query should give "shelf-3|2", two rows from the named terminal. The second should
    // give "named|1", where 1 means the batch's delivery_id is longer than 16 characters.
    const Result rows = run_program("/usr/bin/sqlite3",
                                    {store.string(), "SELECT terminal, count(*) FROM Counts",
                                     "SELECT terminal_known, length(delivery_id) > 16 FROM batches"},
                                    peer.folder(), milliseconds(30000));
    EXPECT_EQ(rows.out, "shelf-3|2\nnamed|1\n");
}
