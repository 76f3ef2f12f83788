// What the SQLite store's parts share: a prepared statement that finalises
// itself, quoting of names, running a statement, and what a failure code
// means to the person collecting.
#pragma once

#include <sqlite3.h>

#include <string>

namespace formwick::sqlite {

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : rc_(sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr)) {}
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int prepared() const { return rc_; }
    sqlite3_stmt* get() const { return s_; }
    void bind(int n, const std::string& text) { sqlite3_bind_text(s_, n, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT); }
    void bind(int n, long long value) { sqlite3_bind_int64(s_, n, value); }
    int step() { return sqlite3_step(s_); }
    // Column `i` of the current row as text ("" for NULL), and whether it is NULL.
    std::string text(int i) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : std::string();
    }
    bool null(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
    long long integer(int i) const { return sqlite3_column_int64(s_, i); }

private:
    sqlite3_stmt* s_ = nullptr;
    int rc_;
};

// "name" with every " doubled.
std::string quoted_name(const std::string& name);
// 'text' with every ' doubled.
std::string literal(const std::string& text);

// What failure `code` means, in words a user can act on.
std::string failure_text(sqlite3* db, int code);

} // namespace formwick::sqlite
