/*
 * Copies every batch of an SQLite collection file into another CollectionStore. The source is
 * opened read-only inside one read transaction. Table layouts come from its labels table and key
 * columns from each table's _current view. For each source batch, in id order, a delivery is begun
 * on the target and the target's earlier batches are counted by BatchKey. A batch is skipped as
 * present when the target holds more copies of its key than this move has matched or added so far.
 * Otherwise the batch, its chain and its rows go through add_batch, add_row and finish_delivery,
 * one delivery per batch, and the first failure stops the move.
 */
#include "collect/store_move.h"

#include "collect/sqlite_support.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace formwick {

namespace {

using sqlite::Statement;

// Text naming no known kind is read as added.
BatchKind kind_of(const std::string& text) {
    for (BatchKind k : {BatchKind::tail, BatchKind::added, BatchKind::newSeries, BatchKind::snapshot, BatchKind::asNew})
        if (text == batch_kind_text(k)) return k;
    return BatchKind::added;
}

TerminalKnown known_of(const std::string& text) {
    for (TerminalKnown k : {TerminalKnown::none, TerminalKnown::named, TerminalKnown::folder, TerminalKnown::chosen})
        if (text == terminal_known_text(k)) return k;
    return TerminalKnown::none;
}

// What makes two batches the same delivery.
using BatchKey = std::tuple<std::string, std::string, std::string, long long, std::optional<long long>, std::string,
                            std::string, std::string>;

// Both sides' keys are built here, so the tuple's order, which differs from the parameters', is
// the same for both.
BatchKey key_of(const std::string& terminal, const std::string& file, long long size, const std::optional<long long>& mtime,
                const std::string& sha256, const std::string& deliveryId, const std::string& kind,
                const std::string& receivedAt) {
    return {terminal, file, receivedAt, size, mtime, sha256, deliveryId, kind};
}

// The key column of a table kept "Update record (sorted)": named in its
// "_current" view, which compares l."KEY" with r."KEY".
std::string key_column(sqlite3* db, const std::string& table) {
    Statement st(db, "SELECT sql FROM sqlite_schema WHERE type = 'view' AND name = ?1");
    st.bind(1, table + "_current");
    if (!st.ok() || st.step() != SQLITE_ROW) return "";
    const std::string sql = st.text(0);
    // The last l." in the view's text starts the name. Characters are read up to the first quote
    // that is not doubled, and a doubled quote becomes one: l."Part ""A""" yields Part "A". No
    // view, or no closing quote, gives "".
    const std::size_t at = sql.rfind("l.\"");
    if (at == std::string::npos) return "";
    std::string name;
    for (std::size_t i = at + 3; i < sql.size(); ++i) {
        if (sql[i] == '"') {
            if (i + 1 < sql.size() && sql[i + 1] == '"') {
                name += '"';
                ++i;
                continue;
            }
            return name;
        }
        name += sql[i];
    }
    return "";
}

// The deleter lets the unique_ptr close the source handle on every return, including when opening
// failed.
struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

} // namespace

MoveResult move_collection(const std::filesystem::path& from, CollectionStore& into,
                           const std::function<void(const std::string&)>& progress) {
    MoveResult result;
    auto failed = [&](const std::string& why) {
        result.message = why;
        return result;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) return failed(from.string() + " is no store file");
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(from.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK) return failed(from.string() + ": " + sqlite::failure_text(raw, rc));
    // Waits up to 5 seconds while a writer holds the source's lock.
    sqlite3_busy_timeout(raw, 5000);
    // One read transaction: a collector adding to the file meanwhile is
    // not seen half-way.
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);

    // The tables and their columns, from the labels.
    std::map<std::string, DataTable> tables;
    {
        // Ordering by position gives each table its columns in stored order. A file without a
        // labels table fails to prepare here.
        Statement st(raw, "SELECT data_table, name, label, kind FROM labels ORDER BY data_table, position");
        if (!st.ok()) return failed(from.string() + " is no collection store of this version: " + sqlite::failure_text(raw, st.prepared()));
        int step;
        while ((step = st.step()) == SQLITE_ROW) {
            // The table entry is made at its first label, so only tables with labels exist.
            DataTable& t = tables[st.text(0)];
            t.name = st.text(0);
            t.columns.push_back({st.text(1), st.text(2), column_kind_named(st.text(3))});
        }
        if (step != SQLITE_DONE) return failed(from.string() + ": " + sqlite::failure_text(raw, step));
    }
    for (auto& [name, table] : tables) table.keyColumn = key_column(raw, name);

    Statement batches(raw, "SELECT id, data_table, terminal, terminal_known, kind, file, size, mtime, sha256, "
                           "delivery_id, received_at, records, first_byte FROM batches ORDER BY id");
    if (!batches.ok()) return failed(from.string() + ": " + sqlite::failure_text(raw, batches.prepared()));
    // For each table and key, how many source batches this move has already matched against the
    // target or copied.
    std::map<std::string, std::map<BatchKey, int>> present; // per table, read once
    int step;
    while ((step = batches.step()) == SQLITE_ROW) {
        const long long id = batches.integer(0);
        const std::string tableName = batches.text(1);
        const auto t = tables.find(tableName);
        if (t == tables.end()) return failed(from.string() + ": batch " + std::to_string(id) + " names table \"" + tableName + "\", which has no labels");
        const DataTable& table = t->second;
        NewBatch b;
        b.terminal = batches.text(2);
        b.terminalKnown = known_of(batches.text(3));
        b.kind = kind_of(batches.text(4));
        b.file = batches.text(5);
        b.size = batches.integer(6);
        if (!batches.null(7)) b.mtime = batches.integer(7);
        b.sha256 = batches.text(8);
        b.deliveryId = batches.text(9);
        b.receivedAt = batches.text(10);
        b.firstByte = batches.integer(12);
        // The kind is keyed by its stored text rather than through kind_of, so it compares with
        // the target's stored text even for an unknown kind.
        const BatchKey key = key_of(b.terminal, b.file, b.size, b.mtime, b.sha256, b.deliveryId, batches.text(4), b.receivedAt);

        std::vector<StoredDelivery> earlier;
        if (!into.begin_delivery(table, b.terminal, DeliveryScope::table, earlier)) return failed(into.error());
        std::map<BatchKey, int> there;
        for (const StoredDelivery& d : earlier)
            ++there[key_of(d.terminal, d.file, d.size, d.mtime, d.sha256, d.deliveryId, d.kind, d.receivedAt)];
        // The same delivery may have been added twice on purpose (added
        // as new when asked): count them.
        int& seen = present[tableName][key];
        // For example, with a key twice in the source and once in the target: the first source
        // batch finds 1 > 0, counts as present and sets seen to 1. The second finds 1 > 1 false
        // and is copied.
        if (there[key] > seen) {
            ++seen;
            ++result.present;
            // Skipping still ends the delivery begun above, so the target's transaction is not
            // left open.
            into.abandon_delivery();
            continue;
        }
        {
            // A batch of an upgraded store has no chain: that is no failure.
            Statement chain(raw, "SELECT chain FROM batch_lines WHERE batch = ?1");
            if (!chain.ok()) {
                into.abandon_delivery();
                return failed(from.string() + ": " + sqlite::failure_text(raw, chain.prepared()));
            }
            chain.bind(1, id);
            const int step = chain.step();
            if (step != SQLITE_ROW && step != SQLITE_DONE) {
                into.abandon_delivery();
                return failed(from.string() + ": " + sqlite::failure_text(raw, step));
            }
            if (step == SQLITE_ROW) {
                const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(chain.get(), 0));
                // The blob holds one 8-byte value per line; trailing bytes short of 8 are ignored.
                const int n = sqlite3_column_bytes(chain.get(), 0) / 8;
                for (int i = 0; i < n; ++i) b.chain.push_back(chain_value(bytes + 8 * i));
            }
        }
        long long newId = 0;
        if (!into.add_batch(b, newId)) return failed(into.error());
        // The line comes first, then the data columns by name in label order, each read back as
        // text.
        std::string sql = "SELECT line";
        for (const TableColumn& c : table.columns) sql += ", " + sqlite::quoted_name(c.name);
        sql += " FROM " + sqlite::quoted_name(tableName) + " WHERE batch = ?1 ORDER BY line";
        Statement rows(raw, sql);
        if (!rows.ok()) {
            into.abandon_delivery();
            return failed(from.string() + ": " + sqlite::failure_text(raw, rows.prepared()));
        }
        rows.bind(1, id);
        long long count = 0;
        std::vector<std::string> values(table.columns.size());
        int r;
        while ((r = rows.step()) == SQLITE_ROW) {
            // A NULL value reads as "", which a store such as SqliteStore turns back into NULL for
            // numeric columns.
            for (std::size_t i = 0; i < values.size(); ++i) values[i] = rows.text(static_cast<int>(i) + 1);
            if (!into.add_row(values, rows.integer(0))) return failed(into.error());
            ++count;
        }
        if (r != SQLITE_DONE) {
            into.abandon_delivery();
            return failed(from.string() + ": " + sqlite::failure_text(raw, r));
        }
        // The record count is the number of rows copied, not the source batch's own records field.
        if (!into.finish_delivery(count)) return failed(into.error());
        // Counting the copy means a later identical batch in the source compares against one more.
        ++seen;
        ++result.batches;
        result.records += count;
        if (progress)
            progress(b.file + " (" + (b.terminal.empty() ? std::string("no terminal") : "terminal " + b.terminal) + ", " +
                     batches.text(4) + "): " + std::to_string(count) + (count == 1 ? " record" : " records"));
    }
    // A step error ends the move as failed, though the batches already finished stay in the
    // target.
    if (step != SQLITE_DONE) return failed(from.string() + ": " + sqlite::failure_text(raw, step));
    result.ok = true;
    return result;
}

} // namespace formwick
