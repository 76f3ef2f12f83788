// Index rebuild and point lookups of the database layer, and SQLite doing
// the same work on the same data: a CSV lookup file with 13-character keys
// and two more fields, generated in a temporary folder.
//
// The 1,000,000-line case runs only when FORMWICK_BENCH_LARGE is set.
#include "runtime/db/database.h"
#include "runtime/db/block_cache.h"
#include "runtime/run/run_context.h"
#include "simulator/core/host/terminal_host.h"
#include "simulator/core/ramdisk/ram_disk.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace formwick;

namespace {

// Holds one size's generated folder, its keys in the order they were written to LOOK1.TXT, and the
// RAM disk that runs read the folder through; entries live in a static map, so every benchmark of
// the same size shares them.
struct Data {
    fs::path folder;
    std::vector<std::string> keys;
    std::unique_ptr<CRamDisk> disk;
};

// The process id in the folder name keeps two bench processes apart; main removes the whole folder
// once all benchmarks have run.
fs::path bench_root() {
    static fs::path root = fs::temp_directory_path() / ("fw_db_bench_" + std::to_string(::getpid()));
    return root;
}

// One generated lookup file per size, made on first use.
Data& data(long lines) {
    // Keyed by line count and filled on first request; a std::map keeps references to its entries
    // valid while other sizes are added, so the Data& returned stays usable.
    static std::map<long, Data> made;
    auto it = made.find(lines);
    if (it != made.end()) return it->second;
    Data& d = made[lines];
    d.folder = bench_root() / std::to_string(lines);
    fs::create_directories(d.folder);
    // The fixed seed gives the same keys, order and prices on every run, so results from different
    // runs are comparable.
    std::mt19937_64 rng(42);
    std::ofstream out(d.folder / "LOOK1.TXT", std::ios::binary);
    // One key in each of `lines` equal slots of the 13-digit range keeps
    // them unique; the shuffle gives a random insertion order.
    std::vector<unsigned long long> values(static_cast<std::size_t>(lines));
    // For 100000 lines the slot is 10^13 / 10^5 = 10^8, so key i lies in [i*10^8, (i+1)*10^8); no
    // two keys share a slot and the largest stays below 10^13, which fits 13 digits.
    unsigned long long slot = 10000000000000ULL / static_cast<unsigned long long>(lines);
    for (long i = 0; i < lines; ++i) values[static_cast<std::size_t>(i)] = static_cast<unsigned long long>(i) * slot + rng() % slot;
    std::shuffle(values.begin(), values.end(), rng);
    d.keys.reserve(values.size());
    // 13 digits plus the terminator; "%013llu" pads with zeros, so every key is exactly 13
    // characters even for the small values of the first slots.
    char key[14];
    for (long i = 0; i < lines; ++i) {
        std::snprintf(key, sizeof key, "%013llu", values[static_cast<std::size_t>(i)]);
        d.keys.emplace_back(key);
        // Each line is the key, a name carrying its line index, and a price from 0 to 99.99, ended
        // with CRLF.
        out << key << ",Article number " << i << "," << (rng() % 10000) / 100.0 << "\r\n";
    }
    d.disk = std::make_unique<CRamDisk>(d.folder);
    return d;
}

// Built fresh on each call: keyed comma-separated records with the key in field 0, read from
// LOOK1.TXT and indexed in LOOK1.IDX.
DatabaseDescriptor descriptor() {
    DatabaseDescriptor d;
    db_set_names(d, "LOOK1.TXT", "LOOK1.IDX");
    d.flags = DB_SEPARATED | DB_KEYED;
    d.record_length = DB_LINE_MAX;
    d.key_field = 0;
    d.separator = ',';
    return d;
}

// A run of its own over the data's RAM disk, current on the bench's thread.
struct DataRun {
    // Only the file-system slot of the terminal is set. The member is built before the constructor
    // body runs, so the run is already current when db_runtime_start is called.
    explicit DataRun(Data& d) : run(Terminal{nullptr, nullptr, nullptr, nullptr, nullptr, d.disk.get()}) {
        db_runtime_start();
    }
    CurrentRun run;
};

void BM_IndexRebuild(benchmark::State& state) {
    Data& d = data(state.range(0));
    DataRun run(d);
    // The counters are read before and after the timed loop; their difference divided by the keys
    // rebuilt gives block I/O per key.
    IndexIoCounters before = index_io_counters();
    long long rebuilds = 0;
    for (auto _ : state) {
        if (index_rebuild(descriptor()) != 0) state.SkipWithError("rebuild failed");
        ++rebuilds;
    }
    IndexIoCounters after = index_io_counters();
    // For example, 3 rebuilds of 100000 keys give 300000, and 600000 block reads would report 2
    // reads per key.
    double keys = static_cast<double>(rebuilds) * static_cast<double>(d.keys.size());
    state.counters["reads_per_key"] = static_cast<double>(after.block_reads - before.block_reads) / keys;
    state.counters["writes_per_key"] = static_cast<double>(after.block_writes - before.block_writes) / keys;
    // Outside the timed loop, the finished index is opened once only to report how many levels it
    // has.
    DatabaseHandle h;
    if (db_open(descriptor(), h) == 0) {
        state.counters["levels"] = h.index.levels;
        db_close(h);
    }
}

void BM_OpenFindClose(benchmark::State& state) {
    Data& d = data(state.range(0));
    DataRun run(d);
    // An index left by BM_IndexRebuild for this size is reused; a build done here happens before
    // the counter snapshot, so its reads are not counted as lookups.
    if (!fs::exists(d.folder / "LOOK1.IDX")) index_rebuild(descriptor());
    // Same seed and draw as BM_SqliteOpenFindClose, so both benchmarks look up the same sequence
    // of keys.
    std::mt19937 rng(7);
    IndexIoCounters before = index_io_counters();
    long long finds = 0;
    for (auto _ : state) {
        // Open, find and close all fall inside each iteration, so the time per find includes the
        // cost of opening and closing.
        DatabaseHandle h;
        long long pos;
        const std::string& key = d.keys[rng() % d.keys.size()];
        if (db_open(descriptor(), h) != 0 || db_find(h, key.c_str(), pos) != 0) state.SkipWithError("find failed");
        db_close(h);
        ++finds;
    }
    state.counters["reads_per_find"] =
        static_cast<double>(index_io_counters().block_reads - before.block_reads) / static_cast<double>(finds);
}

// A run stopped while it rebuilds the index: the time from the stop to the
// end of the run (the half-built index deleted), on a real-time terminal as
// under the window. The stop comes after a third of a rebuild's time.
void BM_StopDuringRebuild(benchmark::State& state) {
    Data& d = data(state.range(0));
    // The delay is the line count divided by 3000, in milliseconds: 33 ms for 100000 lines and 333
    // ms for 1000000.
    const auto into = std::chrono::milliseconds(state.range(0) / 3000);
    double worst = 0;
    for (auto _ : state) {
        // Removing the index first means the check at the end of the iteration sees only what this
        // rebuild left behind.
        fs::remove(d.folder / "LOOK1.IDX");
        CTerminal terminal(ClockMode::real);
        RunSetup setup;
        setup.files = d.disk.get();
        RunEnd end = RunEnd::returned;
        // terminal.run blocks until the run ends, so it runs on its own thread while this thread
        // sleeps and then stops it.
        std::thread runtime([&] {
            end = terminal.run(setup, [] {
                db_runtime_start();
                index_rebuild(descriptor());
            });
        });
        std::this_thread::sleep_for(into);
        // Timing starts just before stop() and ends after join, so it covers the stop and the
        // run's cleanup.
        const auto stop = std::chrono::steady_clock::now();
        terminal.stop();
        runtime.join();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - stop).count();
        worst = std::max(worst, took);
        // With UseManualTime this is the only time reported for the iteration; the sleep and the
        // partial rebuild are left out.
        state.SetIterationTime(took);
        if (end != RunEnd::stopped) state.SkipWithError("the rebuild ended before the stop");
        if (fs::exists(d.folder / "LOOK1.IDX")) state.SkipWithError("a half-built index was left");
    }
    state.counters["worst_ms"] = worst * 1000;
}

// Any SQL error prints SQLite's message, or "?" if there is none, and aborts the process, because
// later steps depend on the statement having run.
void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error ? error : "?");
        sqlite3_free(error);
        std::abort();
    }
}

// Reads the same CSV file, inserts every line in one transaction and builds
// a unique index on the key. Durability is off on both sides.
void sqlite_import(const Data& d, const fs::path& file) {
    // The old database is removed so every import starts from an empty file.
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF;");
    // BEGIN opens the single transaction that the COMMIT after the insert loop closes.
    exec(db, "CREATE TABLE look(k TEXT, name TEXT, price TEXT); BEGIN;");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO look VALUES(?,?,?)", -1, &insert, nullptr);
    std::ifstream in(d.folder / "LOOK1.TXT", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Splits each line at its first two commas; the key is before a, the name lies between a
        // and b, and the price is the rest of the line.
        std::size_t a = line.find(','), b = line.find(',', a + 1);
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the next getline
        // overwrites the line buffer.
        sqlite3_bind_text(insert, 1, line.data(), static_cast<int>(a), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, line.data() + a + 1, static_cast<int>(b - a - 1), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, line.data() + b + 1, static_cast<int>(line.size() - b - 1), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // Resetting lets the one prepared statement be reused; each pass binds new values over the
        // old ones.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The unique index is built after all rows are committed, so it is created in one pass over
    // the table.
    exec(db, "COMMIT; CREATE UNIQUE INDEX look_k ON look(k);");
    sqlite3_close(db);
}

void BM_SqliteImport(benchmark::State& state) {
    Data& d = data(state.range(0));
    // Each iteration imports from scratch, because sqlite_import deletes the file first.
    for (auto _ : state) sqlite_import(d, d.folder / "look.sqlite");
}

void BM_SqliteOpenFindClose(benchmark::State& state) {
    Data& d = data(state.range(0));
    fs::path file = d.folder / "look.sqlite";
    if (!fs::exists(file)) sqlite_import(d, file);
    std::mt19937 rng(7);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_stmt* q = nullptr;
        const std::string& key = d.keys[rng() % d.keys.size()];
        // READWRITE without CREATE makes a missing file fail to open instead of creating an empty
        // database.
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_prepare_v2(db, "SELECT name, price FROM look WHERE k = ?", -1, &q, nullptr);
        // SQLITE_STATIC is enough because the key lives in d.keys for longer than the statement.
        sqlite3_bind_text(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(q) != SQLITE_ROW) state.SkipWithError("sqlite find failed");
        // Reading the name column keeps the row fetch from being optimised away.
        benchmark::DoNotOptimize(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
        sqlite3_close(db);
    }
}

// 100000 lines always, 1000000 only when FORMWICK_BENCH_LARGE is set; results are in milliseconds.
void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000);
    if (std::getenv("FORMWICK_BENCH_LARGE")) b->Arg(1000000);
    b->Unit(benchmark::kMillisecond);
}

// The same sizes, but Unit is called after sizes() and overrides it with microseconds, since one
// lookup takes far less time than a rebuild.
void find_sizes(benchmark::internal::Benchmark* b) {
    sizes(b);
    b->Unit(benchmark::kMicrosecond);
}

// Each iteration rebuilds the whole file, so the count is fixed at 3.
BENCHMARK(BM_IndexRebuild)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_SqliteImport)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_OpenFindClose)->Apply(find_sizes);
BENCHMARK(BM_SqliteOpenFindClose)->Apply(find_sizes);
// UseManualTime goes with SetIterationTime in BM_StopDuringRebuild; 5 stops are taken.
BENCHMARK(BM_StopDuringRebuild)->Apply(sizes)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deletes every size's folder, which includes the generated files, the indexes and the SQLite
    // databases.
    fs::remove_all(bench_root());
    return 0;
}
