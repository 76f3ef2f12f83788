// The PostgreSQL store when something is wrong: each fault a clear message,
// no password in it, and nothing half-stored.
#include "tests/collect/postgres_test_store.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace formwick::testing {

namespace {

// A loopback port where nothing listens (bound, read, closed).
int closed_port() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    close(s);
    return ntohs(a.sin_port);
}

// No ~/.pgpass or PGPASSWORD of the machine may answer for the test.
struct NoStoredPasswords {
    NoStoredPasswords() {
        setenv("PGPASSFILE", "/nonexistent/formwick-test-pgpass", 1);
        unsetenv("PGPASSWORD");
    }
};

} // namespace

TEST(PostgresStoreFaults, NoServerListening) {
    std::string error;
    const std::string uri = "postgresql://ann:Sesame-42@127.0.0.1:" + std::to_string(closed_port()) + "/stock";
    EXPECT_FALSE(open_postgres_store(uri, error));
    EXPECT_NE(error.find("cannot connect to the server"), std::string::npos) << error;
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_EQ(error.find("Sesame"), std::string::npos) << error;
}

TEST(PostgresStoreFaults, WrongOrMissingPassword) {
    FORMWICK_NEED_POSTGRES(server);
    const NoStoredPasswords none;
    const std::string role = PostgresTestServer::unique_name("pw");
    ASSERT_EQ(server->admin("CREATE ROLE " + role + " LOGIN PASSWORD 'Right-Sesame-1'"), "");
    std::string error;
    EXPECT_FALSE(open_postgres_store(server->tcp_uri(role, "Wrong-Sesame-2"), error));
    EXPECT_NE(error.find("password authentication failed"), std::string::npos) << error;
    EXPECT_EQ(error.find("Sesame"), std::string::npos) << error;

    EXPECT_FALSE(open_postgres_store(server->tcp_uri(role, ""), error));
    EXPECT_NE(error.find("wants a password"), std::string::npos) << error;

    EXPECT_TRUE(open_postgres_store(server->tcp_uri(role, "Right-Sesame-1"), error)) << error;
    // libpq's own ways work too: the environment.
    setenv("PGPASSWORD", "Right-Sesame-1", 1);
    EXPECT_TRUE(open_postgres_store(server->tcp_uri(role, ""), error)) << error;
    unsetenv("PGPASSWORD");
}

TEST(PostgresStoreFaults, RoleWithoutInsertRight) {
    FORMWICK_NEED_POSTGRES(server);
    const TestSchema schema(*server);
    std::string error;
    ASSERT_TRUE(prepare_postgres_store(server->socket_uri(server->superuser()), counts_table(), error,
                                       PostgresStoreOptions{schema.name}))
        << error;
    const std::string role = PostgresTestServer::unique_name("reader");
    ASSERT_EQ(server->admin("CREATE ROLE " + role + " LOGIN; GRANT USAGE ON SCHEMA " + schema.name + " TO " + role +
                            "; GRANT SELECT ON ALL TABLES IN SCHEMA " + schema.name + " TO " + role),
              "");
    auto store = schema.open(role, error);
    ASSERT_TRUE(store) << error;
    EXPECT_FALSE(deliver(*store, counts_batch("T1", "Counts.txt", 1), 1, 10));
    EXPECT_NE(store->error().find("INSERT"), std::string::npos) << store->error();
    EXPECT_NE(store->error().find("GRANT INSERT ON TABLE"), std::string::npos) << store->error();
    EXPECT_EQ(schema.count("Counts"), "0");
    EXPECT_EQ(schema.count("batches"), "0");
}

TEST(PostgresStoreFaults, MakingTheTablesNeedsTheRightToCreate) {
    FORMWICK_NEED_POSTGRES(server);
    const std::string role = PostgresTestServer::unique_name("adder");
    ASSERT_EQ(server->admin("CREATE ROLE " + role + " LOGIN"), "");
    std::string error;
    {
        // No schema, and no right to make one in the database.
        const TestSchema missing(*server);
        auto store = missing.open(role, error);
        ASSERT_TRUE(store) << error;
        EXPECT_FALSE(deliver(*store, counts_batch("T1", "Counts.txt", 1), 1, 3));
        EXPECT_NE(store->error().find("GRANT CREATE ON DATABASE"), std::string::npos) << store->error();
    }
    // A schema it may use, but not create in.
    const TestSchema schema(*server);
    ASSERT_EQ(server->admin("CREATE SCHEMA " + schema.name + "; GRANT USAGE ON SCHEMA " + schema.name + " TO " + role), "");
    auto store = schema.open(role, error);
    ASSERT_TRUE(store) << error;
    EXPECT_FALSE(deliver(*store, counts_batch("T1", "Counts.txt", 1), 1, 3));
    EXPECT_NE(store->error().find("right to create in it"), std::string::npos) << store->error();
    EXPECT_NE(store->error().find("GRANT CREATE ON SCHEMA \"" + schema.name + "\""), std::string::npos) << store->error();
    // Given it, the same role makes the store and collects.
    ASSERT_EQ(server->admin("GRANT CREATE ON SCHEMA " + schema.name + " TO " + role), "");
    EXPECT_TRUE(deliver(*store, counts_batch("T1", "Counts.txt", 1), 1, 3)) << store->error();
    EXPECT_EQ(schema.count("Counts"), "3");
}

TEST(PostgresStoreFaults, TableOfAnotherLayout) {
    FORMWICK_NEED_POSTGRES(server);
    const TestSchema schema(*server);
    std::string error;
    auto store = schema.open("", error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(deliver(*store, counts_batch("T1", "Counts.txt", 1), 1, 3)) << store->error();
    // Someone made "Var 2" text and added a column by hand.
    ASSERT_EQ(server->admin("DROP VIEW " + schema.name + ".\"Counts_labelled\"; ALTER TABLE " + schema.name + ".\"Counts\" ALTER COLUMN \"Var 2\" TYPE text; ALTER TABLE " +
                            schema.name + ".\"Counts\" ADD COLUMN note text"),
              "");
    EXPECT_FALSE(deliver(*store, counts_batch("T1", "Counts (2).txt", 2), 4, 3));
    EXPECT_NE(store->error().find("another layout"), std::string::npos) << store->error();
    EXPECT_NE(store->error().find("\"Var 2\" (text, not numeric)"), std::string::npos) << store->error();
    EXPECT_NE(store->error().find("only in the store: \"note\""), std::string::npos) << store->error();
    EXPECT_EQ(schema.count("Counts"), "3");
    EXPECT_EQ(schema.count("batches"), "1");
    // The same for the store's own tables.
    ASSERT_EQ(server->admin("ALTER TABLE " + schema.name + ".batches DROP COLUMN mtime"), "");
    EXPECT_FALSE(deliver(*store, counts_batch("T2", "Counts.txt", 3), 1, 3));
    EXPECT_NE(store->error().find("\"batches\" has another layout"), std::string::npos) << store->error();
}

// What a database user sees: typed columns, labels, nothing lost of a value
// that is no number.
TEST(PostgresStore, TypedColumnsLabelsAndValuesKeptAsText) {
    FORMWICK_NEED_POSTGRES(server);
    const TestSchema schema(*server);
    std::string error;
    auto store = schema.open("", error);
    ASSERT_TRUE(store) << error;
    const std::string longLabel(70, 'L');
    DataTable table{"Visits",
                    {{"Var 1", "Barcode", ColumnKind::text},
                     {"Var 2", "Quantity", ColumnKind::number},
                     {"Var 3", longLabel + "A", ColumnKind::text},
                     {"Var 4", longLabel + "B", ColumnKind::text},
                     {"date", "date", ColumnKind::date},
                     {"time", "time", ColumnKind::time}},
                    ""};
    std::vector<StoredDelivery> earlier;
    long long id = 0;
    ASSERT_TRUE(store->begin_delivery(table, "", DeliveryScope::table, earlier)) << store->error();
    ASSERT_TRUE(store->add_batch(counts_batch("T1", "Visits.txt", 1), id)) << store->error();
    ASSERT_TRUE(store->add_row({"00012", "18", "a", "b", "2026-12-13", "14:05:09"}, 1)) << store->error();
    ASSERT_TRUE(store->add_row({"]C1\x1d" "01", "", "tab\there", "back\\slash", "", ""}, 2)) << store->error();
    ASSERT_TRUE(store->add_row({"X", "12a", "", "", "2026-02-30", "25:00"}, 3)) << store->error();
    const char* numbers[] = {"-0.5", "12345.678", "1e3", "+12.", ".5", "-1200", "0.00", "99999999999999999999.25",
                             "0", "-0", "10000", "000123", "-100000000", "123456789012345678", "1234567890123456789"};
    long long line = 4;
    for (const char* n : numbers)
        ASSERT_TRUE(store->add_row({std::string("nul\0here", 8), n, "", "", "2024-02-29", "00:00"}, line++)) << store->error();
    ASSERT_TRUE(store->finish_delivery(line - 1)) << store->error();
    EXPECT_EQ(server->admin_value("SELECT string_agg(\"Var 2\"::text, ' ' ORDER BY line) FROM " + schema.name +
                                  ".\"Visits\" WHERE line >= 4"),
              "-0.5 12345.678 1000 12 0.5 -1200 0.00 99999999999999999999.25 0 0 10000 123 -100000000 "
              "123456789012345678 1234567890123456789");
    EXPECT_EQ(server->admin_value("SELECT DISTINCT \"Var 1\" || '|' || date || '|' || time FROM " + schema.name +
                                  ".\"Visits\" WHERE line >= 4"),
              "nul\xE2\x90\x80here|2024-02-29|00:00:00");

    EXPECT_EQ(server->admin_value("SELECT string_agg(format_type(atttypid, atttypmod), ',' ORDER BY attnum) FROM "
                                  "pg_attribute WHERE attrelid = '" + schema.name + ".\"Visits\"'::regclass AND attnum > 0"),
              "text,numeric,text,text,date,time without time zone,bigint,text,bigint,text,timestamp with time zone,jsonb");
    const std::string s = schema.name + ".\"Visits\"";
    EXPECT_EQ(server->admin_value("SELECT \"Var 1\" || '|' || \"Var 2\" || '|' || date || '|' || time || '|' || "
                                  "(received_at = '2026-12-13T14:05:09Z')::text FROM " + s + " WHERE line = 1"),
              "00012|18|2026-12-13|14:05:09|true");
    EXPECT_EQ(server->admin_value("SELECT (\"Var 2\" IS NULL)::text || '|' || \"Var 3\" || '|' || \"Var 4\" || '|' || "
                                  "(\"Var 1\" = E']C1\\x1d01')::text FROM " + s + " WHERE line = 2"),
              "true|tab\there|back\\slash|true");
    EXPECT_EQ(server->admin_value("SELECT stored_as_text::text FROM " + s + " WHERE line = 3"),
              "{\"date\": \"2026-02-30\", \"time\": \"25:00\", \"Var 2\": \"12a\"}");
    // The rows name their batch, whose id the batches row has.
    EXPECT_EQ(server->admin_value("SELECT count(*) FROM " + s + " r JOIN " + schema.name +
                                  ".batches b ON b.id = r.batch WHERE b.id = " + std::to_string(id) +
                                  " AND b.records = " + std::to_string(line - 1)),
              std::to_string(line - 1));
    // The labelled view: long labels cut to 63 bytes, still apart.
    EXPECT_EQ(server->admin_value("SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute WHERE attrelid = '" +
                                  schema.name + ".\"Visits_labelled\"'::regclass AND attnum <= 6"),
              "Barcode,Quantity," + std::string(63, 'L') + "," + std::string(61, 'L') + "~2,date,time");
    EXPECT_EQ(server->admin_value("SELECT string_agg(label, ',' ORDER BY position) FROM " + schema.name +
                                  ".labels WHERE data_table = 'Visits'"),
              "Barcode,Quantity," + longLabel + "A," + longLabel + "B,date,time");
    std::vector<std::string> terminals;
    ASSERT_TRUE(store->terminals(terminals)) << store->error();
    EXPECT_EQ(terminals, std::vector<std::string>{"T1"});
}

// A delivery abandoned half-way leaves nothing, and the next one goes in whole.
TEST(PostgresStore, AbandonedDeliveryLeavesNothing) {
    FORMWICK_NEED_POSTGRES(server);
    const TestSchema schema(*server);
    std::string error;
    auto store = schema.open("", error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(deliver(*store, counts_batch("T1", "Counts.txt", 1), 1, 5)) << store->error();
    std::vector<StoredDelivery> earlier;
    long long id = 0;
    ASSERT_TRUE(store->begin_delivery(counts_table(), "", DeliveryScope::table, earlier));
    ASSERT_TRUE(store->add_batch(counts_batch("T1", "Counts (2).txt", 2), id));
    for (int i = 1; i <= 50000; ++i) ASSERT_TRUE(store->add_row({"ART", std::to_string(i)}, i));
    store->abandon_delivery();
    EXPECT_EQ(schema.count("Counts"), "5");
    EXPECT_EQ(schema.count("batches"), "1");
    ASSERT_TRUE(store->begin_delivery(counts_table(), "", DeliveryScope::table, earlier));
    ASSERT_EQ(earlier.size(), 1u);
    EXPECT_EQ(earlier[0].records, 5);
    EXPECT_EQ(earlier[0].receivedAt, "2026-12-13T14:05:09Z");
    EXPECT_EQ(earlier[0].lines, 2);
    std::optional<std::uint64_t> digest;
    ASSERT_TRUE(store->line_chain_at(earlier[0].batch, 2, digest));
    EXPECT_EQ(digest, 0xFFEEDDCCBBAA9988ULL);
    ASSERT_TRUE(store->line_chain_at(earlier[0].batch, 3, digest));
    EXPECT_FALSE(digest);
    store->abandon_delivery();
}

} // namespace formwick::testing

namespace formwick::testing {

// A collector that finds another adding to the same table says so after a
// second and gives up after its patience with "locked", adding nothing.
TEST(PostgresStore, WaitsForAnotherCollectorThenGivesUp) {
    FORMWICK_NEED_POSTGRES(server);
    const TestSchema schema(*server);
    std::string error;
    auto first = schema.open("", error);
    ASSERT_TRUE(first) << error;
    ASSERT_TRUE(deliver(*first, counts_batch("T1", "Counts.txt", 1), 1, 3)) << first->error();
    std::vector<StoredDelivery> earlier;
    ASSERT_TRUE(first->begin_delivery(counts_table(), "", DeliveryScope::table, earlier));

    PostgresStoreOptions options;
    options.schema = schema.name;
    options.patience = std::chrono::milliseconds(1500);
    auto second = open_postgres_store(server->socket_uri(server->superuser()), error, options);
    ASSERT_TRUE(second) << error;
    std::vector<std::string> notices;
    second->on_waiting([&](const std::string& line) { notices.push_back(line); });
    EXPECT_FALSE(second->begin_delivery(counts_table(), "", DeliveryScope::table, earlier));
    EXPECT_NE(second->error().find("locked"), std::string::npos) << second->error();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("waiting"), std::string::npos) << notices[0];

    // Once the first is done, the second goes ahead.
    first->abandon_delivery();
    EXPECT_TRUE(deliver(*second, counts_batch("T2", "Counts.txt", 2), 1, 2)) << second->error();
    EXPECT_EQ(schema.count("Counts"), "5");
}

} // namespace formwick::testing
