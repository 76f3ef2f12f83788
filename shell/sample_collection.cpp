/*
 * Builds a made-up stock count collection in one SQLite file. First it writes a "Counts" table
 * with one delivery per terminal and day, each holding `recordsPerDelivery` rows. Then it adds an
 * Articles lookup whose ordered quantity scales with the number of terminals. A fixed
 * pseudo-random seed gives the same file on every run for the same `SampleCollection`. On the
 * first store failure it returns false with that store's error in `error`.
 */
#include "shell/sample_collection.h"

#include "collect/sqlite_reader.h"
#include "collect/sqlite_store.h"

#include <cstdio>
#include <vector>

namespace formwick {

namespace {

struct Article {
    const char* key;
    const char* description;
    int expected;
};

// Each article is a key, a description and a quantity per terminal; the lookup multiplies that
// quantity by the terminal count.
const Article kArticles[] = {
    {"8712345678906", "Coffee beans 1kg", 40}, {"8712345678913", "Tea bags 100", 64}, {"8712345678920", "Sugar 1kg", 30},
    {"8712345678937", "Milk 1l", 120},         {"8712345678944", "Biscuits 250g", 48}, {"8712345678951", "Rice 2kg", 25},
    {"8712345678968", "Pasta 500g", 90},       {"8712345678975", "Olive oil 0.75l", 18}};
constexpr int kArticleCount = sizeof kArticles / sizeof kArticles[0];

} // namespace

bool make_sample_collection(const std::filesystem::path& file, const SampleCollection& sample, std::string& error) {
    {
        auto store = open_sqlite_store(file, error);
        if (!store) return false;
        const DataTable table{"Counts",
                              {{"Var 1", "Article", ColumnKind::text},
                               {"Var 2", "Quantity", ColumnKind::number},
                               {"date", "Date", ColumnKind::date},
                               {"time", "Time", ColumnKind::time}},
                              ""};
        unsigned seed = 7;
        long long number = 0;
        for (int day = 0; day < sample.days; ++day)
            for (int t = 0; t < sample.terminals; ++t) {
                char date[16], received[32], terminal[24];
                // The day of month is 7 + day % 20, so it runs from 07 to 26 and then wraps: day
                // 20 gets the same date as day 0.
                std::snprintf(date, sizeof date, "2026-12-%02d", 7 + day % 20);
                // The received minute is the terminal index modulo 60, so terminals more than 60
                // apart share a received time.
                std::snprintf(received, sizeof received, "%sT17:%02d:00Z", date, t % 60);
                std::snprintf(terminal, sizeof terminal, "shelf-%d", t + 1);
                std::vector<StoredDelivery> earlier;
                NewBatch b;
                b.terminal = terminal;
                b.terminalKnown = TerminalKnown::named;
                b.kind = BatchKind::added;
                b.file = "Counts.txt";
                // `number` counts deliveries across all days and terminals from 1 and gives each
                // batch a distinct size.
                b.size = ++number;
                char digest[65];
                // The delivery number zero-padded to 64 characters gives each batch a different
                // digest.
                std::snprintf(digest, sizeof digest, "%064lld", number);
                b.sha256 = digest;
                b.receivedAt = received;
                long long id = 0;
                // The comma expression copies the store's error and then returns false.
                if (!store->begin_delivery(table, "", DeliveryScope::table, earlier) || !store->add_batch(b, id)) return error = store->error(), false;
                for (long long line = 1; line <= sample.recordsPerDelivery; ++line) {
                    // A linear congruential step. Bits from 8 up pick one of the eight articles,
                    // and bits from 16 up give a quantity of 1 to 12.
                    seed = seed * 1103515245u + 12345u;
                    const Article& a = kArticles[(seed >> 8) % kArticleCount];
                    char time[16];
                    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", 8 + line / 3600 % 10, line / 60 % 60, line % 60);
                    if (!store->add_row({a.key, std::to_string(1 + (seed >> 16) % 12), date, time}, line))
                        return error = store->error(), false;
                }
                if (!store->finish_delivery(sample.recordsPerDelivery)) return error = store->error(), false;
            }
    }
    auto lookups = open_sqlite_lookup_store(file, error);
    if (!lookups) return false;
    const StoredLookup articles{"lookup_Articles",
                                {{"Look 1-1", "Article", ColumnKind::text},
                                 {"Look 1-2", "Description", ColumnKind::text},
                                 {"Look 1-3", "Ordered", ColumnKind::text}},
                                0};
    std::vector<std::vector<std::string>> rows;
    // Ordered is expected × terminals: the first article with the default 4 terminals gives 40 × 4
    // = 160.
    for (const Article& a : kArticles) rows.push_back({a.key, a.description, std::to_string(a.expected * sample.terminals)});
    long long version = 0;
    bool added = false;
    // The version and added results are not used here.
    if (!lookups->add_lookup(articles, rows, "Articles.txt", std::string(64, 'b'), "2026-12-06T08:00:00Z", version, added))
        return error = lookups->error(), false;
    return true;
}

} // namespace formwick
