/*
 * Decides what to do with a newly received data file by comparing its digests with the deliveries
 * already stored. delivery_mode picks a rule set from the definition. decide_delivery first looks
 * for the very same received file, then sends a delivery without a terminal to the strictest rules
 * and any other to the rules of its mode. Rules holds the new facts, the earlier deliveries and a
 * ChainLookup that gives a stored batch's chain value at a line. The verdict is collected, add
 * (whole, or the tail after an offset), ask or refuse.
 */
#include "collect/delivery_rules.h"

#include <sys/stat.h>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace formwick {

DeliveryMode delivery_mode(const CParameters& definition, int index) {
    // Storage mode 1 gives a snapshot whatever the startup settings. Otherwise deleteData 1 or 2,
    // or 3 together with protocol 1, narrows what the terminal keeps, and any other value keeps
    // all.
    if (definition.dataFiles[static_cast<std::size_t>(index)].storageMode == 1) return DeliveryMode::snapshot;
    switch (definition.startup.deleteData) {
    case 1:
    case 2: return DeliveryMode::sinceStart;
    case 3: return definition.startup.protocol == 1 ? DeliveryMode::sinceTransmit : DeliveryMode::keepsAll;
    default: return DeliveryMode::keepsAll;
    }
}

const char* delivery_mode_text(DeliveryMode mode) {
    switch (mode) {
    case DeliveryMode::keepsAll: return "the terminal keeps all its records";
    case DeliveryMode::sinceStart: return "the terminal keeps the records since the application started";
    case DeliveryMode::sinceTransmit: return "the terminal keeps the records since its last transmit";
    case DeliveryMode::snapshot: return "the terminal keeps one record per key";
    }
    return "";
}

namespace {

// The terminal part is left out when the earlier delivery was stored without one.
std::string described(const StoredDelivery& e) {
    std::string out = "\"" + e.file + "\" of " + e.receivedAt;
    if (!e.terminal.empty()) out += " from " + e.terminal;
    return out;
}

constexpr const char* kNameTheTerminal =
    "say which terminal it came from with --terminal NAME, or with --terminal-per-folder when each terminal's "
    "files lie in a folder named after it";

class Rules {
public:
    Rules(const DeliveryFacts& f, const std::vector<StoredDelivery>& earlier, const ChainLookup& chain)
        : f_(f), earlier_(earlier), chain_(chain) {}

    bool same_file(const StoredDelivery& e) const {
        // A matching delivery id is enough. Otherwise name, size, modification time and SHA-256
        // must all match.
        if (!f_.deliveryId.empty() && e.deliveryId == f_.deliveryId) return true;
        return e.file == f_.file && e.size == f_.size && e.mtime == f_.mtime && e.sha256 == f_.sha256;
    }
    bool equal_content(const StoredDelivery& e) const { return e.size == f_.size && e.sha256 == f_.sha256; }
    // This delivery begins with all of `e` (and is longer).
    bool begins_with(const StoredDelivery& e) const {
        // An empty earlier delivery is the beginning of any longer one. Otherwise the SHA-256 of
        // this delivery's first e.size bytes is needed, and it exists only if that size was
        // requested and ends at a line end.
        if (e.size >= f_.size) return false;
        if (e.size == 0) return true;
        const auto p = f_.prefixes.find(e.size);
        return p != f_.prefixes.end() && p->second == e.sha256;
    }
    // `e` begins with all of this delivery (and is longer).
    bool is_beginning_of(const StoredDelivery& e) const {
        // Because the chain is cumulative, comparing this delivery's last chain value with e's
        // value at the same line checks every line at once. This delivery must end with a line
        // end, or its last value would cover a partial line.
        if (e.size <= f_.size || !f_.endsWithLineEnd) return false;
        const auto n = static_cast<long long>(f_.chain.size());
        if (n == 0) return true;
        if (e.lines < n) return false;
        const auto there = chain_(e.batch, n);
        return there && *there == f_.chain.back();
    }
    // The first line (from 1) where this delivery and `e` differ.
    long long first_differing_line(const StoredDelivery& e) const {
        long long lo = 1, hi = std::min(static_cast<long long>(f_.chain.size()), e.lines) + 1;
        // The chains agree below the first differing line and differ from it on.
        while (lo < hi) {
            const long long mid = lo + (hi - lo) / 2;
            const auto there = chain_(e.batch, mid);
            if (there && *there == f_.chain[static_cast<std::size_t>(mid - 1)]) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    }

    // Keeps the order of earlier, and callers take the last entry as the terminal's previous
    // delivery, so earlier must be in the order the deliveries were stored.
    std::vector<const StoredDelivery*> of_terminal() const {
        std::vector<const StoredDelivery*> out;
        for (const StoredDelivery& e : earlier_)
            if (e.terminal == f_.terminal) out.push_back(&e);
        return out;
    }
    const StoredDelivery* same_content_elsewhere() const {
        // All empty deliveries share content, so an empty one is never matched across terminals.
        if (f_.size == 0) return nullptr;
        for (const StoredDelivery& e : earlier_)
            if (e.terminal != f_.terminal && equal_content(e)) return &e;
        return nullptr;
    }

private:
    const DeliveryFacts& f_;
    const std::vector<StoredDelivery>& earlier_;
    const ChainLookup& chain_;
};

DeliveryDecision collected(std::string why) {
    return {DeliveryDecision::Verdict::collected, BatchKind::added, 0, "already collected: " + std::move(why)};
}
DeliveryDecision add(BatchKind kind, long long from, std::string note) {
    return {DeliveryDecision::Verdict::add, kind, from, std::move(note)};
}
DeliveryDecision ask(bool asNew, std::string why) {
    // With asNew set, a question becomes an addition of the whole delivery as a new batch, and the
    // reason stays in the note.
    if (asNew) return add(BatchKind::asNew, 0, "added as new when asked: " + why);
    return {DeliveryDecision::Verdict::ask, BatchKind::asNew, 0, std::move(why)};
}
DeliveryDecision refuse(std::string why) {
    // Every refusal ends with the hint on naming the terminal.
    return {DeliveryDecision::Verdict::refuse, BatchKind::added, 0, std::move(why) + "; " + kNameTheTerminal};
}

// Whole deliveries (new, a new series, a snapshot) of a terminal are
// asked about when another terminal's delivery had the same content: the
// same file collected under two names.
// Likewise when it begins with a delivery added without a terminal: that
// may have been this terminal's.
DeliveryDecision add_whole(const Rules& rules, const std::vector<StoredDelivery>& earlier, bool asNew, BatchKind kind,
                           std::string note) {
    if (const StoredDelivery* e = rules.same_content_elsewhere())
        return ask(asNew, "it has the same content as " + described(*e) +
                              (e->terminal.empty() ? ", added without a terminal" : ", stored under another terminal's name") +
                              "; the same file collected twice?");
    // Empty earlier deliveries are skipped, since begins_with holds for them against any non-empty
    // file.
    for (const StoredDelivery& e : earlier)
        if (e.terminal.empty() && e.size > 0 && rules.begins_with(e))
            return ask(asNew, "it begins with " + described(e) +
                                  ", added without a terminal: were those this terminal's records?");
    return add(kind, 0, std::move(note));
}

DeliveryDecision without_terminal(const Rules& rules, const DeliveryFacts& f, DeliveryMode mode,
                                  const std::vector<StoredDelivery>& earlier) {
    // Without a terminal, a snapshot is refused outright, and any overlap with a non-empty earlier
    // delivery of any terminal is refused: equal content, extending it or being extended by it.
    if (mode == DeliveryMode::snapshot)
        return refuse("not added: the terminal keeps one record per key, so a delivery is its current state, and "
                      "which records it replaces depends on the terminal");
    // An empty file is added at once, before any comparison.
    if (f.size == 0) return add(BatchKind::added, 0, "new");
    for (const StoredDelivery& e : earlier) {
        if (e.size == 0) continue;
        if (rules.equal_content(e))
            return refuse("not added: it has the same content as " + described(e) +
                          ", and whether it is that delivery again depends on the terminal");
        if (rules.begins_with(e))
            return refuse("not added: it begins with " + described(e) +
                          ", so it may be a later delivery of the same terminal");
        if (rules.is_beginning_of(e))
            return refuse("not added: " + described(e) + " begins with it, so it may be an earlier delivery of "
                                                         "the same terminal");
    }
    return add(BatchKind::added, 0, "new");
}

DeliveryDecision keeps_all(const Rules& rules, const std::vector<StoredDelivery>& earlier, bool asNew) {
    const auto mine = rules.of_terminal();
    if (mine.empty()) return add_whole(rules, earlier, asNew, BatchKind::added, "new");
    // Order matters: an exact copy or an earlier, shorter delivery is recognised as collected
    // before any tail is looked for.
    for (const StoredDelivery* e : mine)
        if (rules.equal_content(*e))
            return collected("the same content as " + described(*e) + " (the terminal stored nothing since)");
    for (const StoredDelivery* e : mine)
        if (rules.is_beginning_of(*e))
            return collected(described(*e) + " begins with it: it is an earlier delivery, collected after a later one");
    // Example: the previous delivery has 1200 bytes and this one has 1500 and begins with it, so
    // longest is the previous one and the 300 bytes after offset 1200 are added as a tail.
    const StoredDelivery* longest = nullptr;
    for (const StoredDelivery* e : mine)
        if (rules.begins_with(*e) && (!longest || e->size > longest->size)) longest = e;
    const StoredDelivery& previous = *mine.back();
    // A delivery must go on from the terminal's previous one: all of it
    // was on the terminal when this one was sent.
    if (longest && (longest == &previous || rules.begins_with(previous)))
        return add(BatchKind::tail, longest->size, "the records after " + described(*longest));
    // Anything else is asked about, naming the first line that differs from the previous delivery.
    return ask(asNew, "it neither begins with nor is the beginning of " + described(previous) + ": line " +
                          std::to_string(rules.first_differing_line(previous)) +
                          " differs (a file edited by hand, or a terminal reset in the middle?)");
}

DeliveryDecision since_start(const Rules& rules, const std::vector<StoredDelivery>& earlier, bool asNew) {
    const auto mine = rules.of_terminal();
    if (mine.empty()) return add_whole(rules, earlier, asNew, BatchKind::added, "new");
    for (const StoredDelivery* e : mine)
        if (rules.equal_content(*e)) return collected("the same content as " + described(*e));
    for (const StoredDelivery* e : mine)
        if (rules.is_beginning_of(*e))
            return collected(described(*e) + " begins with it: it is an earlier delivery, collected after a later one");
    const StoredDelivery* longest = nullptr;
    for (const StoredDelivery* e : mine)
        if (e->size > 0 && rules.begins_with(*e) && (!longest || e->size > longest->size)) longest = e;
    if (longest) return add(BatchKind::tail, longest->size, "continues " + described(*longest));
    // A delivery that begins with none of this terminal's deliveries is added whole as a new
    // series, after the cross-terminal checks in add_whole.
    return add_whole(rules, earlier, asNew, BatchKind::newSeries, "a new series: the application was started again");
}

DeliveryDecision since_transmit(const Rules& rules, const std::vector<StoredDelivery>& earlier, bool asNew) {
    const auto mine = rules.of_terminal();
    if (mine.empty()) return add_whole(rules, earlier, asNew, BatchKind::added, "new");
    // Equal non-empty content is asked about here instead of being taken as collected; empty
    // earlier deliveries are ignored.
    for (const StoredDelivery* e : mine)
        if (e->size > 0 && rules.equal_content(*e))
            return ask(asNew, "it has the same content as " + described(*e) +
                                  ", though it is another delivery: the same records counted again, or the same "
                                  "file received twice?");
    const StoredDelivery& previous = *mine.back();
    // Only the previous delivery is tried as a beginning here, not the terminal's earlier ones.
    if (previous.size > 0 && rules.begins_with(previous))
        return add(BatchKind::tail, previous.size,
                   "the records after " + described(previous) + " (the terminal did not hear that it arrived)");
    for (const StoredDelivery* e : mine)
        if (e->size > 0 && rules.is_beginning_of(*e))
            return ask(asNew, described(*e) + " begins with it, though the terminal deletes its records after each "
                                              "transmit: an earlier delivery collected after a later one?");
    return add_whole(rules, earlier, asNew, BatchKind::added, "new");
}

} // namespace

DeliveryDecision decide_delivery(DeliveryMode mode, const DeliveryFacts& f, const std::vector<StoredDelivery>& earlier,
                                 const ChainLookup& chain, bool asNew) {
    const Rules rules(f, earlier, chain);
    // An identical received file is recognised before any mode rule, even when it was stored under
    // another terminal or none.
    for (const StoredDelivery& e : earlier)
        if (rules.same_file(e)) {
            std::string what = "the same received file was added on " + e.receivedAt;
            if (e.terminal != f.terminal)
                what += e.terminal.empty() ? " without a terminal" : " as terminal " + e.terminal;
            return collected(what);
        }
    if (f.terminal.empty()) return without_terminal(rules, f, mode, earlier);
    switch (mode) {
    case DeliveryMode::keepsAll:
        // An empty delivery from a terminal with earlier deliveries counts as collected; with none
        // it reaches keeps_all, which adds it as new.
        if (f.size == 0 && !rules.of_terminal().empty())
            return collected("it is empty (the terminal was loaded again?)");
        return keeps_all(rules, earlier, asNew);
    case DeliveryMode::sinceStart: return since_start(rules, earlier, asNew);
    case DeliveryMode::sinceTransmit: return since_transmit(rules, earlier, asNew);
    case DeliveryMode::snapshot: return add_whole(rules, earlier, asNew, BatchKind::snapshot, "a snapshot");
    }
    return refuse("not added");
}

DeliveryScope decision_scope(const DeliveryDecision& decision, const std::string& terminal) {
    // Without a terminal, or for a whole addition, the scope is the table; a tail or any other
    // verdict is scoped to the terminal.
    if (terminal.empty()) return DeliveryScope::table;
    const bool whole = decision.verdict == DeliveryDecision::Verdict::add && decision.kind != BatchKind::tail;
    return whole ? DeliveryScope::table : DeliveryScope::terminal;
}

std::vector<std::size_t> arrival_order(const std::vector<std::string>& names,
                                       const std::vector<std::optional<long long>>& mtimes) {
    // " (N)" just before the extension, as the receiver names a file that
    // arrived beside one of the same name; none counts as the first.
    auto copy_number = [](const std::string& name) -> long long {
        // Example: "Data1 (12).txt" gives 12, while "Data1.txt" and "Data1 (x).txt" give 1; the
        // check against 1000000 stops a long run of digits before it overflows.
        const std::size_t dot = name.rfind('.');
        const std::string stem = name.substr(0, dot == std::string::npos ? name.size() : dot);
        if (stem.size() < 4 || stem.back() != ')') return 1;
        const std::size_t open = stem.rfind(" (");
        if (open == std::string::npos || open + 2 >= stem.size() - 1) return 1;
        long long n = 0;
        for (std::size_t i = open + 2; i + 1 < stem.size(); ++i) {
            if (stem[i] < '0' || stem[i] > '9' || n > 1000000) return 1;
            n = n * 10 + (stem[i] - '0');
        }
        return n;
    };
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // Files are sorted by copy number, then modification time, with a missing time counted as 0 so
    // it sorts first among equals; stable_sort keeps the input order for full ties.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::make_tuple(copy_number(names[a]), mtimes[a].value_or(0)) <
               std::make_tuple(copy_number(names[b]), mtimes[b].value_or(0));
    });
    return order;
}

std::vector<std::size_t> arrival_order_of(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> names;
    std::vector<std::optional<long long>> times;
    for (const std::filesystem::path& f : files) {
        names.push_back(f.filename().string());
        struct stat st {};
        // A file that cannot be stat-ed gets no time; st_mtime is in whole seconds.
        times.push_back(::stat(f.c_str(), &st) == 0 ? std::optional<long long>(st.st_mtime) : std::nullopt);
    }
    return arrival_order(names, times);
}

} // namespace formwick
