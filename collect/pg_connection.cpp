/*
 * Holds one libpq connection for the server store. open connects, silences notices and fixes the
 * session's encoding and time zone. exec, exec_with_bytes and value run statements; copy_begin,
 * copy_put and copy_end run COPY FROM STDIN, in that order. Every failure goes through failed,
 * which fills error_ and sqlstate_. Each message passes through pg_clean_message, so it is one
 * line and free of the URI's password.
 */
#include "collect/pg_connection.h"

#include "collect/server_address.h"

#include <libpq-fe.h>

#include <cctype>

namespace formwick {

// Lines are joined by a blank, with a full stop added when the earlier line ended in a letter or
// digit: "Connection refused\n\tIs the server running" gives "Connection refused. Is the server
// running". A run of blanks and tabs becomes one blank; blanks at the very start and right after a
// break are dropped.
std::string pg_clean_message(const std::string& message, const std::string& uri) {
    // One line: a line break becomes a blank, and a full stop where the
    // line before ended without one ("Connection refused. Is the server...").
    std::string line;
    bool broken = false;
    for (char c : message) {
        if (c == '\n' || c == '\r') {
            broken = true;
        } else if (c == ' ' || c == '\t') {
            if (!broken && !line.empty() && line.back() != ' ') line += ' ';
        } else {
            if (broken) {
                while (!line.empty() && line.back() == ' ') line.pop_back();
                if (!line.empty()) {
                    if (std::isalnum(static_cast<unsigned char>(line.back()))) line += '.';
                    line += ' ';
                }
                broken = false;
            }
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return scrub_password(line, uri);
}

std::unique_ptr<PgConnection> PgConnection::open(const std::string& uri, std::string& error) {
    // The URI's own settings win over these defaults: they come first, and
    // the expanded dbname (the URI) is read after them.
    const char* keys[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* values[] = {"10", "formwick", uri.c_str(), nullptr};
    // The final 1 makes libpq read the dbname value as a connection string, so the URI itself is
    // parsed.
    PGconn* c = PQconnectdbParams(keys, values, 1);
    if (!c) {
        error = "out of memory";
        return nullptr;
    }
    if (PQstatus(c) != CONNECTION_OK) {
        std::string why = pg_clean_message(PQerrorMessage(c), uri);
        if (why.find("no password supplied") != std::string::npos)
            why += " (the server wants a password: give it in ~/.pgpass, a service file or PGPASSWORD)";
        error = "cannot connect to the server: " + why;
        // A failed connection still holds its PGconn, which must be finished to free it.
        PQfinish(c);
        return nullptr;
    }
    // The server's notices ("view ... does not exist, skipping") are not
    // for the person collecting.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    // Texts in UTF-8 and times in UTC, whatever the server's settings.
    PGresult* r = PQexec(c, "SET client_encoding = 'UTF8'; SET TimeZone = 'UTC'");
    // PQexec runs both statements and returns the last result; a null result counts as a failure.
    const bool set = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!set) {
        error = "cannot connect to the server: " + pg_clean_message(PQerrorMessage(c), uri);
        PQfinish(c);
        return nullptr;
    }
    // The constructor is private, so every PgConnection has passed the connection and the session
    // settings above.
    return std::unique_ptr<PgConnection>(new PgConnection(c, uri));
}

PgConnection::~PgConnection() { PQfinish(conn_); }

bool PgConnection::alive() const { return PQstatus(conn_) == CONNECTION_OK; }
std::string PgConnection::user() const { return PQuser(conn_); }
std::string PgConnection::database() const { return PQdb(conn_); }

// Always returns false, so callers can write `return failed(r)`. It clears `r`, which may be null
// after a COPY data failure; then the connection's own message stands in for the primary one, and
// the SQLSTATE is emptied.
bool PgConnection::failed(PGresult* r) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    sqlstate_ = state ? state : "";
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string why = primary ? primary : PQerrorMessage(conn_);
    if (!alive()) why = "the connection to the server was lost (" + why + ")";
    error_ = pg_clean_message(why, uri_);
    PQclear(r);
    return false;
}

bool PgConnection::exec(const std::string& sql, const Row& params, std::vector<Row>* rows) {
    std::vector<const char*> values;
    values.reserve(params.size());
    // nullopt becomes a null pointer, which libpq sends as SQL NULL. The pointers stay valid
    // because `params` outlives the call.
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    // Without parameters several statements may go in one text.
    PGresult* r = params.empty() ? PQexec(conn_, sql.c_str())
                                 : PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                                values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return failed(r);
    if (rows) {
        rows->clear();
        const int n = PQntuples(r), cols = PQnfields(r);
        for (int i = 0; i < n; ++i) {
            Row row;
            for (int j = 0; j < cols; ++j) {
                // NULL stays nullopt, distinct from an empty text. The value's length is taken, so
                // the whole value is read.
                if (PQgetisnull(r, i, j)) row.emplace_back();
                else row.emplace_back(std::string(PQgetvalue(r, i, j), static_cast<std::size_t>(PQgetlength(r, i, j))));
            }
            rows->push_back(std::move(row));
        }
    }
    PQclear(r);
    // A success clears what an earlier failure left.
    error_.clear();
    sqlstate_.clear();
    return true;
}

// Each given parameter goes as text (length and format 0). `bytes` goes last, as $N with N =
// params.size() + 1, in binary format with its exact length, so zero bytes pass through.
bool PgConnection::exec_with_bytes(const std::string& sql, const Row& params, const std::string& bytes) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const auto& p : params) {
        values.push_back(p ? p->c_str() : nullptr);
        lengths.push_back(0);
        formats.push_back(0);
    }
    values.push_back(bytes.data());
    lengths.push_back(static_cast<int>(bytes.size()));
    formats.push_back(1);
    PGresult* r = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                               lengths.data(), formats.data(), 0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) return failed(r);
    PQclear(r);
    return true;
}

std::optional<std::string> PgConnection::value(const std::string& sql, const Row& params) {
    std::vector<Row> rows;
    // A failure, no row, no column and a NULL first value all give nullopt; only error() tells
    // them apart.
    if (!exec(sql, params, &rows) || rows.empty() || rows[0].empty()) return std::nullopt;
    return rows[0][0];
}

bool PgConnection::copy_begin(const std::string& sql) {
    PGresult* r = PQexec(conn_, sql.c_str());
    // Any status but COPY IN counts as a failure, including the plain success of a statement that
    // is not a COPY.
    if (PQresultStatus(r) != PGRES_COPY_IN) return failed(r);
    PQclear(r);
    return true;
}

bool PgConnection::copy_put(const std::string& data) {
    // In libpq's default blocking mode, 1 means the data was queued; anything else takes the
    // connection's message.
    if (PQputCopyData(conn_, data.data(), static_cast<int>(data.size())) == 1) return true;
    return failed(nullptr);
}

bool PgConnection::copy_end() {
    if (PQputCopyEnd(conn_, nullptr) != 1) return failed(nullptr);
    bool ok = true;
    // The COPY's result, then nothing.
    while (PGresult* r = PQgetResult(conn_)) {
        // Only the first failing result fills error_; later ones are just cleared. Reading goes on
        // until none are left, so the connection is ready for its next command.
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            if (ok) failed(r);
            else PQclear(r);
            ok = false;
        } else {
            PQclear(r);
        }
    }
    return ok;
}

void PgConnection::copy_end_with_error(const char* why) {
    // A non-null message makes the server fail the COPY. The results are drained unread, and
    // error_ is left as it was.
    PQputCopyEnd(conn_, why);
    while (PGresult* r = PQgetResult(conn_)) PQclear(r);
}

std::string PgConnection::quote_name(const std::string& name) const {
    std::string out = "\"";
    for (char c : name) {
        // Doubles each double quote and wraps the name: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace formwick
