// The sender driven directly: CRC, framing, and conversations with a
// scripted receiver (NAK, time-outs, cancel, abort), on a clock the test owns.
#include "comm/crc16.h"
#include "comm/ymodem_frame.h"
#include "comm/ymodem_sender.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

using namespace formwick;
using namespace formwick::ymodem;

namespace {

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A literal with its inner NULs, without the one that ends it.
template <std::size_t N> std::string with_nuls(const char (&text)[N]) { return std::string(text, N - 1); }

// 0x31C3 is the check value of the XMODEM CRC-16 for "123456789". The zero results show the
// register starts at 0, so a block of zeros has a CRC of 0. The optional third argument carries a
// CRC so far into the next piece.
TEST(Crc16, KnownValues) {
    const Bytes check = bytes_of("123456789");
    EXPECT_EQ(crc16(check.data(), check.size()), 0x31C3);
    EXPECT_EQ(crc16(nullptr, 0), 0);
    const Bytes zeros(128, 0);
    EXPECT_EQ(crc16(zeros.data(), zeros.size()), 0);
    // Running over two pieces gives the CRC of the whole.
    EXPECT_EQ(crc16(check.data() + 4, 5, crc16(check.data(), 4)), 0x31C3);
}

// A frame is the start byte (STX for 1024 bytes, SOH for 128), the block number, and its ones'
// complement (0x81 gives 0x7E). Then come the data padded with kPad to the block size and the CRC
// of the whole data area, high byte first.
TEST(YmodemFrame, DataBlockLayout) {
    const Bytes data = bytes_of("ABC");
    const Bytes block = frame_block(0x81, data.data(), data.size(), kLongBlock, kPad);
    ASSERT_EQ(block.size(), kLongBlock + kFrameOverhead);
    EXPECT_EQ(block[0], kStx);
    EXPECT_EQ(block[1], 0x81);
    EXPECT_EQ(block[2], 0x7E);
    EXPECT_EQ(Bytes(block.begin() + 3, block.begin() + 6), data);
    EXPECT_EQ(block[6], kPad);
    EXPECT_EQ(block[3 + kLongBlock - 1], kPad);
    const std::uint16_t crc = crc16(block.data() + 3, kLongBlock);
    EXPECT_EQ(block[kLongBlock + 3], crc >> 8);
    EXPECT_EQ(block[kLongBlock + 4], crc & 0xFF);

    // The same data framed in a 128-byte block starts with SOH instead.
    const Bytes shortBlock = frame_block(1, data.data(), data.size(), kShortBlock, kPad);
    EXPECT_EQ(shortBlock.size(), kShortBlock + kFrameOverhead);
    EXPECT_EQ(shortBlock[0], kSoh);
}

TEST(YmodemFrame, HeaderBlock) {
    // The name, then size, time and mode as a stock receiver reads them.
    const Bytes header = header_block({"STOCK.HIX", 89174, {01234567012, 0100644}});
    ASSERT_EQ(header.size(), kShortBlock + kFrameOverhead);
    EXPECT_EQ(header[0], kSoh);
    EXPECT_EQ(header[1], 0);
    EXPECT_EQ(header[2], 0xFF);
    // Size 89174 is written in decimal. Time 01234567012 and mode 0100644 are octal literals and
    // appear as their octal digits, followed by a serial of 0.
    const std::string expected = with_nuls("STOCK.HIX\0" "89174 1234567012 100644 0\0");
    EXPECT_EQ(std::string(header.begin() + 3, header.begin() + 3 + expected.size()), expected);
    // After the text, the data area is zero-filled.
    EXPECT_EQ(header[3 + expected.size()], 0);

    // A name too long for the short block takes the long one.
    EXPECT_EQ(header_block({std::string(200, 'n'), 1, {}}).size(), kLongBlock + kFrameOverhead);
    // An empty name, a name with a slash and a name with a NUL cannot be sent, so header_block
    // returns no bytes.
    for (std::string_view bad : {std::string_view(""), std::string_view("dir/file"), std::string_view("a\0b", 3)})
        EXPECT_TRUE(header_block({std::string(bad), 1, {}}).empty()) << bad;
    // The name, a NUL, the size, a NUL and at least one zero must fit.
    EXPECT_FALSE(header_block({std::string(1020, 'n'), 1, {}}).empty());
    // 1020 name bytes, a NUL, "1" and a NUL make 1023, leaving one zero in 1024. With 1021 no zero
    // is left and the header is refused.
    EXPECT_TRUE(header_block({std::string(1021, 'n'), 1, {}}).empty());

    // Block 0 with all-zero data marks the end of the batch.
    const Bytes end = end_of_batch_block();
    ASSERT_EQ(end.size(), kShortBlock + kFrameOverhead);
    EXPECT_EQ(Bytes(end.begin(), end.begin() + 3), Bytes({kSoh, 0, 0xFF}));
    EXPECT_EQ(std::accumulate(end.begin() + 3, end.end(), 0), 0); // zero data, and the CRC of zeros is 0
}

// frame_size reads the start byte and gives the length of the whole frame, or 0 for a byte such as
// EOT that starts none. read_block hands back the number and the full padded data.
TEST(YmodemFrame, ReadBlockTakesApartWhatFrameBlockBuilds) {
    const Bytes data = bytes_of("ABC");
    for (std::size_t size : {kShortBlock, kLongBlock}) {
        const Bytes block = frame_block(0xFE, data.data(), data.size(), size, kPad);
        EXPECT_EQ(frame_size(block[0]), block.size());
        const auto read = read_block(block);
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(read->number, 0xFE);
        ASSERT_EQ(read->data.size(), size);
        EXPECT_EQ(Bytes(read->data.begin(), read->data.begin() + 3), data);
        EXPECT_EQ(read->data.back(), kPad);
    }
    EXPECT_EQ(frame_size(kEot), 0u);

    // Each damage a line does is told apart from a good block.
    const Bytes good = frame_block(7, data.data(), data.size(), kShortBlock, kPad);
    struct Case {
        const char* what;
        std::size_t at;   // the byte changed
        std::uint8_t xor_with;
    };
    // Each case flips bits in one byte. Switching SOH to STX makes the frame too short for the
    // longer block it now claims.
    const Case cases[] = {
        {"number", 1, 0x01}, {"complement", 2, 0x80}, {"data", 10, 0x04},
        {"CRC high", good.size() - 2, 0x10}, {"CRC low", good.size() - 1, 0x01}, {"start byte", 0, kSoh ^ kStx},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.at] ^= c.xor_with;
        EXPECT_FALSE(read_block(bad)) << c.what;
    }
    // A frame missing its last byte and an empty input are both rejected.
    EXPECT_FALSE(read_block(std::span(good).first(good.size() - 1))) << "a byte short";
    EXPECT_FALSE(read_block(Bytes{})) << "nothing";
}

// `written` marks the texts that header_text produces itself. The rest are only read, as written
// by senders that put in more or less.
TEST(YmodemHeader, TextAndParse) {
    struct Case {
        std::string text;   // the data of block 0 up to its zeros
        FileHeader header;  // as read back
        bool written;       // header_text(header) gives `text`
    };
    // A name with no NUL after it still parses, but header_text would end it with a NUL. Parsing
    // stops at the first field that is not a number: a minus sign, trailing letters or an 8 in an
    // octal field drop that field and all after it. 128 zeros give an empty name.
    const Case cases[] = {
        {with_nuls("A.TXT\0" "12 17 100644 0\0"), {"A.TXT", 12, {017, 0100644}}, true},
        {with_nuls("A.TXT\0" "12 17\0"), {"A.TXT", 12, {017, {}}}, true},
        {with_nuls("A.TXT\0" "12\0"), {"A.TXT", 12, {}}, true},
        {with_nuls("A.TXT\0\0"), {"A.TXT", {}, {}}, true},
        {with_nuls("A.TXT"), {"A.TXT", {}, {}}, false},
        // What a stock sender adds after the serial (files and bytes left) is ignored.
        {with_nuls("b.dat\0" "1048576 14736573064 100600 0 3 1049601\0"),
         {"b.dat", 1048576, {014736573064, 0100600}}, false},
        // A field that is not a number ends what is read.
        {with_nuls("C\0" "99 x 644\0"), {"C", 99, {}}, false},
        {with_nuls("C\0" "-5\0"), {"C", {}, {}}, false},
        {with_nuls("C\0" "12abc\0"), {"C", {}, {}}, false},
        {with_nuls("C\0" "7 8\0"), {"C", 7, {}}, false}, // 8 is no octal digit
        {std::string(128, '\0'), {"", {}, {}}, false},            // the end of the batch
    };
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.text.data());
        EXPECT_EQ(parse_header(data, c.text.size()), c.header) << c.text;
        if (c.written) {
            EXPECT_EQ(header_text(c.header), c.text);
        }
    }
}

// Files are cut into 1024-byte blocks, and the last piece takes a 128-byte block when it is 128
// bytes or fewer. For 1025 bytes that gives two blocks, the second holding 1 byte at offset 1024
// in a short block. An empty file has no data block.
TEST(YmodemFrame, DataBlocksOfAFile) {
    struct Case {
        std::size_t file, count, last_size, last_block;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, 1, 1, kShortBlock},
        {128, 1, 128, kShortBlock},
        {129, 1, 129, kLongBlock},
        {1024, 1, 1024, kLongBlock},
        {1025, 2, 1, kShortBlock},
        {1024 + 128, 2, 128, kShortBlock},
        {1024 + 129, 2, 129, kLongBlock},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(data_block_count(c.file), c.count) << c.file;
        if (c.count == 0) continue;
        const DataBlock last = data_block(c.count, c.file);
        EXPECT_EQ(last.offset, (c.count - 1) * kLongBlock) << c.file;
        EXPECT_EQ(last.size, c.last_size) << c.file;
        EXPECT_EQ(last.block_size, c.last_block) << c.file;
    }
}

// A sender and the test's clock; say() feeds the receiver's bytes and
// returns what the sender sends in reply.
struct Conversation {
    // `now` is declared before `sender`, so it is 1000 by the time start() runs in the body.
    explicit Conversation(std::size_t size, YmodemTimeouts t = quick()) : sender("F.HIX", contents(size), t) {
        sender.start(now);
    }
    // data() builds the expected blocks from this same function, so each test compares the
    // sender's output byte for byte.
    static std::vector<std::uint8_t> contents(std::size_t size) {
        std::vector<std::uint8_t> c(size);
        for (std::size_t i = 0; i < size; ++i) c[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        return c;
    }
    // Start 5 s and answer 1 s match the times named in the messages below. batch_end is how long
    // the end-of-batch block waits for its ACK.
    static YmodemTimeouts quick() {
        YmodemTimeouts t;
        t.start = Millis(5000);
        t.answer = Millis(1000);
        t.tries = 3;
        t.batch_end = Millis(500);
        return t;
    }
    Bytes say(Bytes bytes) {
        sender.receive(bytes, now);
        return sender.take_output();
    }
    Bytes say(std::uint8_t byte) { return say(Bytes{byte}); }
    Bytes wait(Millis t) {
        now += t;
        sender.tick(now);
        return sender.take_output();
    }
    // The block that holds data block `n` (from 1) of the file.
    Bytes data(std::size_t n) const {
        // data_block gives the offset and block size of block `n`. The number is cut to 8 bits, so
        // block 257 is numbered 1.
        const auto c = contents(sender.size());
        const DataBlock b = data_block(n, c.size());
        return frame_block(static_cast<std::uint8_t>(n), c.data() + b.offset, b.size, b.block_size, kPad);
    }

    Millis now{1000};
    YmodemSender sender;
};

// A full exchange for 2000 bytes. acknowledged() counts the file bytes whose blocks were ACKed: 0
// after the header, 1024 after block 1, and 2000, not 2048, after block 2. After the confirmed
// EOT, the sender waits in Finishing for a 'C' before sending the end-of-batch block.
TEST(YmodemSender, WholeBatch) {
    Conversation c(2000);
    EXPECT_TRUE(c.sender.running());
    EXPECT_EQ(c.sender.phase(), SenderPhase::Waiting);
    EXPECT_TRUE(c.wait(Millis(10)).empty());
    EXPECT_EQ(c.say(kCrcRequest), header_block({"F.HIX", 2000, {}}));
    EXPECT_EQ(c.say({kAck, kCrcRequest}), c.data(1));
    EXPECT_EQ(c.sender.acknowledged(), 0u);
    EXPECT_EQ(c.say(kAck), c.data(2));
    EXPECT_EQ(c.sender.acknowledged(), 1024u);
    EXPECT_EQ(c.say(kAck), Bytes{kEot});
    EXPECT_EQ(c.sender.acknowledged(), 2000u);
    EXPECT_EQ(c.say(kNak), Bytes{kEot}); // the usual NAK of the first EOT
    EXPECT_TRUE(c.say(kAck).empty());
    EXPECT_EQ(c.sender.phase(), SenderPhase::Finishing);
    EXPECT_EQ(c.say(kCrcRequest), end_of_batch_block());
    EXPECT_TRUE(c.say(kAck).empty());
    EXPECT_FALSE(c.sender.running());
    EXPECT_EQ(c.sender.outcome(), SenderOutcome::Complete);
    EXPECT_EQ(c.sender.message(), "");
    EXPECT_EQ(c.sender.resent(), 0);
}

// With no data blocks, the sender goes from the header's ACK and 'C' straight to EOT.
TEST(YmodemSender, EmptyFileGoesFromHeaderToEot) {
    Conversation c(0);
    EXPECT_EQ(c.say(kCrcRequest), header_block({"F.HIX", 0, {}}));
    EXPECT_EQ(c.say({kAck, kCrcRequest}), Bytes{kEot});
}

// The file is 257 full blocks, and the sender is driven through all of them.
TEST(YmodemSender, BlockNumbersWrapAt256) {
    Conversation c(257 * 1024);
    c.say(kCrcRequest);
    Bytes out = c.say({kAck, kCrcRequest});
    // Each ACK brings the next block, so after the loop `out` holds block 257.
    for (int n = 2; n <= 257; ++n) out = c.say(kAck);
    ASSERT_EQ(out.size(), kLongBlock + kFrameOverhead);
    EXPECT_EQ(out[1], 1); // block 257
    EXPECT_EQ(out, c.data(257));
}

// A NAK brings an immediate resend, and 1 s without an answer brings one too, so block 2 goes out
// three times and resent() counts two. Block 3 then takes two NAKs without ending, since it gets
// its own three tries.
TEST(YmodemSender, NakAndSilenceSendTheBlockAgain) {
    Conversation c(3000);
    c.say(kCrcRequest);
    c.say({kAck, kCrcRequest});
    EXPECT_EQ(c.say(kAck), c.data(2));
    EXPECT_EQ(c.say(kNak), c.data(2));
    EXPECT_TRUE(c.wait(Millis(999)).empty());
    EXPECT_EQ(c.wait(Millis(1)), c.data(2));
    EXPECT_EQ(c.sender.resent(), 2);
    // Line noise and a repeated request while an ACK is awaited change nothing.
    EXPECT_TRUE(c.say({0x55, kCrcRequest, 0xFF}).empty());
    // The next block starts with a fresh count of tries.
    EXPECT_EQ(c.say(kAck), c.data(3));
    EXPECT_EQ(c.say(kNak), c.data(3));
    EXPECT_EQ(c.say(kNak), c.data(3));
    EXPECT_TRUE(c.sender.running());
}

// Block 1 is sent on the 'C' after the header. Each NAK or silent second brings a resend until the
// third, which ends the transfer; the ternary only chooses between answering and waiting.
TEST(YmodemSender, GivesUpWithAClearMessage) {
    struct Case {
        const char* what;
        Bytes answer; // empty: no answer, the time-out passes
        SenderOutcome outcome;
        const char* message;
    };
    const Case cases[] = {
        {"refused", {kNak}, SenderOutcome::Refused,
         "The receiver refused the transfer: block 1 sent 3 times, refused each time"},
        {"silent", {}, SenderOutcome::NoAnswer,
         "The receiver stopped answering: block 1 sent 3 times, no answer within 1 s each time"},
    };
    for (const Case& k : cases) {
        Conversation c(100);
        c.say(kCrcRequest);
        c.say({kAck, kCrcRequest});
        for (int i = 0; i < 3 && c.sender.running(); ++i) k.answer.empty() ? c.wait(Millis(1000)) : c.say(k.answer);
        EXPECT_FALSE(c.sender.running()) << k.what;
        EXPECT_EQ(c.sender.outcome(), k.outcome) << k.what;
        EXPECT_EQ(c.sender.message(), k.message) << k.what;
        EXPECT_TRUE(c.wait(Millis(5000)).empty()) << k.what; // nothing more once ended
    }
}

// 4999 ms without a 'C' still waits; the 5000th ms ends with NoReceiver.
TEST(YmodemSender, WaitsForTheReceiverUpToTheStartTimeout) {
    Conversation c(100);
    EXPECT_TRUE(c.wait(Millis(4999)).empty());
    EXPECT_TRUE(c.sender.running());
    c.wait(Millis(1));
    EXPECT_EQ(c.sender.outcome(), SenderOutcome::NoReceiver);
    EXPECT_EQ(c.sender.message(), "No answer from the receiver within 5 s: is it waiting for a file?");
}

// A NAK in place of 'C' asks for checksum blocks. Two are tolerated, and the third ends the
// transfer with ChecksumOnly.
TEST(YmodemSender, ChecksumReceiverIsToldApart) {
    Conversation c(100);
    c.say({kNak, kNak});
    EXPECT_TRUE(c.sender.running());
    c.say(kNak);
    EXPECT_EQ(c.sender.outcome(), SenderOutcome::ChecksumOnly);
    EXPECT_NE(c.sender.message().find("checksum"), std::string::npos);
}

// After the header's ACK the sender only waits for the 'C'. Three silent seconds bring no resend
// and end with NoAnswer.
TEST(YmodemSender, SilenceAfterTheHeaderEndsTheTransfer) {
    Conversation c(100);
    c.say(kCrcRequest);
    c.say(kAck); // no 'C' follows
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(c.wait(Millis(1000)).empty());
    EXPECT_EQ(c.sender.outcome(), SenderOutcome::NoAnswer);
    EXPECT_NE(c.sender.message().find("after the file header"), std::string::npos);
}

// Here the EOT is ACKed at once, with no NAK first. When the end-of-batch block gets no ACK within
// 500 ms, the transfer still counts as complete.
TEST(YmodemSender, UnconfirmedEndOfBatchStillCompletes) {
    Conversation c(10);
    c.say(kCrcRequest);
    c.say({kAck, kCrcRequest});
    c.say(kAck);
    c.say(kAck); // EOT acknowledged at once
    EXPECT_EQ(c.say(kCrcRequest), end_of_batch_block());
    EXPECT_TRUE(c.wait(Millis(499)).empty());
    c.wait(Millis(1));
    EXPECT_EQ(c.sender.outcome(), SenderOutcome::Complete);
}

// A CAN followed by an ACK is taken as noise and then an ACK, so block 2 goes out. Two CANs in a
// row end the transfer, leaving acknowledged() at block 1's 1024 bytes.
TEST(YmodemSender, TwoCansCancelOneDoesNot) {
    Conversation c(3000);
    c.say(kCrcRequest);
    c.say({kAck, kCrcRequest});
    EXPECT_EQ(c.say({kCan, kAck}), c.data(2));
    EXPECT_TRUE(c.sender.running());
    EXPECT_TRUE(c.say({kCan, kCan}).empty());
    EXPECT_FALSE(c.sender.running());
    EXPECT_EQ(c.sender.outcome(), SenderOutcome::CancelledByReceiver);
    EXPECT_EQ(c.sender.message(), "The receiver cancelled the transfer");
    EXPECT_EQ(c.sender.acknowledged(), 1024u);
}

// Runs both before any 'C' and after the header. abort() sends 8 CANs; an ACK after it gets them
// again, a CAN from the receiver gets nothing, and a second abort() adds nothing. With the clock
// still at the abort time, the sender ends as Aborted 1 s later.
TEST(YmodemSender, AbortTellsTheReceiverUntilItIsQuiet) {
    const Bytes cans(8, kCan);
    for (int answered : {0, 1}) { // while waiting for the receiver, and mid-transfer
        Conversation c(3000);
        if (answered) c.say(kCrcRequest);
        c.sender.abort(c.now);
        EXPECT_EQ(c.sender.take_output(), cans);
        EXPECT_EQ(c.sender.phase(), SenderPhase::Aborting);
        // The receiver answers the block it was reading: it missed the CANs.
        EXPECT_EQ(c.say(kAck), cans);
        EXPECT_TRUE(c.say(kCan).empty()); // its own cancel needs no answer
        c.sender.abort(c.now);
        EXPECT_TRUE(c.sender.take_output().empty());
        EXPECT_TRUE(c.wait(Millis(999)).empty());
        EXPECT_TRUE(c.sender.running());
        c.wait(Millis(1));
        EXPECT_EQ(c.sender.outcome(), SenderOutcome::Aborted);
        EXPECT_EQ(c.sender.message(), "Transfer aborted");
    }
}

// Ten replies after the abort draw only two more rounds of CANs, 24 bytes counting the first.
TEST(YmodemSender, AbortRepeatsTheCansOnlyAFewTimes) {
    Conversation c(3000);
    c.say(kCrcRequest);
    c.sender.abort(c.now);
    std::size_t sent = c.sender.take_output().size();
    for (int i = 0; i < 10; ++i) sent += c.say({kNak, kCrcRequest}).size();
    EXPECT_EQ(sent, 3 * 8u);
    c.wait(Millis(1000));
    EXPECT_FALSE(c.sender.running());
}

// An empty name cannot go into a header, so start() ends the sender at once with BadName.
TEST(YmodemSender, NameThatCannotBeSent) {
    YmodemSender s("", {1, 2, 3});
    s.start(Millis(0));
    EXPECT_FALSE(s.running());
    EXPECT_EQ(s.outcome(), SenderOutcome::BadName);
}

} // namespace
