// formwick-cli transmit as a user runs it: usage, refusals with their
// reasons, and an application file built by formwick-cli sent to rb.
#include "comm/posix_serial_port.h"
#include "tests/support/pty_peer.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace formwick::test;
using formwick::testing::read_file;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

// Each test gets a fresh PtyPeer. Tests that only need a scratch folder use peer.folder() and
// never start the peer; the transfer tests start it or make their own peers.
class TransmitCli : public ::testing::Test {
  protected:
    using Result = ProgramRun;
    // Runs formwick-cli with `args`; a run that outlasts the limit fails the test.
    Result run(const std::vector<std::string>& args, milliseconds limit = milliseconds(60000)) {
        // A status of -1 means run_program could not finish the run, with the reason in `why`.
        // EXPECT rather than ASSERT lets the test go on, so the caller's own checks on the result
        // still report.
        Result r = run_program(FORMWICK_CLI, args, peer.folder(), limit);
        EXPECT_NE(r.status, -1) << r.why;
        return r;
    }

    PtyPeer peer;
};

// --help succeeds and prints the usage, including the default baud rate, on stdout. Every
// malformed command line instead exits with 2 and puts the usage on stderr.
TEST_F(TransmitCli, HelpAndUsage) {
    const Result help = run({"transmit", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: formwick-cli transmit FILE --port DEVICE"), std::string::npos);
    EXPECT_NE(help.out.find("default 115200"), std::string::npos);

    // Each entry is wrong in one way: no file, no port, --port without a value, two files, a baud
    // rate it does not take, a baud rate that is no number, a wait of 0, and an option it does not
    // know.
    const std::vector<std::vector<std::string>> bad = {
        {"transmit"},
        {"transmit", "A.HIX"},
        {"transmit", "A.HIX", "--port"},
        {"transmit", "A.HIX", "B.HIX", "--port", "/dev/ttyS0"},
        {"transmit", "A.HIX", "--port", "/dev/ttyS0", "--baud", "12345"},
        {"transmit", "A.HIX", "--port", "/dev/ttyS0", "--baud", "fast"},
        {"transmit", "A.HIX", "--port", "/dev/ttyS0", "--wait", "0"},
        {"transmit", "A.HIX", "--port", "/dev/ttyS0", "--parity", "even"},
    };
    for (const auto& args : bad) {
        const Result r = run(args);
        // The last argument labels a failing case in the test output.
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("usage: formwick-cli transmit"), std::string::npos) << args.back();
    }
}

// A well-formed command that cannot be carried out exits with 1. Since stderr must equal the
// message exactly, it prints only the reason and no usage text.
TEST_F(TransmitCli, RefusalsSayWhy) {
    const fs::path file = peer.folder() / "APP.HIX";
    // Four bytes of content are enough here: the second case must fail on the port, not on the
    // file.
    std::ofstream(file) << "data";
    // This path is never created, so opening it fails with no such device.
    const fs::path nothing = peer.folder() / "ttyNONE";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The first case has both a missing file and a missing port, yet only the file is named: the
    // file is checked before the port is opened.
    const Case cases[] = {
        {{"transmit", (peer.folder() / "MISSING.HIX").string(), "--port", nothing.string()},
         "Cannot read " + (peer.folder() / "MISSING.HIX").string() + ": no such file\n"},
        {{"transmit", file.string(), "--port", nothing.string()},
         "Cannot open the serial port " + nothing.string() + ": no such device\n"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err, c.message);
    }
}

TEST_F(TransmitCli, ApplicationFileArrivesIdentical) {
    std::string why;
    // A missing rb or a pty that cannot be started skips the test as a matter of the machine.
    // Failures after that are real and stop the test through ASSERT.
    if (find_ymodem_receiver().empty()) GTEST_SKIP() << "the YMODEM receiver rb is not installed (Debian package lrzsz)";
    if (!peer.start(why)) GTEST_SKIP() << why;
    const fs::path app = peer.folder() / "STOCK.HIX";
    // The file to send is made by the CLI's own build command from the bundled example, so a real
    // application file goes over the line.
    ASSERT_EQ(run({"build", std::string(FORMWICK_EXAMPLES) + "/stock.json", app.string()}).status, 0);
    ASSERT_TRUE(peer.start_receiver({}, why)) << why;
    ASSERT_TRUE(peer.hold_sender_end(why)) << why;

    // --wait is in seconds, as the fleet test's "within 5 s" message shows.
    const Result r = run({"transmit", app.string(), "--port", peer.sender_end(), "--wait", "20"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the base name is printed, together with the byte count that fs::file_size reports for
    // the built file.
    const std::string sent = "STOCK.HIX sent: " + std::to_string(fs::file_size(app)) + " bytes\n";
    EXPECT_TRUE(r.out.ends_with(sent)) << r.out;
    EXPECT_NE(r.out.find("Sending STOCK.HIX"), std::string::npos) << r.out;
    // rb has the whole file once it confirmed its end (see the fleet tests).
    EXPECT_EQ(read_file(peer.received() / "STOCK.HIX"), read_file(app)) << peer.receiver_log();
}

// Six distinct ports take part. cradles[0] is given twice but counted once, as the "3 of 6"
// summary shows. The list file adds cradles[1], cradles[2] and the missing device.
TEST_F(TransmitCli, FleetWithADeadAndASilentPort) {
    std::string why;
    if (find_ymodem_receiver().empty()) GTEST_SKIP() << "the YMODEM receiver rb is not installed (Debian package lrzsz)";
    const fs::path app = peer.folder() / "APP.HIX";
    {
        std::string bytes(50000, '\0');
        // The pattern over 50000 bytes shifts every 700 bytes, so a block written at the wrong
        // place changes the received file.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + i / 700);
        std::ofstream(app, std::ios::binary) << bytes;
    }
    // Three terminals in their cradles, one cradle without a terminal (a pty
    // nobody answers on), one port in use by another program and one port
    // that is not there.
    std::vector<std::unique_ptr<PtyPeer>> cradles;
    for (int i = 0; i < 5; ++i) {
        cradles.push_back(std::make_unique<PtyPeer>());
        if (!cradles.back()->start(why)) GTEST_SKIP() << why;
        // cradles[3] gets no receiver and stays silent; cradles[4] is opened below by another
        // PosixSerialPort.
        if (i >= 3) continue; // the silent one and the busy one
        ASSERT_TRUE(cradles.back()->start_receiver({}, why)) << why;
        ASSERT_TRUE(cradles.back()->hold_sender_end(why)) << why;
    }
    // Holding cradles[4]'s sender end open at 115200 for the whole run is what makes the CLI
    // report that port as in use by another program.
    formwick::PosixSerialPort other_program;
    ASSERT_TRUE(other_program.open(cradles[4]->sender_end(), 115200, why)) << why;
    const std::string missing = (peer.folder() / "ttyUSB9").string();
    const fs::path list = peer.folder() / "cradles.txt";
    // The list holds a comment line, a blank line and a name wrapped in spaces. All three are
    // skipped or trimmed, since cradles[2] still receives the file.
    std::ofstream(list) << "# the cradles of the left shelf\n"
                        << cradles[1]->sender_end() << "\n\n  " << cradles[2]->sender_end() << "  \n"
                        << missing << "\n";
    const Result r = run({"transmit", app.string(), "--port", cradles[0]->sender_end(), "--ports-from", list.string(),
                          "--port", cradles[3]->sender_end(), "--port", cradles[0]->sender_end(), "--port",
                          cradles[4]->sender_end(), "--wait", "5"});
    // Any failing port makes the exit status 1, even though three terminals got the file.
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // rb has written the whole file once it confirmed its end, before the
    // sender ends. (Whether rb then sees the end of the batch at once is up
    // to rb: it sometimes drops the block that answers its request and asks
    // again ten seconds later.)
    for (int i = 0; i < 3; ++i) {
        // In a fleet, each result line is prefixed with its port.
        EXPECT_NE(r.out.find(cradles[i]->sender_end() + ": APP.HIX sent: 50000 bytes\n"), std::string::npos) << r.out;
        EXPECT_TRUE(read_file(cradles[i]->received() / "APP.HIX") == read_file(app)) << i << cradles[i]->receiver_log();
    }
    EXPECT_NE(r.err.find(missing + ": Cannot open the serial port " + missing + ": no such device\n"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(cradles[3]->sender_end() + ": No answer from the receiver within 5 s"), std::string::npos)
        << r.err;
    // The summary closes stderr. It lists the failures in the order the ports were given, each
    // with a short reason.
    EXPECT_TRUE(r.err.ends_with("3 of 6 terminals received APP.HIX; " + missing + ": no such device; " +
                                cradles[3]->sender_end() + ": no answer; " + cradles[4]->sender_end() +
                                ": in use by another program\n"))
        << r.err;
}

// When every port succeeds, the summary goes to stdout and the status is 0.
TEST_F(TransmitCli, FleetAllReceiving) {
    std::string why;
    if (find_ymodem_receiver().empty()) GTEST_SKIP() << "the YMODEM receiver rb is not installed (Debian package lrzsz)";
    const fs::path app = peer.folder() / "APP.HIX";
    std::ofstream(app, std::ios::binary) << std::string(3000, 'a');
    std::vector<std::unique_ptr<PtyPeer>> cradles;
    std::vector<std::string> args = {"transmit", app.string(), "--wait", "30"};
    for (int i = 0; i < 2; ++i) {
        cradles.push_back(std::make_unique<PtyPeer>());
        if (!cradles.back()->start(why)) GTEST_SKIP() << why;
        ASSERT_TRUE(cradles.back()->start_receiver({}, why)) << why;
        ASSERT_TRUE(cradles.back()->hold_sender_end(why)) << why;
        // Each cradle adds its own --port flag after --wait.
        args.insert(args.end(), {"--port", cradles.back()->sender_end()});
    }
    const Result r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.ends_with("2 of 2 terminals received APP.HIX\n")) << r.out;
    for (auto& c : cradles) EXPECT_EQ(read_file(c->received() / "APP.HIX"), std::string(3000, 'a')) << c->receiver_log();
}

} // namespace
