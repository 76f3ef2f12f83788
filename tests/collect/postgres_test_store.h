// What the PostgreSQL store's tests share: a data table of the counts
// layout, a delivery of n records through the store interface, and a
// schema of its own per test.
#pragma once

#include "collect/collection_store.h"
#include "collect/postgres_store.h"
#include "tests/support/postgres_test_server.h"

#include <string>
#include <vector>

namespace formwick::testing {

// "Counts": "Var 1" text (ART1...), "Var 2" number.
DataTable counts_table();

// A batch of terminal `terminal` named `file`, with a content digest made
// from `seed`.
NewBatch counts_batch(const std::string& terminal, const std::string& file, int seed);

// Adds records first..first+n-1 as one delivery; false with store.error().
bool deliver(CollectionStore& store, const NewBatch& batch, long long first, long long n);

// A fresh schema for one test, and a store in it as `user` (the superuser
// when empty).
struct TestSchema {
    explicit TestSchema(PostgresTestServer& server, const std::string& prefix = "t");
    std::unique_ptr<CollectionStore> open(const std::string& user, std::string& error) const;
    // count(*) of `table`, or "(error) ..."
    std::string count(const std::string& table) const;

    PostgresTestServer& server;
    std::string name;
};

} // namespace formwick::testing
