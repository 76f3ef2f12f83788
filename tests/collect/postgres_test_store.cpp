/*
 * Helpers behind the PostgreSQL store tests: a two-column Counts table, batches that differ by a
 * seed, a whole delivery driven through begin_delivery, add_batch, add_row and finish_delivery in
 * that order, and a per-test schema that opens stores and counts rows.
 */
#include "tests/collect/postgres_test_store.h"

namespace formwick::testing {

DataTable counts_table() {
    return DataTable{"Counts", {{"Var 1", "Article", ColumnKind::text}, {"Var 2", "Quantity", ColumnKind::number}}, ""};
}

NewBatch counts_batch(const std::string& terminal, const std::string& file, int seed) {
    NewBatch b;
    b.terminal = terminal;
    b.terminalKnown = terminal.empty() ? TerminalKnown::none : TerminalKnown::named;
    b.kind = BatchKind::added;
    b.file = file;
    b.size = 1000 + seed;
    b.mtime = 1765600000 + seed;
    char digest[65];
    // The seed is zero-padded to 64 hex digits, so seed 2 gives 63 zeros then "2"; the buffer
    // holds those digits and the terminating null.
    std::snprintf(digest, sizeof digest, "%064x", seed);
    b.sha256 = digest;
    b.receivedAt = "2026-12-13T14:05:09Z";
    b.chain = {0x0102030405060708ULL + static_cast<unsigned>(seed), 0xFFEEDDCCBBAA9988ULL};
    return b;
}

bool deliver(CollectionStore& store, const NewBatch& batch, long long first, long long n) {
    std::vector<StoredDelivery> earlier;
    long long id = 0;
    if (!store.begin_delivery(counts_table(), "", DeliveryScope::table, earlier) || !store.add_batch(batch, id)) return false;
    for (long long i = first; i < first + n; ++i)
        if (!store.add_row({"ART" + std::to_string(i), std::to_string(i % 1000)}, i - first + 1)) return false;
    return store.finish_delivery(n);
}

TestSchema::TestSchema(PostgresTestServer& s, const std::string& prefix)
    : server(s), name(PostgresTestServer::unique_name(prefix)) {}

std::unique_ptr<CollectionStore> TestSchema::open(const std::string& user, std::string& error) const {
    PostgresStoreOptions options;
    options.schema = name;
    return open_postgres_store(server.socket_uri(user.empty() ? server.superuser() : user), error, options);
}

std::string TestSchema::count(const std::string& table) const {
    // Only the table name is quoted, so the mixed-case "Counts" keeps its case.
    return server.admin_value("SELECT count(*) FROM " + name + ".\"" + table + "\"");
}

} // namespace formwick::testing
