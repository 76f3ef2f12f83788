/*
 * Takes one delivered file into a collection store. The file is checked, the store's transaction
 * is begun in a scope, the file is digested for the sizes of earlier deliveries, decide_delivery
 * says what to add, and then the batch row and the records from the decided first byte go in
 * before the commit. Every early return goes through `ended`, which abandons the delivery so
 * nothing half-added remains. The scope can widen once from terminal to table, abandoning and
 * beginning again. Timestamps, delivery ids and a definition's data table are also built here.
 */
#include "collect/collector.h"

#include "base/counted.h"
#include "collect/data_file_names.h"
#include "collect/delivery_digests.h"
#include "collect/record_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

namespace formwick {

// gmtime_r gives UTC, and the format is the received_at form; the 20 characters fit in buf.
std::string utc_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string new_delivery_id() {
    std::random_device random;
    // Two draws, the first shifted into the high 32 bits, make the 64 bits printed as 16 hex
    // digits.
    const std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
    // Dashes and colons are removed, so "2026-12-13T14:05:09Z" becomes "20261213T140509Z" before
    // the hyphen and the hex digits.
    std::string stamp = utc_timestamp();
    std::erase(stamp, '-');
    std::erase(stamp, ':');
    return stamp + "-" + hex;
}

std::vector<TableColumn> record_table_columns(const RecordDecoder& decoder) {
    // The decoder's columns: names, the labels people read, and their kinds.
    return decoder.table_columns();
}

DataTable data_table_of(const CParameters& definition, int index, const RecordDecoder& decoder) {
    const CParamData& data = definition.dataFiles[static_cast<std::size_t>(index)];
    DataTable table{collection_table_name(definition, index), record_table_columns(decoder), ""};
    // A key column is set only in storage mode 1; a keyField outside 0..fieldCount-1 falls back to
    // the first column.
    if (data.storageMode == 1 && !table.columns.empty()) {
        const int key = data.keyField >= 0 && data.keyField < data.fieldCount ? data.keyField : 0;
        table.keyColumn = table.columns[static_cast<std::size_t>(key)].name;
    }
    return table;
}

CollectResult collect_delivery(CollectionStore& store, const RecordDecoder& decoder, const DataTable& table,
                               DeliveryMode mode, const Delivery& delivery, MessageSink& misfits) {
    CollectResult result;
    // The name the receiver kept wins over the path's file name in every message and in the batch
    // row.
    const std::string name = delivery.keptName.empty() ? delivery.path.filename().string() : delivery.keptName;
    // Abandoning is harmless when nothing was begun, so every failure, even one before
    // begin_delivery, can end here.
    auto ended = [&](CollectResult::Outcome outcome, const std::string& text) {
        store.abandon_delivery();
        result.outcome = outcome;
        result.message = name + ": " + text;
        return result;
    };
    struct stat st {};
    if (::stat(delivery.path.c_str(), &st) != 0)
        return ended(CollectResult::Outcome::failed, std::string("not added: cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return ended(CollectResult::Outcome::failed, "not added: it is a folder, not a data file");

    DeliveryFacts facts;
    facts.terminal = delivery.terminal;
    facts.file = name;
    facts.mtime = static_cast<long long>(st.st_mtime);
    facts.deliveryId = delivery.deliveryId;

    // The decision is taken inside the delivery's transaction: no other
    // collector adds what it rests on between it and the rows going in.
    // First only the terminal's own deliveries are held (other terminals'
    // tails go in at the same time); a decision that rests on every
    // terminal's is taken again holding the whole table.
    DeliveryScope scope = delivery.terminal.empty() ? DeliveryScope::table : DeliveryScope::terminal;
    // Empty until the first digest, then the sorted, unique sizes it was taken for.
    std::optional<std::vector<long long>> digested; // the sizes the file was digested for
    DeliveryDecision decision;
    for (;;) {
        std::vector<StoredDelivery> earlier;
        if (!store.begin_delivery(table, delivery.terminal, scope, earlier))
            return ended(CollectResult::Outcome::failed, "not added: " + store.error());
        std::vector<long long> sizes;
        // Sorted and unique so std::includes can test them against what was digested: {100, 250}
        // digested and {100, 250, 300} now means reading again.
        for (const StoredDelivery& e : earlier) sizes.push_back(e.size);
        std::sort(sizes.begin(), sizes.end());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
        // The file is read again only when an earlier delivery of a size
        // not digested yet came in meanwhile.
        if (!digested || !std::includes(digested->begin(), digested->end(), sizes.begin(), sizes.end())) {
            std::string error;
            if (!digest_delivery(delivery.path, sizes, facts, error))
                return ended(CollectResult::Outcome::failed, "not added: cannot be read: " + error);
            digested = sizes;
        }
        std::string lookupError;
        // The lookup has no failure to return, so a store error is kept in lookupError and checked
        // once decide_delivery is done.
        const ChainLookup chain = [&](long long batch, long long line) {
            std::optional<std::uint64_t> digest;
            if (!store.line_chain_at(batch, line, digest)) lookupError = store.error();
            return digest;
        };
        decision = decide_delivery(mode, facts, earlier, chain, delivery.asNew);
        if (!lookupError.empty()) return ended(CollectResult::Outcome::failed, "not added: " + lookupError);
        // A decision resting on every terminal's deliveries, taken while only this terminal's were
        // held, is taken again holding the table; at table scope the test fails, so the loop runs
        // at most twice.
        if (decision_scope(decision, delivery.terminal) == DeliveryScope::table && scope == DeliveryScope::terminal) {
            store.abandon_delivery();
            scope = DeliveryScope::table;
            continue;
        }
        break;
    }
    // Every verdict but add ends with the delivery abandoned, so nothing of it is stored.
    switch (decision.verdict) {
    case DeliveryDecision::Verdict::collected:
        return ended(CollectResult::Outcome::alreadyCollected, decision.message + "; nothing added");
    case DeliveryDecision::Verdict::ask: return ended(CollectResult::Outcome::asked, "not added: " + decision.message);
    case DeliveryDecision::Verdict::refuse: return ended(CollectResult::Outcome::refused, decision.message);
    case DeliveryDecision::Verdict::add: break;
    }

    NewBatch batch;
    batch.terminal = delivery.terminal;
    // How the terminal was known is kept only when a terminal was named; otherwise it is none.
    batch.terminalKnown = delivery.terminal.empty() ? TerminalKnown::none : delivery.terminalKnown;
    batch.kind = decision.kind;
    batch.file = name;
    batch.size = facts.size;
    batch.mtime = facts.mtime;
    batch.sha256 = facts.sha256;
    batch.deliveryId = delivery.deliveryId;
    // An empty received time means the time now.
    batch.receivedAt = delivery.receivedAt.empty() ? utc_timestamp() : delivery.receivedAt;
    batch.firstByte = decision.firstByte;
    batch.chain = std::move(facts.chain);
    long long id = 0;
    if (!store.add_batch(batch, id)) return ended(CollectResult::Outcome::failed, "not added: " + store.error());
    // Whether the last add_row succeeded; the callback hands it back to read_records and it is
    // checked after the read.
    bool stored = true;
    const RecordsRead read = read_records(
        decoder, delivery.path, name, decision.firstByte,
        [&](const std::vector<std::string>& values, long long line) {
            stored = store.add_row(values, line);
            return stored;
        },
        misfits);
    // A store failure is checked before the file's readability, so the store's own error is the
    // one reported; either way the delivery is abandoned.
    if (!stored) return ended(CollectResult::Outcome::failed, "not added: " + store.error());
    if (!read.readable) return ended(CollectResult::Outcome::failed, "not added: cannot be read");
    if (!store.finish_delivery(read.records)) return ended(CollectResult::Outcome::failed, "not added: " + store.error());

    result.outcome = CollectResult::Outcome::added;
    result.records = read.records;
    // The bytes already collected are those before the decided first byte.
    result.earlier = decision.firstByte;
    result.misfits = read.misfits;
    result.kind = decision.kind;
    result.message = name + ": " + counted(read.records, "record", "records") + " added to " + table.name;
    if (!delivery.terminal.empty()) result.message += " from " + delivery.terminal;
    result.message += " (" + decision.message + ")";
    if (read.misfits > 0) result.message += "; " + counted(read.misfits, "line", "lines") + " left out";
    return result;
}

CollectResult collect_data_file(CollectionStore& store, const CParameters& definition, int index,
                                const Delivery& delivery, MessageSink& misfits) {
    // One decoder serves both the table's columns and the reading of the records.
    const RecordDecoder decoder(definition, index);
    return collect_delivery(store, decoder, data_table_of(definition, index, decoder), delivery_mode(definition, index),
                            delivery, misfits);
}

} // namespace formwick
