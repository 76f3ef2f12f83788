// The receiver driven directly by a scripted sender on a clock the test
// owns: whole batches, damaged and repeated blocks, every time-out, cancels
// from either side.
#include "comm/ymodem_frame.h"
#include "comm/ymodem_receiver.h"
#include "memory_sink.h"

#include <gtest/gtest.h>

using namespace formwick;
using namespace formwick::ymodem;
using formwick::test::MemorySink;

namespace {

// i * 13 alone would repeat every 256 bytes, so i / 256 shifts each run, and `seed` sets files
// apart. A block placed at the wrong offset then shows as a mismatch.
Bytes file_bytes(std::size_t size, int seed = 0) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 13 + seed + i / 256);
    return b;
}

// The tests below pin these times down: a 'C' every 3 s and no sender after 9 s, 1 s to wait for a
// block, a NAK only after 200 ms of quiet, three tries, and 400 ms after the last CANs before the
// receiver stops.
ReceiverTimeouts quick() {
    ReceiverTimeouts t;
    t.start = Millis(9000);
    t.request = Millis(3000);
    t.answer = Millis(1000);
    t.gap = Millis(500);
    t.quiet = Millis(200);
    t.tries = 3;
    t.abort_linger = Millis(400);
    return t;
}

// This is the answer to a header and to a confirmed EOT: an ACK, then a 'C' asking for the next
// block with a CRC.
const Bytes kAckC{kAck, kCrcRequest};

// Runs one receiver on a clock the test moves by hand. say() feeds bytes at the current time, and
// wait() moves the clock before ticking; both hand back and clear what the receiver sent. `sink`
// is declared before `receiver` because members are built in declaration order and the receiver is
// given the sink.
struct Exchange {
    explicit Exchange(ReceiverTimeouts t = quick()) : receiver(sink, t) {
        // `now` is already 1000 here, since every member is built before the body runs. The
        // receiver's first output is kept in `first`.
        receiver.start(now);
        first = receiver.take_output();
    }
    Bytes say(const Bytes& bytes) {
        receiver.receive(bytes, now);
        return receiver.take_output();
    }
    Bytes wait(Millis t) {
        now += t;
        receiver.tick(now);
        return receiver.take_output();
    }
    // Block `n` of `data` as a sender frames it (1024 bytes unless `size` says).
    static Bytes block(std::uint8_t n, const Bytes& data, std::size_t offset, std::size_t size = kLongBlock) {
        // Takes the bytes of `data` left at `offset`, at most `size`. For 2500 bytes at offset
        // 2048 that is 452, padded with kPad to 1024; past the end it is 0, which gives an
        // all-padding block.
        const std::size_t have = offset < data.size() ? std::min(size, data.size() - offset) : 0;
        return frame_block(n, data.data() + offset, have, size, kPad);
    }
    // Sends the header and every block of `data`, expecting the usual answers.
    void send_file(const std::string& name, const Bytes& data) {
        ASSERT_EQ(say(header_block({name, data.size(), {}})), kAckC) << name;
        std::uint8_t n = 1;
        // Block numbers start at 1. An empty file sends no data block and goes straight to the
        // EOTs.
        for (std::size_t offset = 0; offset < data.size(); offset += kLongBlock, ++n)
            ASSERT_EQ(say(block(n, data, offset)), Bytes{kAck}) << name << " block " << int(n);
        // The first EOT is answered with a NAK and only the repeated one is confirmed, so a single
        // EOT made by noise does not end a file.
        ASSERT_EQ(say({kEot}), Bytes{kNak});
        ASSERT_EQ(say({kEot}), kAckC);
    }

    MemorySink sink;
    YmodemReceiver receiver;
    Millis now{1000};
    Bytes first;
};

// Sends three files in one batch, one of them empty and one of a single byte, then the block that
// ends the batch. The receiver opens with a lone 'C'.
TEST(YmodemReceiver, BatchOfSeveralFiles) {
    Exchange x;
    EXPECT_EQ(x.first, Bytes{kCrcRequest});
    const Bytes a = file_bytes(2500, 1), b = file_bytes(0), c = file_bytes(1, 3);
    x.send_file("A.TXT", a);
    x.send_file("EMPTY", b);
    // A last piece of at most 128 bytes may come in a short block.
    ASSERT_EQ(x.say(header_block({"C.DAT", 1, {0123, 0100644}})), kAckC);
    EXPECT_EQ(x.say(Exchange::block(1, c, 0, kShortBlock)), Bytes{kAck});
    EXPECT_EQ(x.say({kEot}), Bytes{kNak});
    EXPECT_EQ(x.say({kEot}), kAckC);
    // The end-of-batch block gets a plain ACK with no 'C', and the receiver stops with no message.
    EXPECT_EQ(x.say(end_of_batch_block()), Bytes{kAck});

    EXPECT_FALSE(x.receiver.running());
    EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::Complete);
    EXPECT_EQ(x.receiver.message(), "");
    // The padding of the last block is not kept: each file has its header's size.
    EXPECT_EQ(x.sink.kept.at("A.TXT"), a);
    EXPECT_EQ(x.sink.kept.at("EMPTY"), b);
    EXPECT_EQ(x.sink.kept.at("C.DAT"), c);
    // 0123 and 0100644 are the octal time and mode from C.DAT's header, the last one the sink saw.
    EXPECT_EQ(x.sink.headers.back().stamp, (FileStamp{0123, 0100644}));
    ASSERT_EQ(x.receiver.files().size(), 3u);
    for (const ReceivedFile& f : x.receiver.files()) {
        EXPECT_EQ(f.state, ReceivedFile::State::Complete) << f.name;
        EXPECT_EQ(f.stored, f.name);
        // Each file's received count equals its header's size, and every header here has a size.
        EXPECT_EQ(f.received, *f.size);
    }
}

// The header holds only the name, framed by hand with zero padding. With no size to trim to, the
// whole 128-byte block of a 100-byte file is kept.
TEST(YmodemReceiver, HeaderWithoutSizeKeepsWholeBlocks) {
    Exchange x;
    ASSERT_EQ(x.say(frame_block(0, reinterpret_cast<const std::uint8_t*>("OLD.TXT"), 7, kShortBlock, 0)), kAckC);
    const Bytes data = file_bytes(100);
    EXPECT_EQ(x.say(Exchange::block(1, data, 0, kShortBlock)), Bytes{kAck});
    x.say({kEot});
    x.say({kEot});
    ASSERT_EQ(x.sink.kept.at("OLD.TXT").size(), kShortBlock);
    EXPECT_FALSE(x.sink.headers[0].size.has_value());
}

// A block sent again with the number of the one just taken is answered with an ACK but not written
// twice, so the kept file still equals the data.
TEST(YmodemReceiver, BlockSentAgainAfterALostAckIsAcknowledgedAndDropped) {
    Exchange x;
    const Bytes data = file_bytes(3000);
    const Bytes header = header_block({"F", data.size(), {}});
    ASSERT_EQ(x.say(header), kAckC);
    EXPECT_EQ(x.say(header), kAckC); // the header again: its ACK was lost
    EXPECT_EQ(x.say(Exchange::block(1, data, 0)), Bytes{kAck});
    EXPECT_EQ(x.say(Exchange::block(1, data, 0)), Bytes{kAck});
    EXPECT_EQ(x.say(Exchange::block(2, data, 1024)), Bytes{kAck});
    EXPECT_EQ(x.say(Exchange::block(3, data, 2048)), Bytes{kAck});
    EXPECT_EQ(x.say(Exchange::block(3, data, 2048)), Bytes{kAck});
    x.say({kEot});
    EXPECT_EQ(x.say({kEot}), kAckC);
    EXPECT_EQ(x.say({kEot}), kAckC); // the last ACK was lost too
    EXPECT_EQ(x.sink.kept.at("F"), data);
}

// Four kinds of damage, each in a fresh exchange. The receiver stays silent while bytes may still
// arrive, sends one NAK after the line has been quiet, then takes the good block.
TEST(YmodemReceiver, DamagedBlocksGetANakOnceTheLineIsQuiet) {
    const Bytes data = file_bytes(1024);
    const Bytes good = Exchange::block(1, data, 0);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Byte 2 is the complement of the block number, the last byte is the low byte of the CRC, and
    // byte 500 lies in the data.
    Bytes badCrc = good, badComplement = good, badData = good;
    badCrc.back() ^= 0x01;
    badComplement[2] = 0x00;
    badData[500] ^= 0x80;
    // The last case stops after 600 bytes of a long block and then sends nothing.
    const Case cases[] = {
        {"bad CRC", badCrc},
        {"number and complement disagree", badComplement},
        {"a byte changed", badData},
        {"a gap inside the block", Bytes(good.begin(), good.begin() + 600)},
    };
    for (const Case& c : cases) {
        Exchange x;
        ASSERT_EQ(x.say(header_block({"F", data.size(), {}})), kAckC);
        EXPECT_TRUE(x.say(c.bytes).empty()) << c.what;
        // Nothing until the block is seen to be damaged and the line is quiet.
        EXPECT_TRUE(x.wait(Millis(150)).empty()) << c.what;
        // Whether the NAK falls in the 500 ms wait or in the next 200 ms depends on when the
        // receiver judges the block damaged. Either is accepted, at most 850 ms after the bytes.
        Bytes answer = x.wait(Millis(500));
        if (answer.empty()) answer = x.wait(Millis(200));
        EXPECT_EQ(answer, Bytes{kNak}) << c.what;
        EXPECT_EQ(x.say(good), Bytes{kAck}) << c.what;
        x.say({kEot});
        x.say({kEot});
        EXPECT_EQ(x.sink.kept.at("F"), data) << c.what;
        // Each case sends exactly one NAK, so the count is 1.
        EXPECT_EQ(x.receiver.naks(), 1) << c.what;
    }
}

// Bytes that start no block are dropped without an answer, even a stray ACK, NAK or 'C', both
// before the header and between blocks.
TEST(YmodemReceiver, NoiseBetweenBlocksIsIgnored) {
    Exchange x;
    const Bytes data = file_bytes(2048);
    EXPECT_TRUE(x.say({'x', 0x00, 0xFF, kAck, kNak, 'C'}).empty());
    ASSERT_EQ(x.say(header_block({"F", data.size(), {}})), kAckC);
    EXPECT_TRUE(x.say({'\r', '\n', 0x7F}).empty());
    EXPECT_EQ(x.say(Exchange::block(1, data, 0)), Bytes{kAck});
    EXPECT_EQ(x.say(Exchange::block(2, data, 1024)), Bytes{kAck});
    // A lone EOT made by noise is doubted; the next block is still taken.
    EXPECT_EQ(x.say({kEot}), Bytes{kNak});
    x.say({kEot});
    EXPECT_EQ(x.sink.kept.at("F"), data);
}

// The first 'C' goes out at 1000 ms, then more at 4000 and 7000. At 10000, 9 s after the start,
// the receiver ends with NoSender and sends nothing, not even CANs.
TEST(YmodemReceiver, SilentSenderAtTheStart) {
    Exchange x; // start 9 s, a 'C' every 3 s
    EXPECT_TRUE(x.wait(Millis(2999)).empty());
    EXPECT_EQ(x.wait(Millis(1)), Bytes{kCrcRequest});
    EXPECT_EQ(x.wait(Millis(3000)), Bytes{kCrcRequest});
    EXPECT_TRUE(x.wait(Millis(3000)).empty());
    EXPECT_FALSE(x.receiver.running());
    EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::NoSender);
    EXPECT_EQ(x.receiver.message(), "No file from the sender within 9 s: is it sending?");
}

// Silence after the header is met with 'C', since block 1 has not come; after block 1 it is met
// with NAKs, and the third 1 s wait gives up. The receiver keeps running for 400 ms after the
// CANs, and the half-written file is abandoned with 1024 bytes recorded.
TEST(YmodemReceiver, SenderFallingSilentMidFile) {
    Exchange x;
    const Bytes data = file_bytes(5000);
    ASSERT_EQ(x.say(header_block({"F", data.size(), {}})), kAckC);
    EXPECT_EQ(x.wait(Millis(1000)), Bytes{kCrcRequest}); // block 1 never came: ask again
    EXPECT_EQ(x.say(Exchange::block(1, data, 0)), Bytes{kAck});
    EXPECT_EQ(x.wait(Millis(1000)), Bytes{kNak});
    EXPECT_EQ(x.wait(Millis(1000)), Bytes{kNak});
    EXPECT_EQ(x.wait(Millis(1000)), Bytes(8, kCan)); // the third wait: give up, and tell the sender
    EXPECT_TRUE(x.receiver.running());
    EXPECT_TRUE(x.wait(Millis(400)).empty());
    EXPECT_FALSE(x.receiver.running());
    EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::NoAnswer);
    EXPECT_EQ(x.receiver.message(), "The sender stopped sending: no block within 1 s, 3 times");
    EXPECT_EQ(x.sink.abandoned, 1);
    EXPECT_TRUE(x.sink.kept.empty());
    ASSERT_EQ(x.receiver.files().size(), 1u);
    EXPECT_EQ(x.receiver.files()[0].state, ReceivedFile::State::Broken);
    EXPECT_EQ(x.receiver.files()[0].received, 1024u);
}

// First scope: a whole file, then no next header within 1 s, which brings CANs at once with no
// retries; the file already kept stays. Second scope: after the first EOT is NAKed, silence brings
// another NAK asking for the second EOT.
TEST(YmodemReceiver, SilenceBetweenFilesAndAfterAnEot) {
    {
        Exchange x;
        x.send_file("A", file_bytes(10));
        EXPECT_EQ(x.wait(Millis(1000)), Bytes(8, kCan)); // no next header within `answer`
        x.wait(Millis(400));
        EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::NoAnswer);
        EXPECT_EQ(x.receiver.message(), "The sender stopped answering after \"A\"");
        EXPECT_EQ(x.sink.kept.size(), 1u); // what arrived whole stays
    }
    {
        Exchange x;
        ASSERT_EQ(x.say(header_block({"A", 0, {}})), kAckC);
        EXPECT_EQ(x.say({kEot}), Bytes{kNak});
        EXPECT_EQ(x.wait(Millis(1000)), Bytes{kNak}); // the second EOT is asked for again
        EXPECT_EQ(x.say({kEot}), kAckC);
    }
}

// Two CANs in a row cancel at once, without an answer, and the partly written file is abandoned. A
// single CAN followed by a block is ignored.
TEST(YmodemReceiver, TwoCansFromTheSenderCancel) {
    Exchange x;
    const Bytes data = file_bytes(3000);
    ASSERT_EQ(x.say(header_block({"F", data.size(), {}})), kAckC);
    EXPECT_EQ(x.say(Exchange::block(1, data, 0)), Bytes{kAck});
    // One CAN alone is noise.
    EXPECT_EQ(x.say({kCan}), Bytes{});
    EXPECT_EQ(x.say(Exchange::block(2, data, 1024)), Bytes{kAck});
    EXPECT_TRUE(x.say({kCan, kCan}).empty());
    EXPECT_FALSE(x.receiver.running());
    EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::CancelledBySender);
    EXPECT_EQ(x.receiver.message(), "The sender cancelled the transfer");
    EXPECT_EQ(x.sink.abandoned, 1);
    EXPECT_TRUE(x.sink.kept.empty());
}

// abort() sends 8 CANs and abandons the file at once. A block at the abort time gets nothing,
// blocks 300 and 600 ms later get CANs again, and one at 900 gets nothing. The receiver ends at
// 1000 ms, 400 ms after its last CANs.
TEST(YmodemReceiver, AbortTellsTheSenderAndWaitsForItToStop) {
    Exchange x;
    const Bytes data = file_bytes(3000);
    ASSERT_EQ(x.say(header_block({"F", data.size(), {}})), kAckC);
    x.receiver.abort(x.now);
    EXPECT_EQ(x.receiver.take_output(), Bytes(8, kCan));
    EXPECT_EQ(x.sink.abandoned, 1);
    // The sender did not take it and goes on: the CANs go again, once per
    // quiet time and a few times at most.
    EXPECT_TRUE(x.say(Exchange::block(1, data, 0)).empty());
    for (Bytes answer : {Bytes(8, kCan), Bytes(8, kCan), Bytes{}}) {
        x.now += Millis(300);
        EXPECT_EQ(x.say(Exchange::block(1, data, 0)), answer);
    }
    EXPECT_TRUE(x.receiver.running());
    EXPECT_TRUE(x.wait(Millis(100)).empty());
    EXPECT_FALSE(x.receiver.running());
    EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::Aborted);
    EXPECT_EQ(x.receiver.message(), "Transfer aborted");
}

// Each refusal is answered with 8 CANs at once and, 400 ms later, ends with its own outcome and
// message.
TEST(YmodemReceiver, RefusalsCancelTheBatch) {
    struct Case {
        const char* what;
        ReceiverOutcome outcome;
        std::string message;
    };
    const Bytes data = file_bytes(3000);
    {
        Exchange x;
        // The sink's refusal text follows the quoted file name in the message, and the file is
        // marked Refused.
        x.sink.refuse = "the name is empty";
        EXPECT_EQ(x.say(header_block({"F", data.size(), {}})), Bytes(8, kCan));
        x.wait(Millis(400));
        EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::Refused);
        EXPECT_EQ(x.receiver.message(), "Refused \"F\": the name is empty");
        EXPECT_EQ(x.receiver.files().at(0).state, ReceivedFile::State::Refused);
    }
    {
        Exchange x;
        // With failWritesAfter at 1500, block 1's 1024 bytes are written but block 2, which would
        // take the file to 2048, is not. The message carries the write error's text.
        x.sink.failWritesAfter = 1500;
        ASSERT_EQ(x.say(header_block({"F", data.size(), {}})), kAckC);
        EXPECT_EQ(x.say(Exchange::block(1, data, 0)), Bytes{kAck});
        EXPECT_EQ(x.say(Exchange::block(2, data, 1024)), Bytes(8, kCan));
        x.wait(Millis(400));
        EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::Refused);
        EXPECT_EQ(x.receiver.message(), "Cannot write \"F\": No space left on device");
        EXPECT_EQ(x.sink.abandoned, 1);
    }
    {
        Exchange x;
        ASSERT_EQ(x.say(header_block({"F", data.size(), {}})), kAckC);
        // Block 3 is neither the expected block 1 nor a repeat of the previous one, so the
        // receiver cancels instead of sending a NAK.
        EXPECT_EQ(x.say(Exchange::block(3, data, 0)), Bytes(8, kCan));
        x.wait(Millis(400));
        EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::OutOfStep);
        EXPECT_EQ(x.receiver.message(), "Block 3 came where block 1 was expected: the sender is out of step");
    }
    {
        // With three tries, the first two damaged copies each get a NAK after 200 ms of quiet. The
        // third gets CANs at once without waiting.
        Exchange x; // tries 3
        ASSERT_EQ(x.say(header_block({"F", data.size(), {}})), kAckC);
        Bytes bad = Exchange::block(1, data, 0);
        bad[10] ^= 1;
        for (int i = 0; i < 2; ++i) {
            x.say(bad);
            EXPECT_EQ(x.wait(Millis(200)), Bytes{kNak});
        }
        EXPECT_EQ(x.say(bad), Bytes(8, kCan));
        x.wait(Millis(400));
        EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::Damaged);
        EXPECT_EQ(x.receiver.message(), "A block arrived damaged 3 times: the line is too noisy");
    }
}

// The sender ends F with EOT after 1024 of its 3000 bytes. The receiver still confirms and goes on
// with the batch, but F is not kept and is marked Short, while G and the batch complete.
TEST(YmodemReceiver, FileEndedBeforeItsSizeIsNotKept) {
    Exchange x;
    const Bytes data = file_bytes(3000);
    ASSERT_EQ(x.say(header_block({"F", data.size(), {}})), kAckC);
    EXPECT_EQ(x.say(Exchange::block(1, data, 0)), Bytes{kAck});
    x.say({kEot});
    EXPECT_EQ(x.say({kEot}), kAckC); // the batch goes on
    x.send_file("G", file_bytes(5));
    x.say(end_of_batch_block());
    EXPECT_EQ(x.receiver.outcome(), ReceiverOutcome::Complete);
    EXPECT_EQ(x.sink.kept.count("F"), 0u);
    EXPECT_EQ(x.sink.kept.count("G"), 1u);
    const ReceivedFile& f = x.receiver.files().at(0);
    EXPECT_EQ(f.state, ReceivedFile::State::Short);
    EXPECT_EQ(f.message, "the sender ended it after 1024 of 3000 bytes");
}

TEST(YmodemReceiver, DamagedHeaderIsAskedForWithC) {
    // A NAK before the first header would ask a sender for checksum blocks.
    Exchange x;
    Bytes header = header_block({"F", 5, {}});
    // Byte 5 lies in the name, inside the data of block 0. After 200 ms of quiet the receiver asks
    // again with 'C'.
    header[5] ^= 1;
    x.say(header);
    EXPECT_EQ(x.wait(Millis(200)), Bytes{kCrcRequest});
}

} // namespace
