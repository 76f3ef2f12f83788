// One session with a PostgreSQL server over libpq, as the server store
// needs it: statements with parameters, rows read back, COPY in, and
// failures in words, with the SQLSTATE kept for the caller to explain and
// every trace of a password taken out.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// libpq's own types, declared so that users of this header need not
// include libpq's.
struct pg_conn;
struct pg_result;

namespace formwick {

class PgConnection {
public:
    // Connects to `uri` (libpq reads its environment variables, service
    // files and ~/.pgpass too); nullptr with the reason in `error`.
    static std::unique_ptr<PgConnection> open(const std::string& uri, std::string& error);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    using Row = std::vector<std::optional<std::string>>;
    // Runs `sql` with $1.. bound to `params` (nullopt is NULL); the rows it
    // returns go to `rows` when given. False with error() and sqlstate().
    bool exec(const std::string& sql, const Row& params = {}, std::vector<Row>* rows = nullptr);
    // The same with one more parameter after `params`: `bytes` as bytea,
    // sent as they are (no hex text for the server to decode).
    bool exec_with_bytes(const std::string& sql, const Row& params, const std::string& bytes);
    // The first column of the first row, or nullopt (no row, NULL, or a
    // failure: see ok()).
    std::optional<std::string> value(const std::string& sql, const Row& params = {});

    // COPY ... FROM STDIN: begin, put (any size of text in COPY's text
    // format), end. A failure ends the COPY.
    bool copy_begin(const std::string& sql);
    bool copy_put(const std::string& data);
    bool copy_end();
    // Ends a COPY so that nothing of it is stored.
    void copy_end_with_error(const char* why);

    const std::string& error() const { return error_; }
    const std::string& sqlstate() const { return sqlstate_; }
    // Whether the session still has its server (not lost mid-way).
    bool alive() const;
    std::string user() const;
    std::string database() const;

    // A name or a literal quoted for SQL text.
    std::string quote_name(const std::string& name) const;

private:
    PgConnection(::pg_conn* c, std::string uri) : conn_(c), uri_(std::move(uri)) {}
    bool failed(::pg_result* r);
    ::pg_conn* conn_;
    std::string uri_;
    std::string error_, sqlstate_;
};

// A client message made one line and free of the password of `uri`.
std::string pg_clean_message(const std::string& message, const std::string& uri);

} // namespace formwick
