/*
 * Builds a fixed test store: five deliveries of a three-column counts table from three terminals,
 * then one article lookup in the same file. Each delivery goes through the store's begin, batch,
 * row and finish calls in that order. It stops at the first failure and takes the store's error
 * text.
 */
#include "tests/support/count_store.h"

#include "collect/sqlite_reader.h"
#include "collect/sqlite_store.h"

#include <vector>

namespace formwick::testing {

bool add_count_delivery(CollectionStore& store, const std::string& terminal, BatchKind kind, const std::string& received,
              const std::vector<std::vector<std::string>>& rows, int number, std::string& error) {
    const DataTable table{"Counts",
                          {{"Var 1", "Article", ColumnKind::text},
                           {"Var 2", "Quantity", ColumnKind::number},
                           {"date", "date", ColumnKind::date}},
                          ""};
    std::vector<StoredDelivery> earlier;
    NewBatch b;
    b.terminal = terminal;
    b.terminalKnown = TerminalKnown::named;
    b.kind = kind;
    b.file = "Counts.txt";
    b.size = 10 * number;
    // With number 1 to 5 this digest has 64 characters and differs per delivery: the third is 63
    // zeros then 3. The size 10 * number also tells the files apart.
    b.sha256 = std::string(63, '0') + std::to_string(number);
    b.receivedAt = received;
    long long id = 0, line = 0;
    bool ok = store.begin_delivery(table, "", DeliveryScope::table, earlier) && store.add_batch(b, id);
    // Rows are numbered from 1. Once any step fails, ok stays false and the later calls are
    // skipped, so error holds the reason for the first failure.
    for (const auto& r : rows) ok = ok && store.add_row(r, ++line);
    ok = ok && store.finish_delivery(static_cast<long long>(rows.size()));
    if (!ok) error = store.error();
    return ok;
}

StoredLookup articles_lookup() {
    return {"lookup_Articles",
            {{"Look 1-1", "Article", ColumnKind::text}, {"Look 1-2", "Description", ColumnKind::text}, {"Look 1-3", "Ordered", ColumnKind::text}},
            0};
}

bool make_count_store(const std::filesystem::path& file, std::string& error) {
    {
        auto store = open_sqlite_store(file, error);
        if (!store) return false;
        // The || chain stops at the first delivery that fails, and error already holds its reason.
        if (!add_count_delivery(*store, "T1", BatchKind::added, "2026-12-01T16:00:00Z",
                      {{"0004711", "5", "2026-12-01"}, {"0000815", "2", "2026-12-01"}}, 1, error) ||
            !add_count_delivery(*store, "T1", BatchKind::tail, "2026-12-02T16:00:00Z", {{"0004711", "3", "2026-12-02"}, {"0009999", "1", ""}},
                      2, error) ||
            !add_count_delivery(*store, "T2", BatchKind::added, "2026-12-02T17:00:00Z",
                      {{"0004711", "4", "2026-12-02"}, {"0000815", "x", "2026-12-02"}}, 3, error) ||
            !add_count_delivery(*store, "T3", BatchKind::snapshot, "2026-12-02T18:00:00Z", {{"0000042", "9", "2026-12-02"}}, 4, error) ||
            !add_count_delivery(*store, "T3", BatchKind::snapshot, "2026-12-03T18:00:00Z",
                      {{"0000042", "7", "2026-12-03"}, {"0004711", "1", "2026-12-03"}}, 5, error))
            return false;
    }
    // `store` went out of scope with the block above, before this second handle opens the same
    // file.
    auto lookups = open_sqlite_lookup_store(file, error);
    if (!lookups) return false;
    const StoredLookup articles = articles_lookup();
    long long version = 0;
    bool added = false;
    // This 64-letter digest differs from every delivery's all-digit one. On failure the comma
    // expression sets error and returns false.
    if (!lookups->add_lookup(articles, {{"0004711", "Hammer", "12"}, {"0000815", "Nails", "4"}, {"0000042", "Glue", "7"}, {"0000777", "Saw", "2"}},
                             "Articles.txt", std::string(64, 'a'), "2026-11-30T08:00:00Z", version, added))
        return error = lookups->error(), false;
    return true;
}

} // namespace formwick::testing
