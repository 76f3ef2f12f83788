// Receiving from an independent sender, lrzsz's sb, over a pseudo-terminal
// pair: a cancel on either side, a sender that falls silent and noise on
// the line each end clearly, and leave nothing half-written in the folder.
#include "comm/folder_receiver.h"
#include "comm/port_transfer.h"
#include "comm/posix_transfer.h"

#include "recording_observer.h"
#include "tests/support/pty_peer.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>

using namespace formwick;
using namespace formwick::test;
using formwick::testing::read_file;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

class SbReceive : public ::testing::Test {
  protected:
    SbReceive() {
        fs::create_directory(inbox());
        timeouts.start = milliseconds(30000);
        file = peer.folder() / "BIG.DAT";
        std::mt19937 random(3);
        std::string bytes(1 << 20, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void SetUp() override {
        if (find_ymodem_sender().empty()) GTEST_SKIP() << "the YMODEM sender sb is not installed (Debian package lrzsz)";
    }
    void on_pty(const std::vector<std::string>& args) {
        std::string why;
        if (!peer.start(why)) GTEST_SKIP() << why;
        ASSERT_TRUE(peer.start_sender(args, why)) << why;
        ASSERT_TRUE(peer.hold_far_end(why)) << why;
    }
    // Receives until the batch ends; the final event.
    TransferEvent run() {
        PosixSerialPort port;
        PortTransfer transfer(port, recorder);
        FolderReceiver receiver(inbox(), timeouts);
        receiver.on_file_ended([this](const ReceivedFile& f) { ended.push_back(f); });
        running = &transfer;
        transfer.set_port(peer.sender_end());
        if (transfer.start(receiver, steady_now())) drive_transfer(transfer, port, stop);
        running = nullptr;
        all_arrived = receiver.all_arrived();
        return transfer.last_event();
    }
    std::vector<std::string> inbox_names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(inbox())) names.push_back(e.path().filename());
        return names;
    }
    fs::path inbox() const { return peer.folder() / "inbox"; }

    PtyPeer peer;
    fs::path file;
    ReceiverTimeouts timeouts;
    RecordingObserver recorder;
    std::vector<ReceivedFile> ended; // each file, as it ended
    PortTransfer* running = nullptr;
    std::atomic<bool> stop{false};
    bool all_arrived = false;
};

TEST_F(SbReceive, SenderCancellingMidWay) {
    // sb on pipes, so its cancel is not flushed away with a pseudo-terminal.
    std::string why;
    if (!peer.start_sender_with_pipes({"-k", file.filename()}, why)) GTEST_SKIP() << why;
    bool signalled = false;
    recorder.on_event = [&](const TransferEvent& e) {
        if (e.status == TransferStatus::Receiving && e.position >= 10 && !signalled) {
            peer.sender().signal(SIGINT); // sb cancels (CANs) as it ends
            signalled = true;
        }
    };
    const TransferEvent end = run();
    EXPECT_EQ(end.status, TransferStatus::CancelledBySender) << end.text << "\n" << peer.sender_log();
    EXPECT_EQ(end.text, "The sender cancelled the transfer");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(file_result_text(ended[0]), "BIG.DAT did not arrive: The sender cancelled the transfer");
    EXPECT_TRUE(inbox_names().empty()); // no part file left either
    EXPECT_FALSE(all_arrived);
}

TEST_F(SbReceive, SenderFallingSilentMidWay) {
    on_pty({"-k", file.filename()});
    if (HasFatalFailure() || IsSkipped()) return;
    timeouts.answer = milliseconds(300);
    timeouts.tries = 3;
    recorder.on_event = [&](const TransferEvent& e) {
        if (e.status == TransferStatus::Receiving && e.position >= 10) peer.sender().signal(SIGSTOP);
    };
    const auto began = std::chrono::steady_clock::now();
    const TransferEvent end = run();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60));
    EXPECT_EQ(end.status, TransferStatus::NoAnswer) << end.text;
    EXPECT_EQ(end.text, "The sender stopped sending: no block within 300 ms, 3 times");
    EXPECT_TRUE(inbox_names().empty());
}

TEST_F(SbReceive, AbortReachesTheSender) {
    std::string why;
    if (!peer.start_sender_with_pipes({"-k", file.filename()}, why)) GTEST_SKIP() << why;
    recorder.on_event = [&](const TransferEvent& e) {
        if (e.status == TransferStatus::Receiving && e.position >= 10 && running) running->abort(steady_now());
    };
    const TransferEvent end = run();
    EXPECT_EQ(end.status, TransferStatus::Aborted);
    EXPECT_EQ(end.text, "Transfer aborted");
    const int status = peer.sender().wait(milliseconds(20000));
    EXPECT_NE(status, -1) << "sb did not stop within 20 s\n" << peer.sender_log();
    EXPECT_NE(status, 0) << peer.sender_log();
    EXPECT_TRUE(inbox_names().empty());
}

TEST_F(SbReceive, NoiseOnTheLine) {
    on_pty({"-k", file.filename()});
    if (HasFatalFailure() || IsSkipped()) return;
    // At every tenth of the file a burst of noise joins the line. It holds no
    // CAN (two are a cancel) and no EOT: the NAK that answers a lone EOT
    // would reach sb as the answer to its next block, and the ACK that
    // follows its resend would then be taken for the one after (a weakness
    // of the protocol's single-byte answers, on the sender's side).
    std::mt19937 random(11);
    int last_tenth = 0;
    recorder.on_event = [&](const TransferEvent& e) {
        if (e.status != TransferStatus::Receiving || e.position / 10 == last_tenth) return;
        last_tenth = e.position / 10;
        std::string noise(24, '\0');
        for (char& c : noise) {
            c = static_cast<char>(random() % 0x18);
            if (c == 0x04) c = 0x05;
        }
        noise[0] = 0x02; // looks like the start of a long block
        ASSERT_TRUE(peer.write_from_far_end(noise));
    };
    const TransferEvent end = run();
    EXPECT_EQ(end.status, TransferStatus::Complete) << end.text << peer.sender_log();
    EXPECT_TRUE(all_arrived);
    EXPECT_TRUE(read_file(inbox() / "BIG.DAT") == read_file(file));
    EXPECT_GE(last_tenth, 9);
}

} // namespace
