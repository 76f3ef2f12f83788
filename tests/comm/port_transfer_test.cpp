// Sending over a scripted port: what the transfer reads, opens and writes,
// and the events a progress window gets, from the start to every kind of end.
#include "comm/file_sender.h"
#include "comm/port_transfer.h"

#include "fake_link.h"
#include "recording_observer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace formwick;
using namespace formwick::ymodem;
using formwick::test::FakeLink;
using formwick::test::RecordingObserver;
namespace fs = std::filesystem;

namespace {

// Builds a transfer over a FakeLink with the port already chosen. Members are built in declaration
// order: dir needs temp, file needs dir, and sender and transfer need the members above them. The
// constructor body writes the 1500-byte file only after sender already exists.
class SendingTest : public ::testing::Test {
  protected:
    SendingTest() {
        std::ofstream(file, std::ios::binary) << std::string(1500, 'x');
        transfer.set_port("/dev/ttyTEST");
    }

    // These values surface in the tests: start gives the 3000 ms deadline and the "within 3 s"
    // text, and answer gives the 1000 ms tick that ends an abort.
    static YmodemTimeouts timeouts() {
        YmodemTimeouts t;
        t.start = Millis(3000);
        t.answer = Millis(1000);
        t.tries = 2;
        return t;
    }
    // Both helpers pass the fixed clock `now`, which stays at 0, so time moves only when a test
    // hands tick a later value.
    bool start() { return transfer.start(sender, now); }
    void answer(Bytes bytes) { transfer.receive(bytes, now); }

    formwick::testing::TempDir temp{"formwick-sending"};
    const fs::path& dir = temp.path();
    fs::path file = dir / "APP.HIX";
    Millis now{0};
    FakeLink link;
    RecordingObserver observer;
    FileSender sender{file, timeouts()};
    PortTransfer transfer{link, observer};
};

// Traces 1500 bytes through the exchange: a 128-byte header block goes out on the first C, one
// 1024-byte block and then a second 1024-byte block carry the data, EOT follows, and an
// end-of-batch block closes the batch. The 68 is 1024 * 100 / 1500 = 68.27, cut down to a whole
// number.
TEST_F(SendingTest, EventsOfAWholeTransfer) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(transfer.running());
    EXPECT_EQ(link.device, "/dev/ttyTEST");
    EXPECT_EQ(link.baud, 115200);
    EXPECT_EQ(observer.last(),
              (TransferEvent{0, TransferStatus::Waiting, "Waiting for the receiver on /dev/ttyTEST (115200 baud)"}));
    // The receiver's first C brings the header, and the event still shows 0 of 1500 bytes.
    answer({kCrcRequest});
    EXPECT_EQ(observer.last(), (TransferEvent{0, TransferStatus::Sending, "Sending APP.HIX: 0 of 1500 bytes"}));
    // ACKs the header and asks for the data with a new C.
    answer({kAck, kCrcRequest});
    answer({kAck});
    EXPECT_EQ(observer.last(), (TransferEvent{68, TransferStatus::Sending, "Sending APP.HIX: 1024 of 1500 bytes"}));
    // This ACK answers the second block, and the next one answers EOT, which moves the transfer to
    // Finishing.
    answer({kAck});
    answer({kAck});
    EXPECT_EQ(observer.last().status, TransferStatus::Finishing);
    // The C asks for the end-of-batch block, and its ACK completes the transfer.
    answer({kCrcRequest});
    answer({kAck});
    EXPECT_FALSE(transfer.running());
    EXPECT_EQ(observer.last(), (TransferEvent{100, TransferStatus::Complete, "APP.HIX sent: 1500 bytes"}));
    // finals counts events whose status is no longer under way, so exactly one ends the transfer.
    EXPECT_EQ(observer.finals(), 1);
    EXPECT_EQ(link.closes, 1);
    // Header, two data blocks, EOT and the end of the batch went out.
    EXPECT_EQ(link.written.size(), 133u + 1029u + 1029u + 1u + 133u);
    // Nothing repeats an event: each differs from the one before.
    for (std::size_t i = 1; i < observer.events.size(); ++i)
        EXPECT_FALSE(observer.events[i] == observer.events[i - 1]) << i;
}

// A file path is checked before any port is opened, so link.device stays empty. One transfer is
// reused for every case, which shows that a refused start leaves it idle.
TEST_F(SendingTest, AFileThatCannotBeReadNeverOpensThePort) {
    fs::create_directory(dir / "folder");
    struct Case {
        fs::path path;
        std::string text;
    };
    const Case cases[] = {
        {"", "No file to send"},
        {dir / "missing.HIX", "Cannot read " + (dir / "missing.HIX").string() + ": no such file"},
        {dir / "folder", "Cannot read " + (dir / "folder").string() + ": not a regular file"},
    };
    for (const Case& c : cases) {
        FileSender other(c.path);
        EXPECT_FALSE(transfer.start(other, now)) << c.path;
        EXPECT_FALSE(transfer.running());
        EXPECT_EQ(observer.last(), (TransferEvent{0, TransferStatus::FileError, c.text})) << c.path;
    }
    EXPECT_EQ(link.device, "");
}

TEST_F(SendingTest, AFileWithoutReadPermission) {
    // chmod 0 removes every permission, but root reads the file anyway, so the test would not fail
    // as intended.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which reads any file";
    ::chmod(file.c_str(), 0);
    EXPECT_FALSE(start());
    EXPECT_EQ(observer.last(), (TransferEvent{0, TransferStatus::FileError, "Cannot read " + file.string() +
                                                                             ": Permission denied"}));
}

// The FakeLink's open_error makes the open fail with that reason. An empty port name is refused
// with its own text, and each refused start still sends a final event, so there are two in all.
TEST_F(SendingTest, PortThatCannotBeOpened) {
    link.open_error = "in use by another program";
    EXPECT_FALSE(start());
    EXPECT_EQ(observer.last(),
              (TransferEvent{0, TransferStatus::PortError,
                           "Cannot open the serial port /dev/ttyTEST: in use by another program"}));
    transfer.set_port("");
    EXPECT_FALSE(start());
    EXPECT_EQ(observer.last().text, "No serial port chosen");
    EXPECT_EQ(observer.finals(), 2);
}

TEST_F(SendingTest, PortFailingDuringTheTransfer) {
    ASSERT_TRUE(start());
    // The write fails on the first C, when the header goes out, so the failure is reported at
    // position 0 and the link is closed.
    link.write_error = "Input/output error";
    answer({kCrcRequest});
    EXPECT_FALSE(transfer.running());
    EXPECT_EQ(observer.last(), (TransferEvent{0, TransferStatus::LinkError,
                                            "The serial port /dev/ttyTEST failed: Input/output error"}));
    EXPECT_EQ(link.closes, 1);

    link.write_error.clear();
    ASSERT_TRUE(start());
    // A lost port also ends the transfer as a link error and closes the link a second time.
    transfer.port_lost("the port was closed at the other end");
    EXPECT_FALSE(transfer.running());
    EXPECT_EQ(observer.last().status, TransferStatus::LinkError);
    EXPECT_EQ(link.closes, 2);
}

TEST_F(SendingTest, AbortFromTheProgressWindowReachesTheReceiver) {
    // The callback runs while the transfer delivers an event, so abort is called from inside
    // receive. The 68 % event after block 1's ACK is the first one above 50.
    observer.on_event = [&](const TransferEvent& e) {
        if (e.position > 50 && e.status == TransferStatus::Sending) transfer.abort(now);
    };
    ASSERT_TRUE(start());
    answer({kCrcRequest});
    answer({kAck, kCrcRequest});
    answer({kAck}); // 68 %: the observer aborts
    EXPECT_EQ(Bytes(link.written.end() - 8, link.written.end()), Bytes(8, kCan));
    // The CANs went out behind block 2; the receiver still answers it.
    const std::size_t written = link.written.size();
    // The ACK for block 2 writes nothing more, and the transfer stays running without a final
    // event until the answer timeout has passed.
    answer({kAck});
    EXPECT_EQ(link.written.size(), written + 8);
    EXPECT_TRUE(transfer.running());
    EXPECT_EQ(observer.finals(), 0);
    // now + 1000 ms is the answer timeout, and the Aborted event keeps the last position, 68.
    transfer.tick(now + Millis(1000));
    EXPECT_FALSE(transfer.running());
    EXPECT_EQ(observer.last(), (TransferEvent{68, TransferStatus::Aborted, "Transfer aborted"}));
    EXPECT_EQ(link.closes, 1);
    // An abort after the transfer has ended adds no second final event.
    transfer.abort(now);
    EXPECT_EQ(observer.finals(), 1);
}

TEST_F(SendingTest, TimeOutsAndCancelEndWithAFailure) {
    ASSERT_TRUE(start());
    // The deadline is the start time 0 plus the 3000 ms start timeout, and a tick at exactly that
    // time already gives up.
    EXPECT_EQ(transfer.deadline(), Millis(3000));
    transfer.tick(Millis(3000));
    EXPECT_EQ(observer.last(), (TransferEvent{0, TransferStatus::NoReceiver,
                                            "No answer from the receiver within 3 s: is it waiting for a file?"}));
    EXPECT_TRUE(is_failure(observer.last().status));

    ASSERT_TRUE(start());
    // Two CANs after the C are taken as the receiver cancelling.
    answer({kCrcRequest, kCan, kCan});
    EXPECT_EQ(observer.last().status, TransferStatus::CancelledByReceiver);
    EXPECT_EQ(link.closes, 2);
}

TEST_F(SendingTest, GoingAwayMidTransferStopsTheReceiver) {
    {
        // Destroying a transfer while it is sending writes eight CANs and closes the link.
        PortTransfer other(link, observer);
        other.set_port("/dev/ttyTEST");
        ASSERT_TRUE(other.start(sender, now));
        other.receive(Bytes{kCrcRequest}, now);
    }
    EXPECT_EQ(Bytes(link.written.end() - 8, link.written.end()), Bytes(8, kCan));
    EXPECT_EQ(link.closes, 1);
}

TEST(TransferStatusRanges, WhatTheProgressWindowNeeds) {
    EXPECT_FALSE(is_under_way(TransferStatus::Complete));
    EXPECT_FALSE(is_failure(TransferStatus::Complete));
    EXPECT_FALSE(is_failure(TransferStatus::Aborted));
    EXPECT_TRUE(is_under_way(TransferStatus::Waiting));
    EXPECT_TRUE(is_under_way(TransferStatus::Finishing));
    EXPECT_TRUE(is_failure(TransferStatus::NoReceiver));
    // Finished statuses are numbered below 2000 and under-way statuses from 2000 up. Aborted
    // counts as neither under way nor a failure.
    EXPECT_LT(static_cast<int>(TransferStatus::Complete), 2000);
    EXPECT_GE(static_cast<int>(TransferStatus::Waiting), 2000);
}

} // namespace
