// Lookup files added to a store on a PostgreSQL server: two PCs adding the
// same file at once store one version, and a role that may only add rows
// stores a new version into the tables there.
#include "collect/postgres_lookups.h"
#include "tests/collect/postgres_test_store.h"

#include <gtest/gtest.h>

#include <thread>

namespace formwick::testing {
namespace {

const StoredLookup kArticles{"lookup_Articles",
                             {{"Look 1-1", "Article", ColumnKind::text}, {"Look 1-2", "Ordered", ColumnKind::text}},
                             0};

std::vector<std::vector<std::string>> articles(int n) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < n; ++i) rows.push_back({"000" + std::to_string(i), std::to_string(i % 7)});
    return rows;
}

// Adds `rows` as file `sha` through a session of its own; the error, empty
// when it worked.
std::string add(const std::string& uri, const std::string& schema, const StoredLookup& lookup,
                const std::vector<std::vector<std::string>>& rows, const std::string& sha, bool& added) {
    std::string error;
    auto store = open_postgres_lookup_store(uri, schema, error);
    if (!store) return error;
    long long version = 0;
    return store->add_lookup(lookup, rows, "Articles.txt", sha, "2026-12-13T14:05:09Z", version, added) ? ""
                                                                                                       : store->error();
}

TEST(PostgresLookups, TwoAddingTheSameFileAtOnceStoreItOnce) {
    FORMWICK_NEED_POSTGRES(server);
    const TestSchema schema(*server, "lk");
    const std::string uri = server->socket_uri(server->superuser());
    const auto rows = articles(20000);
    std::string errors[2];
    bool added[2] = {false, false};
    std::thread a([&] { errors[0] = add(uri, schema.name, kArticles, rows, "same", added[0]); });
    std::thread b([&] { errors[1] = add(uri, schema.name, kArticles, rows, "same", added[1]); });
    a.join();
    b.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    EXPECT_NE(added[0], added[1]); // one stored it, the other found it there
    EXPECT_EQ(schema.count("lookup_versions"), "1");
    EXPECT_EQ(schema.count("lookup_Articles"), "20000");
}

TEST(PostgresLookups, ARoleThatMayOnlyAddRowsStoresANewVersion) {
    FORMWICK_NEED_POSTGRES(server);
    const TestSchema schema(*server, "lk");
    bool added = false;
    ASSERT_EQ(add(server->socket_uri(server->superuser()), schema.name, kArticles, articles(3), "v1", added), "");
    const std::string role = PostgresTestServer::unique_name("adder");
    ASSERT_EQ(server->admin("CREATE ROLE " + role + " LOGIN; GRANT USAGE ON SCHEMA " + schema.name + " TO " + role +
                            "; GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA " + schema.name + " TO " + role),
              "");
    ASSERT_EQ(add(server->socket_uri(role), schema.name, kArticles, articles(5), "v2", added), "");
    EXPECT_TRUE(added);
    EXPECT_EQ(schema.count("lookup_versions"), "2");
    EXPECT_EQ(schema.count("lookup_Articles"), "8");
    // Labels changed since need the right to replace them: refused, and
    // nothing of the version is left behind.
    StoredLookup relabelled = kArticles;
    relabelled.columns[1].label = "Expected";
    const std::string why = add(server->socket_uri(role), schema.name, relabelled, articles(4), "v3", added);
    EXPECT_NE(why.find("permission denied"), std::string::npos) << why;
    EXPECT_FALSE(added);
    EXPECT_EQ(schema.count("lookup_versions"), "2");
    EXPECT_EQ(schema.count("lookup_Articles"), "8");
}

} // namespace
} // namespace formwick::testing
