// The PostgreSQL store runs the stores' contract, as a role that may only
// use the schema and read and add to its tables: an administrator made them
// first (prepare_postgres_store), as a site would.
#include "collect/postgres_store.h"
#include "tests/collect/postgres_test_store.h"
#include "tests/collect/store_contract.h"
#include "tests/support/postgres_test_server.h"

#include <functional>

namespace formwick::testing {

namespace {

// A schema of its own for each case's folder.
std::string schema_of(const std::filesystem::path& dir) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "contract_%016zx", std::hash<std::string>{}(dir.string()));
    return buffer;
}

// The role the cases collect as, made once: it may log in and nothing more
// until a schema grants it USAGE and its tables SELECT and INSERT.
const std::string& collector_role(PostgresTestServer& server) {
    static const std::string role = [&] {
        const std::string name = PostgresTestServer::unique_name("collector");
        const std::string error = server.admin("CREATE ROLE " + name + " LOGIN");
        EXPECT_EQ(error, "");
        return name;
    }();
    return role;
}

// The collector's store, with the administrator making each table before
// the collector first adds to it.
class PreparedStore final : public ForwardingStore {
public:
    PreparedStore(std::unique_ptr<CollectionStore> inner, std::string adminUri, PostgresStoreOptions options)
        : ForwardingStore(*inner), inner_(std::move(inner)), adminUri_(std::move(adminUri)), options_(std::move(options)) {}

    bool begin_delivery(const DataTable& table, const std::string& terminal, DeliveryScope scope,
                        std::vector<StoredDelivery>& earlier) override {
        std::string error;
        if (!prepare_postgres_store(adminUri_, table, error, options_)) return fail("preparing: " + error);
        return ForwardingStore::begin_delivery(table, terminal, scope, earlier);
    }

private:
    std::unique_ptr<CollectionStore> inner_;
    std::string adminUri_;
    PostgresStoreOptions options_;
};

std::unique_ptr<CollectionStore> open_as_collector(const std::filesystem::path& dir, std::string& error) {
    PostgresTestServer* server = PostgresTestServer::find(error);
    if (!server) return nullptr;
    const std::string role = collector_role(*server);
    PostgresStoreOptions options;
    options.schema = schema_of(dir);
    error = server->admin("CREATE SCHEMA " + options.schema + "; GRANT USAGE ON SCHEMA " + options.schema + " TO " +
                          role + "; ALTER DEFAULT PRIVILEGES IN SCHEMA " + options.schema +
                          " GRANT SELECT, INSERT ON TABLES TO " + role);
    if (!error.empty()) return nullptr;
    auto store = open_postgres_store(server->socket_uri(role), error, options);
    if (!store) return nullptr;
    return std::make_unique<PreparedStore>(std::move(store), server->socket_uri(server->superuser()), options);
}

// The lines of what `sql` (one text value, lines joined by LF) gives.
std::vector<std::string> postgres_lines(const std::string& sql) {
    std::string why;
    PostgresTestServer* server = PostgresTestServer::find(why);
    if (!server) return {why};
    const std::string all = server->admin_value(sql);
    std::vector<std::string> rows;
    std::string row;
    for (char c : all + '\n') {
        if (c == '\n') {
            if (!row.empty()) rows.push_back(row);
            row.clear();
        } else {
            row += c;
        }
    }
    return rows;
}

std::vector<std::string> postgres_rows(const std::filesystem::path& dir, const std::string& table) {
    const std::string s = schema_of(dir);
    return postgres_lines(
        "SELECT coalesce(string_agg(r.terminal || '|' || b.kind || '|' || r.line || '|' || coalesce(r.\"Var 1\", "
        "'NULL'), E'\\n' ORDER BY r.batch, r.line), '') FROM " + s + ".\"" + table + "\" r JOIN " + s +
        ".batches b ON b.id = r.batch");
}

std::vector<std::string> postgres_labels(const std::filesystem::path& dir, const std::string& table) {
    return postgres_lines("SELECT coalesce(string_agg(name || '|' || label || '|' || kind, E'\\n' ORDER BY position), '') "
                          "FROM " + schema_of(dir) + ".labels WHERE data_table = '" + table + "'");
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Postgres, StoreContract,
                         ::testing::Values(StoreUnderTest{"postgres", open_as_collector, postgres_rows, postgres_labels}),
                         [](const ::testing::TestParamInfo<StoreUnderTest>& info) { return info.param.name; });

} // namespace formwick::testing
