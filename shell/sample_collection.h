// A stock count's collection store made up for pictures and measures:
// terminals "shelf-1".. counting the example's articles over days from
// 2026-12-07, one delivery per terminal and day, and the Articles lookup
// with the quantities expected.
#pragma once

#include <filesystem>
#include <string>

namespace formwick {

struct SampleCollection {
    int terminals = 4;
    int days = 5;
    long long recordsPerDelivery = 12;
};

bool make_sample_collection(const std::filesystem::path& file, const SampleCollection& sample, std::string& error);

} // namespace formwick
