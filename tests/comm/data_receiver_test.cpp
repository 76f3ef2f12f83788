// The data receiver over a scripted port: the events a progress window gets
// and the file results, from the start to each kind of end.
#include "comm/data_receiver.h"

#include "fake_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

using namespace formwick;
using namespace formwick::ymodem;
using formwick::test::FakeLink;
namespace fs = std::filesystem;

namespace {

// Test observer that keeps every loader event in order and turns each ended file into its result
// line with file_result_text. The tests then compare the last event and the full list of results.
struct Recorder final : DataReceiverObserver {
    void loader_event(const LoaderEvent& e) override { events.push_back(e); }
    void file_ended(const ReceivedFile& f) override { results.push_back(file_result_text(f)); }
    std::vector<LoaderEvent> events;
    std::vector<std::string> results;
};

// Fixture: each test gets its own temporary folder, a FakeLink and a DataReceiver wired to both.
// The port and folder are set before any test calls start.
class DataReceiverTest : public ::testing::Test {
  protected:
    DataReceiverTest() {
        // mkdtemp replaces the XXXXXX in place, so the name must be a writable array rather than a
        // literal. The destructor removes the folder and everything received into it.
        char name[] = "/tmp/formwick-datarx-XXXXXX";
        dir = ::mkdtemp(name);
        receiver.set_port("/dev/ttyTEST");
        receiver.set_folder(dir);
    }
    ~DataReceiverTest() override { fs::remove_all(dir); }
    // Clears what the link has recorded before feeding the bytes, so that afterwards `written`
    // holds only the reply to this one input.
    void say(const Bytes& bytes) {
        link.written.clear();
        receiver.receive(bytes, now);
    }
    // The batch test sends 128 bytes and then 72 bytes. Only the 200 bytes named in the header end
    // up in the file, whatever the second block is padded with.
    static Bytes block(std::uint8_t n, const std::string& text) {
        return frame_block(n, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), kShortBlock, kPad);
    }

    fs::path dir;
    FakeLink link;
    Recorder recorder;
    // Members are built in declaration order, so link and recorder already exist when the receiver
    // takes them.
    DataReceiver receiver{link, recorder};
    // The clock stays at 1000 ms and is never advanced, so no deadline can pass during these
    // tests.
    Millis now{1000};
};

TEST_F(DataReceiverTest, BatchEventsAndResults) {
    ASSERT_TRUE(receiver.start(now));
    EXPECT_EQ(link.device, "/dev/ttyTEST");
    EXPECT_EQ(link.baud, 115200);
    EXPECT_EQ(link.written, Bytes{kCrcRequest});
    EXPECT_EQ(recorder.events.back(),
              (LoaderEvent{0, LoaderStatus::Waiting, "Waiting for the sender on /dev/ttyTEST (115200 baud)"}));
    say(header_block({"Data1.txt", 200, {}}));
    EXPECT_EQ(recorder.events.back(), (LoaderEvent{0, LoaderStatus::Receiving, "Receiving Data1.txt: 0 of 200 bytes"}));
    say(block(1, std::string(128, 'a')));
    // 128 of 200 bytes gives position 64, a percentage of the header's size.
    EXPECT_EQ(recorder.events.back(), (LoaderEvent{64, LoaderStatus::Receiving, "Receiving Data1.txt: 128 of 200 bytes"}));
    say(block(2, std::string(72, 'b')));
    // YMODEM ends a file with an EOT that is answered with NAK, and then a second EOT. The result
    // line appears only after the second one.
    say({kEot});
    say({kEot});
    EXPECT_EQ(recorder.results, std::vector<std::string>{"Data1.txt arrived: 200 bytes"});
    EXPECT_EQ(recorder.events.back(), (LoaderEvent{0, LoaderStatus::Waiting, "Waiting for the next file on /dev/ttyTEST"}));
    // The empty end-of-batch header stops the receiver and closes the port once. It also reports
    // Complete at position 100 with the count of files received.
    say(end_of_batch_block());
    EXPECT_FALSE(receiver.running());
    EXPECT_EQ(link.closes, 1);
    EXPECT_EQ(recorder.events.back(),
              (LoaderEvent{100, LoaderStatus::Complete, "1 file received into " + dir.string()}));
    EXPECT_TRUE(receiver.all_arrived());
    EXPECT_EQ(fs::file_size(dir / "Data1.txt"), 200u);
}

TEST_F(DataReceiverTest, PortFailingMidFileLeavesNothing) {
    ASSERT_TRUE(receiver.start(now));
    say(header_block({"Data1.txt", 2000, {}}));
    say(block(1, std::string(128, 'a')));
    // Once a block has been received, a port failure must remove the partial file: the folder is
    // checked as empty below.
    receiver.link_failed("Input/output error");
    EXPECT_FALSE(receiver.running());
    EXPECT_EQ(recorder.events.back().status, LoaderStatus::LinkError);
    EXPECT_EQ(recorder.events.back().text, "The serial port /dev/ttyTEST failed: Input/output error");
    EXPECT_EQ(recorder.results,
              std::vector<std::string>{"Data1.txt did not arrive: The serial port /dev/ttyTEST failed: Input/output error"});
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(link.closes, 1);
    EXPECT_FALSE(receiver.all_arrived());
    // A write that fails ends it the same way.
    ASSERT_TRUE(receiver.start(now));
    // The failure now lands on the reply to the header, before any data has arrived.
    link.write_error = "gone";
    say(header_block({"Data2.txt", 10, {}}));
    EXPECT_FALSE(receiver.running());
    EXPECT_EQ(recorder.events.back().status, LoaderStatus::LinkError);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(DataReceiverTest, StartsThatFail) {
    link.open_error = "no such device";
    EXPECT_FALSE(receiver.start(now));
    EXPECT_EQ(recorder.events.back(),
              (LoaderEvent{0, LoaderStatus::PortError, "Cannot open the serial port /dev/ttyTEST: no such device"}));
    receiver.set_folder(dir / "none");
    EXPECT_FALSE(receiver.start(now));
    EXPECT_EQ(recorder.events.back(),
              (LoaderEvent{0, LoaderStatus::FileError, "No folder " + (dir / "none").string() + " to receive into"}));
    // Each failed start reports exactly one event, with no Waiting event before it.
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(DataReceiverTest, FileThatEndedShortFailsTheBatch) {
    ASSERT_TRUE(receiver.start(now));
    say(header_block({"A", 500, {}}));
    say(block(1, std::string(128, 'a')));
    // EOT after only 128 of 500 bytes: the file counts as not arrived. The batch then ends with
    // FilesMissing at position 0 rather than Complete.
    say({kEot});
    say({kEot});
    say(end_of_batch_block());
    EXPECT_EQ(recorder.results, std::vector<std::string>{"A did not arrive: the sender ended it after 128 of 500 bytes"});
    EXPECT_EQ(recorder.events.back(), (LoaderEvent{0, LoaderStatus::FilesMissing,
                                                   "0 files received into " + dir.string() + "; 1 file did not arrive"}));
    EXPECT_FALSE(receiver.all_arrived());
}

} // namespace
