// formwick-cli collect with a PostgreSQL server as the store, as a user runs
// it: the password typed into the URI never shows, --schema belongs to a
// server, and --from moves a PC's collection once.
#include "tests/cli/cli_runner.h"
#include "tests/support/postgres_test_server.h"

namespace formwick::test {

namespace {

using formwick::testing::PostgresTestServer;

// Each test gets its own login role and schema name on a server found by PostgresTestServer::find;
// when find returns none, the test is skipped with the reason it wrote into why.
class PostgresCli : public Cli {
protected:
    void SetUp() override {
        std::string why;
        server = PostgresTestServer::find(why);
        // GTEST_SKIP here ends SetUp and skips the test body, so no test below runs with a null
        // server.
        if (!server) GTEST_SKIP() << why;
        role = PostgresTestServer::unique_name("desk");
        // The assertion expects admin to return an empty string, so any text it returns stops the
        // test. The role needs CREATE on the database so a collect logged in as it can make its
        // own schema.
        ASSERT_EQ(server->admin("CREATE ROLE " + role + " LOGIN PASSWORD 'Open-Sesame-77'; GRANT CREATE ON "
                                "DATABASE postgres TO " + role),
                  "");
        // Only a name: nothing here creates the schema, so the first collect that names it meets a
        // server without it.
        schema = PostgresTestServer::unique_name("cli");
        // Two records of two ';'-separated fields with CRLF line ends, the form the terminal
        // writes.
        write("Counts.txt", "4000000000001;000005\r\n4000000000002;000007\r\n");
    }
    // Single quotes keep the URI one shell argument, with the password's characters passed as they
    // are.
    std::string uri(const std::string& password) const { return "'" + server->tcp_uri(role, password) + "'"; }
    std::string count(const std::string& table) const {
        // The table name goes in double quotes because PostgreSQL folds unquoted names to lower
        // case, and tables such as "Counts" keep their capital.
        return server->admin_value("SELECT count(*) FROM " + schema + ".\"" + table + "\"");
    }

    PostgresTestServer* server = nullptr;
    std::string role, schema;
};

} // namespace

TEST_F(PostgresCli, PasswordNeverShown) {
    // Both collects use the same store and schema, so the second one sees a file it has already
    // taken.
    const std::string into = " --into " + uri("Open-Sesame-77") + " --schema " + schema + " ";
    Result r = run("collect " + example + " --terminal T1" + into + at("Counts.txt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("2 records added"), std::string::npos) << r.out;
    r = run("collect " + example + " --terminal T1" + into + at("Counts.txt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("already collected"), std::string::npos) << r.out;
    // Two collects of the same two-line file leave two rows, not four.
    EXPECT_EQ(count("Counts"), "2");
    // A wrong password and no --schema: the connection fails before any schema is used.
    r = run("collect " + example + " --terminal T1 --into " + uri("Wrong-Sesame-88") + " " + at("Counts.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("password authentication failed"), std::string::npos) << r.err;
    // The error still names the user and host of the URI, so a user can tell which store was
    // refused.
    EXPECT_NE(r.err.find("postgresql://" + role + "@127.0.0.1"), std::string::npos) << r.err;
    // "Sesame" occurs in both passwords, so this checks that neither shows anywhere in the output.
    EXPECT_EQ((r.out + r.err).find("Sesame"), std::string::npos) << r.err;
}

TEST_F(PostgresCli, SchemaIsForAServer) {
    const Result r = run("collect " + example + " --terminal T1 --into " + at("s.sqlite") + " --schema x " + at("Counts.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("an SQLite store file has none"), std::string::npos) << r.err;
    // The refusal comes before the store file is made.
    EXPECT_FALSE(std::filesystem::exists(dir / "s.sqlite"));
}

TEST_F(PostgresCli, FromSqliteMovesOnce) {
    // A plain SQLite store first, filled by an ordinary collect of the two records.
    ASSERT_EQ(run("collect " + example + " --terminal T1 --into " + at("s.sqlite") + " " + at("Counts.txt")).status, 0);
    // The move names no definition: --from takes the definition from the SQLite store.
    const std::string move = "collect --from " + at("s.sqlite") + " --into " + uri("Open-Sesame-77") + " --schema " + schema;
    Result r = run(move);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 delivery (2 records) moved"), std::string::npos) << r.out;
    // A second move finds the delivery already in the server and moves nothing; the row count
    // stays 2.
    r = run(move);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("0 deliveries (0 records) moved"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 delivery was there before"), std::string::npos) << r.out;
    EXPECT_EQ((r.out + r.err).find("Sesame"), std::string::npos);
    EXPECT_EQ(count("Counts"), "2");
    // --from without --into is a usage error (status 2), and the message shows the form it needs.
    r = run("collect --from " + at("s.sqlite") + " " + example);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--from STORE.sqlite --into"), std::string::npos) << r.err;
}

// Lookup files go into a server store too, and the report reads it: the
// same file twice is one version, the page names the store without its
// password.
TEST_F(PostgresCli, LookupsIntoAServerAndItsReport) {
    const std::string articles = std::string(FORMWICK_EXAMPLES) + "/Articles.txt";
    const std::string into = " --into " + uri("Open-Sesame-77") + " --schema " + schema + " ";
    // A --lookup with a bare path stores it as lookup 1, in the same run as a data file.
    Result r = run("collect " + example + into + "--lookup " + articles + " --terminal T1 " + at("Counts.txt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("lookup 1 stored as version 1"), std::string::npos) << r.out;
    // "1=" names the lookup number, and there is no data file; the same content is not stored
    // again.
    r = run("collect " + example + into + "--lookup 1=" + articles);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("unchanged since version 1"), std::string::npos) << r.out;
    EXPECT_EQ(count("lookup_versions"), "1");
    // The article's row reached the lookup table in its first column, "Look 1-1".
    EXPECT_EQ(server->admin_value("SELECT count(*) FROM " + schema + ".\"lookup_Articles\" WHERE \"Look 1-1\" = '8712345678913'"),
              "1");
    // The report reads the server store through the same quoted URI and schema.
    r = run("report " + uri("Open-Sesame-77") + " --schema " + schema + " -o " + at("count.html"));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string page = read_file(dir / "count.html");
    EXPECT_NE(page.find("PostgreSQL server postgresql://" + role + "@127.0.0.1"), std::string::npos);
    EXPECT_EQ((page + r.out + r.err).find("Sesame"), std::string::npos);
    // With a wrong password the report stops with status 1 and writes no page.
    r = run("report " + uri("Wrong-Sesame-88") + " -o " + at("no.html"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("password authentication failed"), std::string::npos) << r.err;
    EXPECT_EQ((r.out + r.err).find("Sesame"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "no.html"));
}

} // namespace formwick::test
