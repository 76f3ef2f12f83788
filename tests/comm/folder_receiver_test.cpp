// Receiving over a scripted port: the events a progress window gets and the
// file results, from the start to each kind of end.
#include "comm/folder_receiver.h"
#include "comm/port_transfer.h"

#include "fake_link.h"
#include "recording_observer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace formwick;
using namespace formwick::ymodem;
using formwick::test::FakeLink;
using formwick::test::RecordingObserver;
namespace fs = std::filesystem;

namespace {

// PortTransfer drives the fake link and reports progress events to recorder. FolderReceiver writes
// files into the temporary folder and reports each ended file through the on_file_ended callback.
class ReceivingTest : public ::testing::Test {
  protected:
    ReceivingTest() {
        transfer.set_port("/dev/ttyTEST");
        // The callback is registered before any start, so every file that ends, arrived or not,
        // adds one line to results.
        receiver.on_file_ended([this](const ReceivedFile& f) { results.push_back(file_result_text(f)); });
    }
    // The receiver is passed at each start, which lets StartsThatFail start the same transfer with
    // a different receiver.
    bool start() { return transfer.start(receiver, now); }
    void say(const Bytes& bytes) {
        link.written.clear();
        transfer.receive(bytes, now);
    }
    static Bytes block(std::uint8_t n, const std::string& text) {
        return frame_block(n, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), kShortBlock, kPad);
    }

    formwick::testing::TempDir temp{"formwick-receiving"};
    // This is a reference into temp, which is declared first, so the path exists before receiver
    // is built from it.
    const fs::path& dir = temp.path();
    FakeLink link;
    RecordingObserver recorder;
    std::vector<std::string> results; // each file's result line, as it ended
    FolderReceiver receiver{dir};
    // Declared after link and recorder, which it takes at construction.
    PortTransfer transfer{link, recorder};
    Millis now{1000};
};

TEST_F(ReceivingTest, BatchEventsAndResults) {
    ASSERT_TRUE(start());
    EXPECT_EQ(link.device, "/dev/ttyTEST");
    EXPECT_EQ(link.baud, 115200);
    EXPECT_EQ(link.written, Bytes{kCrcRequest});
    EXPECT_EQ(recorder.events.back(),
              (TransferEvent{0, TransferStatus::Waiting, "Waiting for the sender on /dev/ttyTEST (115200 baud)"}));
    say(header_block({"Data1.txt", 200, {}}));
    EXPECT_EQ(recorder.events.back(), (TransferEvent{0, TransferStatus::Receiving, "Receiving Data1.txt: 0 of 200 bytes"}));
    say(block(1, std::string(128, 'a')));
    // 128 of 200 bytes is position 64.
    EXPECT_EQ(recorder.events.back(), (TransferEvent{64, TransferStatus::Receiving, "Receiving Data1.txt: 128 of 200 bytes"}));
    say(block(2, std::string(72, 'b')));
    // The first EOT is refused and the second one completes the file. Only then does the result
    // line appear.
    say({kEot});
    say({kEot});
    EXPECT_EQ(results, std::vector<std::string>{"Data1.txt arrived: 200 bytes"});
    EXPECT_EQ(recorder.events.back(), (TransferEvent{0, TransferStatus::Waiting, "Waiting for the next file on /dev/ttyTEST"}));
    // The empty end-of-batch header ends the run, closes the port once and reports Complete at
    // 100.
    say(end_of_batch_block());
    EXPECT_FALSE(transfer.running());
    EXPECT_EQ(link.closes, 1);
    EXPECT_EQ(recorder.events.back(),
              (TransferEvent{100, TransferStatus::Complete, "1 file received into " + dir.string()}));
    EXPECT_TRUE(receiver.all_arrived());
    EXPECT_EQ(fs::file_size(dir / "Data1.txt"), 200u);
}

TEST_F(ReceivingTest, PortFailingMidFileLeavesNothing) {
    ASSERT_TRUE(start());
    say(header_block({"Data1.txt", 2000, {}}));
    say(block(1, std::string(128, 'a')));
    // A lost port in the middle of a file ends the run with LinkError. The file's result line
    // gives the same port message, and no partial file is left behind.
    transfer.port_lost("Input/output error");
    EXPECT_FALSE(transfer.running());
    EXPECT_EQ(recorder.events.back().status, TransferStatus::LinkError);
    EXPECT_EQ(recorder.events.back().text, "The serial port /dev/ttyTEST failed: Input/output error");
    EXPECT_EQ(results,
              std::vector<std::string>{"Data1.txt did not arrive: The serial port /dev/ttyTEST failed: Input/output error"});
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(link.closes, 1);
    EXPECT_FALSE(receiver.all_arrived());
    // A write that fails ends it the same way.
    ASSERT_TRUE(start());
    // Now the write of the reply to the header fails, which ends the run the same way.
    link.write_error = "gone";
    say(header_block({"Data2.txt", 10, {}}));
    EXPECT_FALSE(transfer.running());
    EXPECT_EQ(recorder.events.back().status, TransferStatus::LinkError);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ReceivingTest, StartsThatFail) {
    link.open_error = "no such device";
    EXPECT_FALSE(start());
    EXPECT_EQ(recorder.events.back(),
              (TransferEvent{0, TransferStatus::PortError, "Cannot open the serial port /dev/ttyTEST: no such device"}));
    // A receiver whose folder does not exist is refused at start with FileError, so only two
    // events are recorded in the test.
    FolderReceiver nowhere(dir / "none");
    EXPECT_FALSE(transfer.start(nowhere, now));
    EXPECT_EQ(recorder.events.back(),
              (TransferEvent{0, TransferStatus::FileError, "No folder " + (dir / "none").string() + " to receive into"}));
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(ReceivingTest, FileThatEndedShortFailsTheBatch) {
    ASSERT_TRUE(start());
    say(header_block({"A", 500, {}}));
    say(block(1, std::string(128, 'a')));
    // EOT after 128 of 500 bytes: the file is reported short and the batch ends with FilesMissing.
    say({kEot});
    say({kEot});
    say(end_of_batch_block());
    EXPECT_EQ(results, std::vector<std::string>{"A did not arrive: the sender ended it after 128 of 500 bytes"});
    EXPECT_EQ(recorder.events.back(), (TransferEvent{0, TransferStatus::FilesMissing,
                                                   "0 files received into " + dir.string() + "; 1 file did not arrive"}));
    EXPECT_FALSE(receiver.all_arrived());
}

} // namespace
