// Build and load of a fully populated definition: every text at full
// length, all translated texts that reach the image, a 20 KB extended
// custom font. BM_ScanEveryRange is the cost a loader would pay scanning
// the lines once per range, for comparison with the indexed load.
#include "appfile/application_codec.h"
#include "appfile/definition_file.h"
#include "appfile/hex_records.h"
#include "appfile/image_map.h"
#include "appfile/text_file.h"
#include "full_definition.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace formwick;

namespace {

void BM_Build(benchmark::State& state) {
    const CParameters p = testing::full_definition();
    std::size_t bytes = 0;
    for (auto _ : state) bytes = build_application(p).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The whole path of a build to the disk: encoding, the write beside the old
// file, its flush and the rename.
void BM_BuildFile(benchmark::State& state) {
    const CParameters p = testing::full_definition();
    const auto path = std::filesystem::temp_directory_path() / ("formwick-bench-build" + std::to_string(getpid()) + ".HIX");
    CollectingSink sink;
    for (auto _ : state) benchmark::DoNotOptimize(write_definition(path, p, DefinitionFormat::Hix, sink));
    std::filesystem::remove(path);
}

void BM_Load(benchmark::State& state) {
    const std::string file = build_application(testing::full_definition());
    CollectingSink sink;
    CParameters p;
    for (auto _ : state) benchmark::DoNotOptimize(load_application(file, p, sink));
}

void BM_ScanEveryRange(benchmark::State& state) {
    const std::vector<std::string> lines = text_lines(build_application(testing::full_definition()));
    std::vector<image::Slot> slots = image::image_slots(20 * 1024);
    std::vector<std::uint8_t> out(64 * 1024);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const image::Slot& s : slots) {
            std::uint32_t segment = 0;
            total += read_range(lines, segment, s.start, s.end, std::span(out).first(s.end - s.start));
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_Build)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanEveryRange)->Unit(benchmark::kMicrosecond);

} // namespace
