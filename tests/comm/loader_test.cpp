// The loader over a scripted port: what it reads, opens and writes, and the
// events a progress window gets, from the start to every kind of end.
#include "comm/loader.h"

#include "fake_link.h"
#include "recording_observer.h"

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


// The fixture writes a 1500-byte file APP.HIX into a fresh temporary folder and points the loader
// at it and at the fake port. Short timeouts make deadlines easy to trace.
class LoaderTest : public ::testing::Test {
  protected:
    LoaderTest() {
        char name[] = "/tmp/formwick-loader-XXXXXX";
        dir = mkdtemp(name);
        file = dir / "APP.HIX";
        std::ofstream(file, std::ios::binary) << std::string(1500, 'x');
        loader.set_port("/dev/ttyTEST");
        loader.set_path(file);
    }
    ~LoaderTest() override { fs::remove_all(dir); }

    // The start timeout is 3 s, an answer may take 1 s, and each step gets 2 tries.
    static LoaderSettings settings() {
        LoaderSettings s;
        s.timeouts.start = Millis(3000);
        s.timeouts.answer = Millis(1000);
        s.timeouts.tries = 2;
        return s;
    }
    // Every answer arrives at the same fixed time, so no deadline passes unless a test calls tick.
    void answer(Bytes bytes) { loader.receive(bytes, now); }

    fs::path dir, file;
    Millis now{0};
    FakeLink link;
    RecordingObserver observer;
    // Declared last, so the link, observer and settings it takes already exist.
    Loader loader{link, observer, settings()};
};

TEST_F(LoaderTest, EventsOfAWholeTransfer) {
    ASSERT_TRUE(loader.start(now));
    EXPECT_TRUE(loader.running());
    EXPECT_EQ(link.device, "/dev/ttyTEST");
    EXPECT_EQ(link.baud, 115200);
    EXPECT_EQ(observer.last(),
              (LoaderEvent{0, LoaderStatus::Waiting, "Waiting for the receiver on /dev/ttyTEST (115200 baud)"}));
    answer({kCrcRequest});
    EXPECT_EQ(observer.last(), (LoaderEvent{0, LoaderStatus::Sending, "Sending APP.HIX: 0 of 1500 bytes"}));
    // The ACK accepts the header, and the following C asks for the data.
    answer({kAck, kCrcRequest});
    answer({kAck});
    // 1024 of 1500 bytes is 68.27 %, reported as 68.
    EXPECT_EQ(observer.last(), (LoaderEvent{68, LoaderStatus::Sending, "Sending APP.HIX: 1024 of 1500 bytes"}));
    answer({kAck});
    // The first ACK takes the second block and the second takes the EOT, which leaves only the end
    // of the batch to send.
    answer({kAck});
    EXPECT_EQ(observer.last().status, LoaderStatus::Finishing);
    answer({kCrcRequest});
    answer({kAck});
    EXPECT_FALSE(loader.running());
    EXPECT_EQ(observer.last(), (LoaderEvent{100, LoaderStatus::Complete, "APP.HIX sent: 1500 bytes"}));
    EXPECT_EQ(observer.finals(), 1);
    EXPECT_EQ(link.closes, 1);
    // Header, two data blocks, EOT and the end of the batch went out.
    EXPECT_EQ(link.written.size(), 133u + 1029u + 1029u + 1u + 133u);
    // Nothing repeats an event: each differs from the one before.
    for (std::size_t i = 1; i < observer.events.size(); ++i)
        EXPECT_FALSE(observer.events[i] == observer.events[i - 1]) << i;
}

TEST_F(LoaderTest, AFileThatCannotBeReadNeverOpensThePort) {
    fs::create_directory(dir / "folder");
    struct Case {
        fs::path path;
        std::string text;
    };
    // Each case fails before the port is touched, which is why link.device is still empty
    // afterwards.
    const Case cases[] = {
        {"", "No file to send"},
        {dir / "missing.HIX", "Cannot read " + (dir / "missing.HIX").string() + ": no such file"},
        {dir / "folder", "Cannot read " + (dir / "folder").string() + ": not a regular file"},
    };
    for (const Case& c : cases) {
        loader.set_path(c.path);
        EXPECT_FALSE(loader.start(now)) << c.path;
        EXPECT_FALSE(loader.running());
        EXPECT_EQ(observer.last(), (LoaderEvent{0, LoaderStatus::FileError, c.text})) << c.path;
    }
    EXPECT_EQ(link.device, "");
}

TEST_F(LoaderTest, AFileWithoutReadPermission) {
    // root can read a file even with mode 0, so the case cannot fail there.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which reads any file";
    ::chmod(file.c_str(), 0);
    EXPECT_FALSE(loader.start(now));
    EXPECT_EQ(observer.last(), (LoaderEvent{0, LoaderStatus::FileError, "Cannot read " + file.string() +
                                                                             ": Permission denied"}));
}

TEST_F(LoaderTest, PortThatCannotBeOpened) {
    link.open_error = "in use by another program";
    EXPECT_FALSE(loader.start(now));
    EXPECT_EQ(observer.last(),
              (LoaderEvent{0, LoaderStatus::PortError,
                           "Cannot open the serial port /dev/ttyTEST: in use by another program"}));
    // An empty port name fails before any open. Each failed start counts as one final event.
    loader.set_port("");
    EXPECT_FALSE(loader.start(now));
    EXPECT_EQ(observer.last().text, "No serial port chosen");
    EXPECT_EQ(observer.finals(), 2);
}

TEST_F(LoaderTest, PortFailingDuringTheTransfer) {
    ASSERT_TRUE(loader.start(now));
    link.write_error = "Input/output error";
    // The write of the header in reply to C fails: the run ends with LinkError and the port is
    // closed.
    answer({kCrcRequest});
    EXPECT_FALSE(loader.running());
    EXPECT_EQ(observer.last(), (LoaderEvent{0, LoaderStatus::LinkError,
                                            "The serial port /dev/ttyTEST failed: Input/output error"}));
    EXPECT_EQ(link.closes, 1);

    link.write_error.clear();
    ASSERT_TRUE(loader.start(now));
    // A failure reported from outside ends a running transfer the same way, and closes the port a
    // second time.
    loader.link_failed("the port was closed at the other end");
    EXPECT_FALSE(loader.running());
    EXPECT_EQ(observer.last().status, LoaderStatus::LinkError);
    EXPECT_EQ(link.closes, 2);
}

TEST_F(LoaderTest, AbortFromTheProgressWindowReachesTheReceiver) {
    // The observer aborts from inside its own event callback once past 50 %, which the loader must
    // handle while still sending that event.
    observer.on_event = [&](const LoaderEvent& e) {
        if (e.position > 50 && e.status == LoaderStatus::Sending) loader.abort(now);
    };
    ASSERT_TRUE(loader.start(now));
    answer({kCrcRequest});
    answer({kAck, kCrcRequest});
    answer({kAck}); // 68 %: the observer aborts
    // Aborting writes 8 CAN bytes, placed after block 2, which is already on its way.
    EXPECT_EQ(Bytes(link.written.end() - 8, link.written.end()), Bytes(8, kCan));
    // The CANs went out behind block 2; the receiver still answers it.
    const std::size_t written = link.written.size();
    answer({kAck});
    // Each further answer gets another 8 CANs. The loader keeps running with no final event until
    // its answer deadline passes.
    EXPECT_EQ(link.written.size(), written + 8);
    EXPECT_TRUE(loader.running());
    EXPECT_EQ(observer.finals(), 0);
    // 1000 ms later the answer deadline passes and the run ends Aborted at the last position, 68.
    loader.tick(now + Millis(1000));
    EXPECT_FALSE(loader.running());
    EXPECT_EQ(observer.last(), (LoaderEvent{68, LoaderStatus::Aborted, "Transfer aborted"}));
    EXPECT_EQ(link.closes, 1);
    // Aborting again after the end adds no second final event.
    loader.abort(now);
    EXPECT_EQ(observer.finals(), 1);
}

TEST_F(LoaderTest, TimeOutsAndCancelEndWithAFailure) {
    ASSERT_TRUE(loader.start(now));
    // The first deadline is now plus the 3 s start timeout. A tick exactly at it already counts as
    // no receiver.
    EXPECT_EQ(loader.deadline(), Millis(3000));
    loader.tick(Millis(3000));
    EXPECT_EQ(observer.last(), (LoaderEvent{0, LoaderStatus::NoReceiver,
                                            "No answer from the receiver within 3 s: is it waiting for a file?"}));
    EXPECT_TRUE(is_failure(observer.last().status));

    ASSERT_TRUE(loader.start(now));
    // Two CANs after the C end the run as cancelled by the receiver.
    answer({kCrcRequest, kCan, kCan});
    EXPECT_EQ(observer.last().status, LoaderStatus::CancelledByReceiver);
    EXPECT_EQ(link.closes, 2);
}

TEST_F(LoaderTest, GoingAwayMidTransferStopsTheReceiver) {
    {
        // This loader is destroyed while it is sending. Its destructor must write 8 CANs and close
        // the port.
        Loader other(link, observer, settings());
        other.set_port("/dev/ttyTEST");
        other.set_path(file);
        ASSERT_TRUE(other.start(now));
        other.receive(Bytes{kCrcRequest}, now);
    }
    EXPECT_EQ(Bytes(link.written.end() - 8, link.written.end()), Bytes(8, kCan));
    EXPECT_EQ(link.closes, 1);
}

TEST(LoaderStatusRanges, WhatTheProgressWindowNeeds) {
    EXPECT_FALSE(is_under_way(LoaderStatus::Complete));
    EXPECT_FALSE(is_failure(LoaderStatus::Complete));
    EXPECT_FALSE(is_failure(LoaderStatus::Aborted));
    EXPECT_TRUE(is_under_way(LoaderStatus::Waiting));
    EXPECT_TRUE(is_under_way(LoaderStatus::Finishing));
    EXPECT_TRUE(is_failure(LoaderStatus::NoReceiver));
    // Ending statuses lie below 2000 and under-way ones at or above 2000: the test pins Complete
    // and Waiting on either side.
    EXPECT_LT(static_cast<int>(LoaderStatus::Complete), 2000);
    EXPECT_GE(static_cast<int>(LoaderStatus::Waiting), 2000);
}

} // namespace
