#include "collect/collector.h"

#include "collect/data_file_names.h"
#include "collect/record_reader.h"
#include "collect/sha256.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace formwick {

namespace {

struct FileHashes {
    std::string whole;
    long long size = 0;
    long long collectedBefore = 0; // the longest earlier file this one begins with
};

// One pass over the file: its hash, and whether it begins with one of the
// earlier files (same size prefix, same hash, ending at a line end).
bool hash_file(const std::filesystem::path& file, const std::vector<EarlierBatch>& earlier, FileHashes& out,
               std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<EarlierBatch> pending = earlier; // largest first
    std::reverse(pending.begin(), pending.end());
    std::vector<char> buffer(1 << 20);
    Sha256 hash;
    long long done = 0;
    char last = '\n';
    std::size_t next = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f.get());
        std::size_t used = 0;
        while (next < pending.size() && pending[next].size > 0 && pending[next].size <= done + static_cast<long long>(got)) {
            const auto upto = static_cast<std::size_t>(pending[next].size - done);
            hash.update(buffer.data() + used, upto - used);
            used = upto;
            const char before = upto > 0 ? buffer[upto - 1] : last;
            if (before == '\n' && hash.hex() == pending[next].sha256) out.collectedBefore = pending[next].size;
            ++next;
        }
        hash.update(buffer.data() + used, got - used);
        done += static_cast<long long>(got);
        if (got > 0) last = buffer[got - 1];
        if (got < buffer.size()) break;
    }
    if (std::ferror(f.get())) {
        error = "read failed";
        return false;
    }
    out.whole = hash.hex();
    out.size = done;
    return true;
}

} // namespace

std::string utc_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

CollectResult collect_file(CollectionStore& store, const RecordDecoder& decoder, const std::string& table,
                           const std::filesystem::path& file, const std::string& terminal, MessageSink& misfits) {
    CollectResult result;
    const std::string name = file.filename().string();
    BatchInfo batch;
    batch.table = table;
    batch.file = name;
    batch.terminal = terminal;
    batch.receivedAt = utc_timestamp();
    auto failed = [&](const std::string& why) {
        store.abandon_file();
        result.outcome = CollectResult::Outcome::failed;
        result.message = name + ": not added: " + why;
        return result;
    };

    if (!store.begin_file(batch, decoder.columns())) return failed(store.error());
    std::vector<EarlierBatch> earlier;
    if (!store.earlier_batches(table, terminal, earlier)) return failed(store.error());
    FileHashes hashes;
    std::string error;
    if (!hash_file(file, earlier, hashes, error)) return failed("cannot be read: " + error);
    for (const EarlierBatch& e : earlier)
        if (e.size == hashes.size && e.sha256 == hashes.whole) {
            store.abandon_file();
            result.outcome = CollectResult::Outcome::alreadyCollected;
            result.message = name + ": already collected from " + (terminal.empty() ? "this terminal" : terminal) +
                             " (same content); nothing added";
            return result;
        }
    batch.sha256 = hashes.whole;
    batch.size = hashes.size;
    batch.firstByte = hashes.collectedBefore;

    bool stored = true;
    const RecordsRead read = read_records(
        decoder, file, name, hashes.collectedBefore,
        [&](const std::vector<std::string>& values, long long line) {
            stored = store.add_row(values, name, line);
            return stored;
        },
        misfits);
    if (!stored) return failed(store.error());
    if (!read.readable) return failed("cannot be read");
    batch.records = read.records;
    if (!store.finish_file(batch)) return failed(store.error());

    result.outcome = CollectResult::Outcome::added;
    result.records = read.records;
    result.earlier = hashes.collectedBefore;
    result.misfits = read.misfits;
    result.message = name + ": " + std::to_string(read.records) + (read.records == 1 ? " record" : " records") +
                     " added to " + table;
    if (hashes.collectedBefore > 0) result.message += " (the records before them were collected earlier)";
    if (read.misfits > 0)
        result.message += "; " + std::to_string(read.misfits) + (read.misfits == 1 ? " line" : " lines") + " left out";
    return result;
}

CollectResult collect_data_file(CollectionStore& store, const CParameters& definition, int index,
                                const std::filesystem::path& file, const std::string& terminal, MessageSink& misfits) {
    const RecordDecoder decoder(definition.dataFiles[static_cast<std::size_t>(index)]);
    return collect_file(store, decoder, collection_table_name(definition, index), file, terminal, misfits);
}

} // namespace formwick
