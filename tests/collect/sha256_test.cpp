#include "collect/sha256.h"

#include <gtest/gtest.h>

using namespace formwick;

// The test vectors of FIPS 180-4 (examples of the NIST CSRC) and the
// million 'a' of its predecessor, fed whole and in pieces.
TEST(Sha256, KnownVectors) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        Sha256 whole;
        whole.update(c.text);
        EXPECT_EQ(whole.hex(), c.hex) << c.text.size();
        Sha256 pieces;
        for (std::size_t at = 0; at < c.text.size(); at += 61) pieces.update(std::string_view(c.text).substr(at, 61));
        EXPECT_EQ(pieces.hex(), c.hex) << c.text.size();
    }
}

TEST(Sha256, DigestMidStreamLeavesTheStreamGoingOn) {
    Sha256 h;
    h.update("ab");
    EXPECT_EQ(h.hex(), "fb8e20fc2e4c3f248c60c39bd652f3c1347298bb977b8b4d5903b85055620603");
    h.update("c");
    EXPECT_EQ(h.hex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
