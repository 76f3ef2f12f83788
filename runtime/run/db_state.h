// What the database layer keeps for one run: the block cache shared by the
// run's open indexes, the shared record line, the depth of the database
// operations in progress, the block counters and the last reported failure.
// It is part of the run's context (run_context.h); db_state() is the
// current run's. The sizes of its buffers are the index block and the
// record line of the file formats (runtime/db/index.h, database.h).
#pragma once

#include <cstdint>
#include <string>

namespace formwick {

constexpr int INDEX_BLOCK_SIZE = 1024; // bytes of one index block
constexpr int DB_LINE_MAX = 1022;      // bytes of one record line

// The block cache of a run (runtime/db/block_cache.h): eight buffers, each
// holding one block of one index file; a block's own position (its first
// word) identifies it, and -1 there marks an empty buffer.
constexpr int BLOCK_CACHE_BUFFERS = 8;

struct BlockCacheBuffer {
    bool dirty = false;
    int handle = -1;
    std::uint8_t block[INDEX_BLOCK_SIZE];
};

struct BlockCache {
    BlockCache(); // every buffer empty (runtime/db/block_cache.cpp)

    BlockCacheBuffer buffers[BLOCK_CACHE_BUFFERS];
    int last_used = 0;
    bool cleared_since_start = false;
};

// Counters of block transfers, for measurements.
struct IndexIoCounters {
    long long block_reads = 0;
    long long block_writes = 0;
};

// Receives each reported failure with the name its message shows.
using DbErrorReporter = void (*)(int code, const char* name);

struct DbErrorReport {
    int code = 0;
    std::string name;
    std::string message;
};

struct DbRunState {
    BlockCache cache;
    IndexIoCounters counters;
    int guardedDepth = 0; // database operations in progress, outermost first

    // The shared record line (1022 bytes and a NUL) and the position of the
    // record found last (-1: none), read by db_write_record.
    char record[DB_LINE_MAX + 1] = {};
    long long recordPosition = -1;

    DbErrorReporter reporter = nullptr;
    DbErrorReport last;
};

// The database state of the calling thread's current run.
DbRunState& db_state();

} // namespace formwick
