// A receive sink that keeps files in memory, and may refuse or fail.
#pragma once

#include "comm/receive_sink.h"

#include <map>
#include <string>
#include <vector>

namespace formwick::test {

// Keeps received files in memory. open_file records the header and clears the data, write appends
// to it, and close_file files the data under the header's name in kept. A file left open counts as
// abandoned.
struct MemorySink final : ReceiveSink {
    bool open_file(const ymodem::FileHeader& header, std::string& reason) override {
        if (!refuse.empty()) {
            reason = refuse;
            return false;
        }
        current = header.name;
        open = true;
        data.clear();
        headers.push_back(header);
        return true;
    }
    bool write(std::span<const std::uint8_t> bytes, std::string& reason) override {
        // A write fails when no file is open, or when the held plus new bytes would pass
        // failWritesAfter. For example, with a limit of 100, holding 80 and writing 30 fails.
        if (!open || (failWritesAfter >= 0 && data.size() + bytes.size() > static_cast<std::size_t>(failWritesAfter))) {
            reason = "No space left on device";
            return false;
        }
        data.insert(data.end(), bytes.begin(), bytes.end());
        return true;
    }
    bool close_file(std::string& stored, std::string&) override {
        stored = current;
        // Files are keyed by the sent name, so a second file of the same name replaces the first.
        kept[current] = data;
        open = false;
        return true;
    }
    void abandon_file() override {
        // Only a file still open counts, so a second abandon after it adds nothing.
        if (open) ++abandoned;
        open = false;
    }

    std::string refuse;       // refuse every file with this reason
    // -1 means writes never fail.
    long failWritesAfter = -1; // writes beyond this many bytes fail
    std::vector<ymodem::FileHeader> headers;
    std::map<std::string, std::vector<std::uint8_t>> kept;
    std::vector<std::uint8_t> data;
    std::string current;
    bool open = false;
    int abandoned = 0;
};

} // namespace formwick::test
