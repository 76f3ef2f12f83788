// Small helpers of the application file tests: the definition as canonical
// JSON for comparing two definitions field by field, building and reading
// back files. Folders and whole files come from tests/support.
#pragma once

#include "appfile/application_codec.h"
#include "appfile/definition_file.h"
#include "appfile/definition_json.h"
#include "appfile/hex_file.h"
#include "appfile/text_file.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace formwick::testing {

inline std::string json_of(const CParameters& p) {
    CollectingSink sink;
    std::string text;
    EXPECT_TRUE(definition_to_json(p, text, sink)) << (sink.messages.empty() ? "" : sink.messages[0]);
    return text;
}

// Two definitions are the same when their canonical JSON is; a failure
// shows the first line that differs, not the whole text.
inline ::testing::AssertionResult same_definition(const CParameters& a, const CParameters& b) {
    std::istringstream x(json_of(a)), y(json_of(b));
    std::string lx, ly;
    for (int line = 1;; ++line) {
        bool ex = !std::getline(x, lx), ey = !std::getline(y, ly);
        if (ex && ey) return ::testing::AssertionSuccess();
        if (ex != ey || lx != ly)
            return ::testing::AssertionFailure() << "line " << line << ": " << lx.substr(0, 120) << " | " << ly.substr(0, 120);
    }
}

// Builds `p` at `path`; the test fails on any message.
inline void build_file(const CParameters& p, const std::filesystem::path& path) {
    CollectingSink sink;
    ASSERT_TRUE(write_definition(path, p, DefinitionFormat::Hix, sink));
    ASSERT_TRUE(sink.messages.empty());
}

inline std::vector<std::string> lines_of(const std::filesystem::path& path) { return text_lines(read_file(path)); }

// The verified records of a file Formwick wrote.
inline HexFile hex_of(const std::filesystem::path& path) {
    HexFile hex;
    std::string error;
    EXPECT_TRUE(hex.parse(lines_of(path), error)) << error;
    return hex;
}

// The bytes [start, start + n) of the image in a file.
inline std::vector<std::uint8_t> image_bytes(const HexFile& hex, std::uint32_t start, std::size_t n) {
    std::vector<std::uint8_t> out(n);
    out.resize(hex.collect(start, start + static_cast<std::uint32_t>(n), out));
    return out;
}

} // namespace formwick::testing
