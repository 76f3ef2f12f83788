// The private PostgreSQL server a CTest fixture started for these tests
// (tests/support/postgres_server.sh): how to reach it, a superuser session
// for setting up roles and schemas, and stopping and starting it as a
// crash would.
#pragma once

#include <string>

namespace formwick::testing {

class PostgresTestServer {
public:
    // The fixture's server, or nullptr with the reason in `why` (the
    // package is missing, or the test runs outside CTest).
    static PostgresTestServer* find(std::string& why);

    // A URI to the server over its socket (trusted, no password) as `user`.
    std::string socket_uri(const std::string& user, const std::string& database = "postgres") const;
    // A URI over TCP on the loopback port (password needed).
    std::string tcp_uri(const std::string& user, const std::string& password,
                        const std::string& database = "postgres") const;
    const std::string& superuser() const { return user_; }
    const std::string& superuser_password() const { return password_; }
    int port() const { return port_; }

    // Runs `sql` as the superuser; the error, empty when it worked.
    std::string admin(const std::string& sql) const;
    // The first value of the first row of `sql`, run as the superuser.
    std::string admin_value(const std::string& sql) const;

    // pg_ctl stop -m immediate, and start again.
    void stop_now() const;
    void start() const;

    // A name nobody else in this run uses: "prefix_PID_N".
    static std::string unique_name(const std::string& prefix);

private:
    std::string dir_, user_, password_;
    int port_ = 0;
};

} // namespace formwick::testing

// Skips the test, saying why, when there is no server to test against.
#define FORMWICK_NEED_POSTGRES(server)                                                       \
    std::string formwick_pg_why;                                                             \
    formwick::testing::PostgresTestServer* server = formwick::testing::PostgresTestServer::find(formwick_pg_why); \
    if (!server) GTEST_SKIP() << formwick_pg_why
