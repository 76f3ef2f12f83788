/*
 * Tests the on-disk index through create, open, add, find and close, then reads the closed file
 * back word by word. The fixture writes a data file of "key,n" lines, so each entry's position is
 * a real line start. findings() can then check the index against the data. The header words these
 * tests pin are: the root's position at 0, used bytes at 4, first child at 8, the free list at
 * 1024, levels at 1028 and the key count at 1032. The randomized suite feeds records through
 * db_write_record and compares the whole tree with a std::multimap.
 */
#include "runtime/run/db_state.h"
#include "runtime/db/index_io.h"
#include "db_fixture.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace formwick::test {
namespace {

class IndexTest : public DbTest {
protected:
    // Lays out a data file of lines "key,n" and returns each line's position.
    std::vector<std::int32_t> lay_out(const std::vector<std::string>& keys) {
        // Positions are byte offsets into the text, and each line ends in "\r\n". For keys
        // {"abc","abcd"} the text is "abc,0\r\n" and then "abcd,1\r\n", so the positions are 0 and
        // 7.
        std::string text;
        std::vector<std::int32_t> at;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            at.push_back(static_cast<std::int32_t>(text.size()));
            text += keys[i] + "," + std::to_string(i) + "\r\n";
        }
        put("d.txt", text);
        return at;
    }

    // Passes on index_add's result: these tests expect 1 for an entry that went in and 0 for a
    // refused duplicate.
    int add(IndexDescriptor& index, const std::string& key, std::int32_t position) {
        IndexEntry e;
        index_entry_set_key(e, key.c_str());
        e.position = position;
        return index_add(index, e);
    }

    // Reads the whole index file and decodes the 32-bit word at a byte offset, so it only shows
    // what index_close has written.
    std::int32_t header_word(int offset) {
        std::string h = get("d.idx");
        return get32(reinterpret_cast<const std::uint8_t*>(h.data()) + offset);
    }

    // Pairs the data file with its index so that findings(d) can check one against the other.
    DatabaseDescriptor d = csv("d.txt", "d.idx");
};

TEST_F(IndexTest, AFreshIndexIsAnEmptyRootAndFindsNothing) {
    put("d.txt", "");
    IndexDescriptor index;
    // index_create returns 1 on success. The last argument is false here; the duplicate-search
    // test passes true and adds 400 equal keys.
    ASSERT_EQ(index_create(index, "d.idx", false), 1);
    IndexEntry e;
    index_entry_set_key(e, "anything");
    EXPECT_EQ(index_find(index, e, false), 0);
    EXPECT_EQ(index_find_exact(index, e), 0);
    // index_close returns 0 on success.
    EXPECT_EQ(index_close(index), 0);
    // The RAM disk holds an index in memory until it is closed.
    EXPECT_EQ(std::filesystem::file_size(folder / "d.idx"), 1036u);
    EXPECT_EQ(header_word(0), 0);     // root's own position
    EXPECT_EQ(header_word(4), 0);     // used bytes
    EXPECT_EQ(header_word(8), -1);    // first child
    EXPECT_EQ(header_word(1024), -1); // free list
    EXPECT_EQ(header_word(1028), 1);  // levels
    EXPECT_EQ(header_word(1032), 0);  // key count
    EXPECT_EQ(findings(d), "");
    IndexDescriptor missing;
    // A missing file opens with 0, unlike the -10 a damaged header gives.
    EXPECT_EQ(index_open(missing, "none.idx", false), 0);
}

TEST_F(IndexTest, EntriesTakeTheirKeyAndNulRoundedUpToFourBytes) {
    // An entry is 8 fixed bytes plus its key and NUL rounded up to four: 3 chars give 8+4=12, 4
    // give 8+8=16, 51 give 8+52=60.
    EXPECT_EQ(index_entry_size(3), 12);
    EXPECT_EQ(index_entry_size(4), 16);
    EXPECT_EQ(index_entry_size(51), 60);
    auto at = lay_out({"abc", "abcd"});
    IndexDescriptor index;
    ASSERT_EQ(index_create(index, "d.idx", false), 1);
    EXPECT_EQ(add(index, "abc", at[0]), 1);
    // One 12-byte entry in the root, then 12+16=28 after the second.
    EXPECT_EQ(block_used(index.root), 12);
    EXPECT_EQ(add(index, "abcd", at[1]), 1);
    EXPECT_EQ(block_used(index.root), 28);
    EXPECT_EQ(index_close(index), 0);
    EXPECT_EQ(header_word(1032), 2);
    EXPECT_EQ(findings(d), "");
}

TEST_F(IndexTest, AFullBlockTakesATwelveByteEntryAndSplitsForSixteen) {
    std::vector<std::string> keys;
    // Each key such as "k1000000" costs 8 + round4(9) = 20 bytes, so fifty of them fill 1000
    // bytes.
    for (int i = 0; i < 50; ++i) keys.push_back("k" + std::to_string(1000000 + i)); // 8 characters: 20 bytes
    keys.push_back("zzz");
    keys.push_back("aaaa");
    auto at = lay_out(keys);
    IndexDescriptor index;
    ASSERT_EQ(index_create(index, "d.idx", false), 1);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(add(index, keys[i], at[i]), 1);
    EXPECT_EQ(block_used(index.root), 1000);
    // A block's entry area is 1024 less the 12 header bytes, which is 1012. Adding 12 bytes
    // exactly fills it, while the next 16-byte entry would need 1016 and forces a split.
    EXPECT_EQ(add(index, "zzz", at[50]), 1);
    EXPECT_EQ(block_used(index.root), 1012);
    EXPECT_EQ(index.levels, 1);
    EXPECT_EQ(add(index, "aaaa", at[51]), 1);
    EXPECT_EQ(index.levels, 2);
    EXPECT_EQ(block_used(index.root), 20); // only the entry that moved up
    EXPECT_EQ(index.key_count, 52);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        IndexEntry e;
        index_entry_set_key(e, keys[i].c_str());
        // On a hit, index_find_exact fills e.position with the stored record position.
        ASSERT_EQ(index_find_exact(index, e), 1) << keys[i];
        EXPECT_EQ(e.position, at[i]);
    }
    EXPECT_EQ(index_close(index), 0);
    EXPECT_EQ(findings(d), "");
}

TEST_F(IndexTest, ADuplicateIsRefusedAndChangesNothing) {
    auto at = lay_out({"same", "other"});
    IndexDescriptor index;
    ASSERT_EQ(index_create(index, "d.idx", false), 1);
    ASSERT_EQ(add(index, "same", at[0]), 1);
    ASSERT_EQ(index_close(index), 0);
    std::string before = get("d.idx");
    ASSERT_EQ(index_open(index, "d.idx", false), 1);
    // The index was reopened without duplicates, so the equal key is refused.
    EXPECT_EQ(add(index, "same", at[1]), 0);
    EXPECT_EQ(index.key_count, 1);
    // With the header left unchanged, the close writes nothing and the file stays byte-identical.
    EXPECT_FALSE(index.header_changed);
    EXPECT_EQ(index_close(index), 0);
    EXPECT_EQ(get("d.idx"), before);
}

TEST_F(IndexTest, ADamagedHeaderIsRefusedOnOpen) {
    struct Case {
        int offset;
        std::int32_t value;
    } cases[] = {{0, 5}, {4, 1013}, {1028, 0}, {1028, 33}, {1032, -1}, {1024, 12}};
    put("d.txt", "");
    // Each round recreates a fresh index, so only the one overwritten word is bad. The 1013 case
    // exceeds the 1012-byte entry area.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        IndexDescriptor index;
        ASSERT_EQ(index_create(index, "d.idx", false), 1);
        ASSERT_EQ(index_close(index), 0);
        std::string h = get("d.idx");
        put32(reinterpret_cast<std::uint8_t*>(h.data()) + c.offset, c.value);
        put("d.idx", h);
        // A rejected open returns -10 and leaves no handle open.
        EXPECT_EQ(index_open(index, "d.idx", false), -10);
        EXPECT_EQ(index.handle, -1);
    }
}

// Random orders of random keys (some longer than an index keeps, some
// repeated) go in through db_write_record; the tree must hold exactly what a
// multimap holds, in the same order, and find every record.
class RandomOrder : public IndexTest, public ::testing::WithParamInterface<std::tuple<bool, unsigned>> {};

TEST_P(RandomOrder, MatchesAMultimapAndPassesTheCheck) {
    auto [dup, seed] = GetParam();
    std::mt19937 rng(seed);
    // The 1 selects the key as the second field of each "i,key,v" line.
    DatabaseDescriptor desc = csv("d.txt", "d.idx", 1, DB_KEYED | (dup ? DB_DUPLICATES : 0));
    DatabaseHandle h;
    ASSERT_EQ(db_create(desc, h), 0);
    std::multimap<std::string, std::int32_t> expected;
    std::vector<std::pair<std::string, std::int32_t>> stored;
    // Records are appended, so end is the byte offset the next stored record will start at.
    long long end = 0;
    for (int i = 0; i < 2500; ++i) {
        std::string key;
        // Most keys are 1 to 12 characters long; about one in eight is 1 to 70, so some exceed the
        // 51 an index keeps.
        int length = 1 + static_cast<int>(rng() % (rng() % 8 == 0 ? 70 : 12));
        // An alphabet of six letters plus byte 0xE9 makes repeated keys frequent.
        for (int c = 0; c < length; ++c) key += static_cast<char>(rng() % 4 == 0 ? 0xE9 : 'a' + rng() % 6);
        std::string line = std::to_string(i) + "," + key + ",v\r\n";
        db_state().recordPosition = -1;
        int r = write_line(h, line);
        // Expectations use the key cut to 51 characters, because uniqueness and order are judged
        // on what the index stores.
        std::string cut = key.substr(0, 51);
        bool present = expected.count(cut) > 0;
        // A refused record is not counted into end, so the test expects nothing to have been
        // appended for it.
        if (!dup && present) {
            ASSERT_EQ(r, DB_DUPLICATE);
            continue;
        }
        ASSERT_EQ(r, 0) << i;
        expected.emplace(cut, static_cast<std::int32_t>(end));
        stored.emplace_back(cut, static_cast<std::int32_t>(end));
        end += static_cast<long long>(line.size());
    }
    ASSERT_EQ(h.index.key_count, static_cast<std::int32_t>(expected.size()));
    // 2500 records are enough to force at least three levels.
    ASSERT_GE(h.index.levels, 3);
    for (auto [key, at] : stored) {
        IndexEntry e;
        index_entry_set_key(e, key.c_str());
        // The position is preset so that the exact search selects one record among equal keys.
        e.position = at;
        ASSERT_EQ(index_find_exact(h.index, e), 1) << key;
        EXPECT_EQ(e.position, at);
        // db_find is only checked without duplicates, where a key names a single record.
        if (!dup) {
            long long pos;
            ASSERT_EQ(db_find(h, key.c_str(), pos), 0);
            EXPECT_EQ(pos, at);
        }
    }
    ASSERT_EQ(db_close(h), 0);

    // index_entries reads the closed file as (key, position) pairs in tree order.
    auto entries = index_entries("d.idx");
    ASSERT_EQ(entries.size(), expected.size());
    auto it = expected.begin();
    for (std::size_t i = 0; i < entries.size(); ++i, ++it) {
        EXPECT_EQ(entries[i].first, it->first) << i;
        // An added duplicate goes in front of the equal keys already present.
        if (i > 0 && entries[i].first == entries[i - 1].first) {
            EXPECT_LT(entries[i].second, entries[i - 1].second);
        }
    }
    // Multisets compare the pairs while ignoring the order among equal keys, which the loop above
    // has already checked.
    std::multiset<std::pair<std::string, std::int32_t>> want(stored.begin(), stored.end()),
        got(entries.begin(), entries.end());
    EXPECT_TRUE(want == got);
    EXPECT_EQ(findings(desc), "");
}

// Duplicates off and on times three seeds gives six runs.
INSTANTIATE_TEST_SUITE_P(Orders, RandomOrder,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1u, 7u, 2024u)));

// A duplicate search steps across blocks to the record position asked for.
TEST_F(IndexTest, ExactSearchStepsThroughDuplicatesAcrossBlocks) {
    // 400 "dup" entries of 12 bytes each need 4800 bytes, far more than one 1012-byte block, so
    // equal keys span blocks.
    std::vector<std::string> keys(400, "dup");
    for (int i = 0; i < 200; ++i) keys.push_back("k" + std::to_string(i));
    auto at = lay_out(keys);
    IndexDescriptor index;
    ASSERT_EQ(index_create(index, "d.idx", true), 1);
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(add(index, keys[i], at[i]), 1);
    ASSERT_GE(index.levels, 2);
    // Every 37th position (0, 37, ..., 396) gives eleven searches spread across those blocks.
    for (std::size_t i = 0; i < 400; i += 37) {
        IndexEntry e;
        index_entry_set_key(e, "dup");
        e.position = at[i];
        ASSERT_EQ(index_find_exact(index, e), 1) << i;
    }
    IndexEntry none;
    index_entry_set_key(none, "dup");
    none.position = 3; // not a line start: stepping runs past the last "dup"
    EXPECT_EQ(index_find_exact(index, none), 0);
    EXPECT_EQ(index_close(index), 0);
    // Here the key is field 0 of "key,n" lines, and duplicates are allowed.
    DatabaseDescriptor dd = csv("d.txt", "d.idx", 0, DB_KEYED | DB_DUPLICATES);
    EXPECT_EQ(findings(dd), "");
}

} // namespace
} // namespace formwick::test
