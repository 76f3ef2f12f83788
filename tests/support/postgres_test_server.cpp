/*
 * Finds the test PostgreSQL server from files that a fixture script left in the folder named by
 * FORMWICK_PG_DIR, and builds socket and TCP URIs to it. It runs superuser statements, each on a
 * fresh connection under one advisory lock, and stops or starts the server through the same
 * script. A global test environment calls find() before the tests run, so a program linked with
 * this file skips all its tests when there is no server. find() keeps the server it builds for the
 * rest of the program.
 */
#include "tests/support/postgres_test_server.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace formwick::testing {

namespace {

// Empty when the file is missing or empty, which find() takes to mean there is no server.
std::string first_line(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Empty on success. Otherwise it returns the script's merged stdout and stderr, or "failed" when
// the script printed nothing or popen could not start it.
std::string run_script(const std::string& action, const std::string& dir) {
    const std::string command = "bash '" FORMWICK_PG_SCRIPT "' " + action + " '" + dir + "' 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        if (pclose(p) == 0) return "";
    }
    return out.empty() ? "failed" : out;
}

// Every test of a program linked with this file needs the server: without
// one they are all skipped, saying why.
class NeedsServer : public ::testing::Environment {
public:
    void SetUp() override {
        std::string why;
        if (!PostgresTestServer::find(why)) GTEST_SKIP() << why;
    }
};

// Registered during static initialisation, before the tests run. The variable only keeps the
// call's result.
[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new NeedsServer);

} // namespace

PostgresTestServer* PostgresTestServer::find(std::string& why) {
    static std::unique_ptr<PostgresTestServer> server;
    if (server) return server.get();
    // A failed search is not cached, so each later call looks again.
    const char* dir = std::getenv("FORMWICK_PG_DIR");
    if (!dir || !*dir) {
        why = "no PostgreSQL test server: run this test through ctest, whose fixture starts one";
        return nullptr;
    }
    const std::string port = first_line(std::string(dir) + "/port");
    if (port.empty()) {
        why = "no PostgreSQL test server was started in " + std::string(dir) +
              ": the package postgresql-15 is not installed (scripts/test.sh installs it)";
        return nullptr;
    }
    server = std::make_unique<PostgresTestServer>();
    server->dir_ = dir;
    // std::stoi throws when the port file does not start with a number.
    server->port_ = std::stoi(port);
    server->user_ = first_line(server->dir_ + "/user");
    server->password_ = first_line(server->dir_ + "/password");
    return server.get();
}

std::string PostgresTestServer::socket_uri(const std::string& user, const std::string& database) const {
    // A host that is a directory makes libpq use the Unix-domain socket in that directory.
    return "postgresql://" + user + "@/" + database + "?host=" + dir_ + "&port=" + std::to_string(port_);
}

std::string PostgresTestServer::tcp_uri(const std::string& user, const std::string& password,
                                        const std::string& database) const {
    return "postgresql://" + user + (password.empty() ? "" : ":" + password) + "@127.0.0.1:" + std::to_string(port_) +
           "/" + database;
}

namespace {

// Test programs run side by side on one server, and two sessions that
// change the same shared catalog row at once (two GRANTs on the database,
// say) fail with "tuple concurrently updated". Every administrator's
// statement is therefore run holding one session lock of the test server's
// own, released when its connection closes.
PGconn* admin_session(const std::string& uri) {
    PGconn* c = PQconnectdb(uri.c_str());
    // pg_advisory_lock waits until no other session holds the key, so administrators' statements
    // from parallel programs run one at a time. No lock is taken when the connection failed.
    if (PQstatus(c) == CONNECTION_OK) PQclear(PQexec(c, "SELECT pg_advisory_lock(7305650531713843200)"));
    return c;
}

} // namespace

std::string PostgresTestServer::admin(const std::string& sql) const {
    PGconn* c = admin_session(socket_uri(user_));
    std::string error;
    if (PQstatus(c) != CONNECTION_OK) {
        error = PQerrorMessage(c);
    } else {
        PGresult* r = PQexec(c, sql.c_str());
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) error = PQresultErrorMessage(r);
        PQclear(r);
    }
    PQfinish(c);
    return error;
}

// Errors come back as text starting with "(error) ". A query that returns no rows gives that
// prefix with an empty message, because libpq reports no error for such a result.
std::string PostgresTestServer::admin_value(const std::string& sql) const {
    PGconn* c = admin_session(socket_uri(user_));
    std::string value;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) value = PQgetvalue(r, 0, 0);
        else value = std::string("(error) ") + PQresultErrorMessage(r);
        PQclear(r);
    } else {
        value = std::string("(error) ") + PQerrorMessage(c);
    }
    PQfinish(c);
    return value;
}

void PostgresTestServer::stop_now() const {
    const std::string error = run_script("stop-now", dir_);
    if (!error.empty()) throw std::runtime_error("stopping the test server: " + error);
}

void PostgresTestServer::start() const {
    const std::string error = run_script("start", dir_);
    if (!error.empty()) throw std::runtime_error("starting the test server: " + error);
}

// The process id keeps parallel test programs apart, and the counter keeps calls within one
// program apart. The third call with prefix "role" in process 1234 gives role_1234_3.
std::string PostgresTestServer::unique_name(const std::string& prefix) {
    static int counter = 0;
    return prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

} // namespace formwick::testing
