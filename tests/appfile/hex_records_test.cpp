/*
 * Checks Intel HEX writing and reading. The fixture sends numbered bytes through write_block into
 * a HexOutput and closes it with write_end, and the tests then look at the records produced. A
 * type 04 record sets the upper 16 address bits, and the data records after it carry only the low
 * 16. Reading goes two ways: read_range scans text lines and keeps the current segment in a
 * variable the caller holds, while HexFile::collect works from parsed records. One test holds both
 * readers to the same results.
 */
#include "appfile/hex_records.h"
#include "appfile/image_map.h"
#include "full_definition.h"
#include "test_support.h"

#include <algorithm>
#include <numeric>

using namespace formwick;
using namespace formwick::testing;

namespace {

// Writes blocks into a fresh file and returns its lines; every line ends in
// CR LF.
class HexWriting : public ::testing::Test {
protected:
    // Each block holds the bytes 0, 1, 2, ... up to its own length, wrapping at 256 because they
    // are uint8_t. A new HexOutput per call means no segment carries over from an earlier write.
    std::vector<std::string> write(const std::vector<std::pair<std::uint32_t, std::size_t>>& blocks) {
        std::string text;
        HexOutput out(text);
        for (auto [address, length] : blocks) {
            std::vector<std::uint8_t> bytes(length);
            std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
            write_block(bytes.data(), out, address, length);
        }
        write_end(out);
        EXPECT_TRUE(text.ends_with(":00000001FF\r\n"));
        const std::vector<std::string> lines = text_lines(text);
        // There are as many CRs as LFs, so no line is ended by a bare LF alone.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
        // The last line is terminated too, so splitting yields exactly one line per LF.
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), lines.size());
        return lines;
    }
};

TEST_F(HexWriting, FirstBlockGetsAnExtendedAddressThenFullAndRemainderRecords) {
    auto lines = write({{0x60110000, 29}});
    ASSERT_EQ(lines.size(), 4u);
    // This is a type 04 record with upper address 0x6011. Its checksum 0x89 is the two's
    // complement of 02+00+00+04+60+11 = 0x77.
    EXPECT_EQ(lines[0], ":020000046011" "89");
    // This record holds the sixteen bytes 00..0F at offset 0000. Adding the count 0x10 to their
    // sum of 120 gives 0x88, whose two's complement is the checksum 0x78.
    EXPECT_EQ(lines[1], ":10000000000102030405060708090A0B0C0D0E0F78");
    // The remaining 29 - 16 = 13 bytes (0x0D) start at offset 0x0010 with the values 0x10, 0x11,
    // 0x12.
    EXPECT_TRUE(lines[2].starts_with(":0D001000101112"));
    EXPECT_EQ(lines[3], ":00000001FF");
}

TEST_F(HexWriting, SameSegmentNeedsNoNewExtendedAddress) {
    auto lines = write({{0x60110000, 29}, {0x60111400, 98}});
    // 1 extended address + 2 records, then six 16-byte records and one of 2 bytes.
    ASSERT_EQ(lines.size(), 3u + 7u + 1u);
    for (int i = 3; i < 9; ++i) EXPECT_TRUE(lines[i].starts_with(":10")) << lines[i];
    // The second block restarts its bytes at 00, and its first record sits at offset 0x1400 with
    // no type 04 line before it.
    EXPECT_TRUE(lines[3].starts_with(":10140000"));
    // 98 = 6 * 16 + 2, so the last record holds 2 bytes at 0x1400 + 96 = 0x1460.
    EXPECT_TRUE(lines[9].starts_with(":02146000"));
}

TEST_F(HexWriting, SegmentChangeWritesAnExtendedAddressWhereItHappens) {
    auto lines = write({{0x6011FFF0, 16}, {0x60130000, 2}});
    // The lines are: type 04 for 0x6011, one 16-byte record, type 04 for 0x6013, one 2-byte
    // record, then the end record.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(0, 13), ":020000046011");
    EXPECT_EQ(lines[2].substr(0, 13), ":020000046013");
}

TEST_F(HexWriting, EveryFileStartsWithItsOwnExtendedAddress) {
    write({{0x60110000, 29}});
    auto second = write({{0x60110000, 29}});
    // The second output opens with a type 04 record even though its address lies in the segment
    // the first output ended in.
    EXPECT_EQ(second[0].substr(0, 9), ":02000004");
}

// Only the end record is left, since no type 04 record is written for an empty block.
TEST_F(HexWriting, ZeroLengthWritesNothing) { EXPECT_EQ(write({{0x60110000, 0}}).size(), 1u); }

TEST(ReadRange, TakesTheBytesOfTheRangeFromABuiltFile) {
    TempDir dir;
    build_file(CParameters{}, dir / "a.HIX");
    auto lines = lines_of(dir / "a.HIX");
    std::uint32_t segment = 0;
    std::vector<std::uint8_t> out(32);
    // The result counts the bytes of the range found in the file, here 29 of the 32 asked for.
    // segment is left holding the last type 04 address read.
    EXPECT_EQ(read_range(lines, segment, 0x60110000, 0x60110020, out), 29u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 28), image::kHeaderText);
    EXPECT_EQ(segment, 0x60110000u);
}

TEST(ReadRange, NeverStoresMoreThanOutHolds) {
    std::vector<std::string> lines = {":020000046011" "89", ":10000000000102030405060708090A0B0C0D0E0F78",
                                      ":10001000000102030405060708090A0B0C0D0E0F68", ":00000001FF"};
    std::uint32_t segment = 0;
    std::vector<std::uint8_t> out(20, 0xEE);
    // The range covers all 32 data bytes, but the span holds only 18. out[17] is byte 1 of the
    // second record.
    EXPECT_EQ(read_range(lines, segment, 0x60110000, 0x60110100, std::span(out).first(18)), 18u);
    EXPECT_EQ(out[17], 0x01);
    EXPECT_EQ(out[18], 0xEE); // untouched beyond the span
}

TEST(ReadRange, ShortAndMalformedLinesAreNotReadPast) {
    std::vector<std::string> lines = {":020000046011" "89", ":10000000000102", ":", ":1", "garbage", ":00000001FF"};
    std::uint32_t segment = 0;
    std::vector<std::uint8_t> out(64);
    // The second line declares 16 bytes but holds only 00 01 02, and the three lines after it add
    // nothing.
    EXPECT_EQ(read_range(lines, segment, 0x60110000, 0x60110100, out), 3u); // the whole bytes present
}

TEST(ReadRange, LowerCaseDigitsAreNotRead) {
    std::vector<std::string> lines = {":020000046011" "89", ":10000000000102030405060708090a0b0c0d0e0f78", ":00000001FF"};
    std::uint32_t segment = 0;
    std::vector<std::uint8_t> out(16);
    EXPECT_LT(read_range(lines, segment, 0x60110000, 0x60110100, out), 16u);
}

// The indexed reader of the loader must serve every slot exactly as the
// line scan does.
TEST(HexFileCollect, AgreesWithTheLineScanOnEverySlot) {
    TempDir dir;
    build_file(full_definition(), dir / "full.HIX");
    auto lines = lines_of(dir / "full.HIX");
    HexFile hex = hex_of(dir / "full.HIX");
    // For every slot, both readers must give the same count and the same bytes.
    for (const image::Slot& slot : image::image_slots(20 * 1024)) {
        std::vector<std::uint8_t> scanned(slot.end - slot.start), indexed(slot.end - slot.start);
        std::uint32_t segment = 0;
        std::size_t a = read_range(lines, segment, slot.start, slot.end, scanned);
        std::size_t b = hex.collect(slot.start, slot.end, indexed);
        ASSERT_EQ(a, b) << std::hex << slot.start;
        EXPECT_EQ(scanned, indexed) << std::hex << slot.start;
    }
}

TEST(TextFile, LinesEndInEitherTerminatorAndTheLastNeedsNone) {
    // A CR before an LF is dropped, an empty line between two terminators is kept, and no empty
    // line follows a final terminator.
    EXPECT_EQ(text_lines("one\r\ntwo\n\nthree"), (std::vector<std::string>{"one", "two", "", "three"}));
    EXPECT_EQ(text_lines("a\r\n"), std::vector<std::string>{"a"});
    EXPECT_EQ(text_lines(""), std::vector<std::string>{});
}

} // namespace
