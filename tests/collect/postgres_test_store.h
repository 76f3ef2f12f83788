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

// A store that hands every call to `inner` and takes its errors: a test's
// store overrides the calls it watches or prepares.
class ForwardingStore : public CollectionStore {
public:
    explicit ForwardingStore(CollectionStore& inner) : inner_(inner) {}
    bool begin_delivery(const DataTable& table, const std::string& terminal, DeliveryScope scope,
                        std::vector<StoredDelivery>& earlier) override {
        return forward(inner_.begin_delivery(table, terminal, scope, earlier));
    }
    bool line_chain_at(long long batch, long long line, std::optional<std::uint64_t>& digest) override {
        return forward(inner_.line_chain_at(batch, line, digest));
    }
    bool add_batch(const NewBatch& batch, long long& id) override { return forward(inner_.add_batch(batch, id)); }
    bool add_row(const std::vector<std::string>& values, long long line) override {
        return forward(inner_.add_row(values, line));
    }
    bool finish_delivery(long long records) override { return forward(inner_.finish_delivery(records)); }
    void abandon_delivery() override { inner_.abandon_delivery(); }
    bool terminals(std::vector<std::string>& out) override { return forward(inner_.terminals(out)); }

protected:
    bool forward(bool ok) { return ok || fail(inner_.error()); }

private:
    CollectionStore& inner_;
};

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
