// What the database layer keeps for one run: the block cache shared by the
// run's open indexes, the shared record line, the depth of the database
// operations in progress, the block counters and the last reported failure.
// It lives in the run's state (runtime/run_state.h); db_state() is the
// current run's.
#pragma once

#include "runtime/db/block_cache.h"
#include "runtime/db/database.h"
#include "runtime/db/db_codes.h"
#include "runtime/db/index.h"

namespace formwick {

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
