/*
 * Turns database result codes into the messages the terminal shows and passes each reported
 * failure on. db_report_error stores the code, the name and the built message in the current run's
 * last report before it calls any installed reporter, so db_last_error holds the failure even when
 * no reporter is connected.
 */
#include "runtime/db/db_codes.h"

#include "runtime/run/db_state.h"

#include <cstring>

namespace formwick {

namespace {

struct CodeText {
    int code;
    const char* text;
};

// Searched from the start by db_code_text, so a code listed twice would show its first text.
const CodeText code_texts[] = {
    {DB_CANNOT_OPEN, "Cannot open/create database."},
    {DB_CANNOT_OPEN_INDEX, "Cannot open/create index."},
    {DB_CANNOT_READ, "Cannot read from database."},
    {DB_CANNOT_WRITE, "Cannot write to database."},
    {DB_DUPLICATE, "Duplicate item found in database."},
    {DB_NOT_FOUND, "search item not found in database."},
    {DB_INDEX_READ, "Cannot read from index."},
    {DB_INDEX_WRITE, "Cannot write to index."},
    {DB_WRONG_FORMAT, "Database has wrong format."},
    {DB_FILE_MISSING, "File does not exist."},
};

} // namespace

const char* db_code_text(int code) {
    for (const CodeText& c : code_texts)
        if (c.code == code) return c.text;
    return nullptr;
}

bool db_code_names_index(int code) {
    return code == DB_CANNOT_OPEN_INDEX || code == DB_INDEX_READ || code == DB_INDEX_WRITE;
}

std::string db_error_message(int code, const char* name) {
    const char* text = db_code_text(code);
    // A code without a table entry, such as -100, gets a generic text: -100 with name "A.DAT"
    // gives "Database error -100. A.DAT".
    std::string message = text ? text : "Database error " + std::to_string(code) + ".";
    message += ' ';
    // At most 12 characters of the name are appended. A null name adds nothing, so the message
    // then ends in the blank.
    if (name) message.append(name, strnlen(name, 12));
    return message;
}

void db_set_error_reporter(DbErrorReporter r) { db_state().reporter = r; }

void db_report_error(int code, const char* name) {
    DbRunState& db = db_state();
    DbErrorReport& last = db.last;
    // The failure is recorded before the reporter runs, so a reporter that reads db_last_error
    // already sees this failure.
    last.code = code;
    last.name = name ? name : "";
    last.message = db_error_message(code, name);
    if (db.reporter) db.reporter(code, name);
}

const DbErrorReport& db_last_error() { return db_state().last; }

void db_clear_last_error() { db_state().last = DbErrorReport{}; }

} // namespace formwick
