/*
 * Prunes a JSON value against a defaults value of the same shape by a recursive walk in `pruned`,
 * which returns nothing for any subtree equal to its defaults. `sparse_json` starts that walk at
 * the root with the empty path and turns a wholly pruned root into an empty object. Paths are
 * built as JSON pointers ("" for the root, then "/key" or "/index") so they can be matched against
 * `keep`.
 */
#include "appfile/json_sparse.h"

#include <optional>

namespace formwick {

namespace {

using Json = nlohmann::ordered_json;

// The pruned value at `path`, or nothing when nothing of it differs.
std::optional<Json> pruned(const Json& value, const Json* defaults, const std::string& path,
                           const std::set<std::string>& keep) {
    // A kept path, a place the defaults lack, or a change of type keeps the value whole; e.g. a
    // string where the default holds a number is kept as is.
    if (keep.count(path) || !defaults || defaults->type() != value.type()) return value;
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, child] : value.items()) {
            const auto it = defaults->find(key);
            if (auto p = pruned(child, it == defaults->end() ? nullptr : &*it, path + "/" + key, keep)) out[key] = *p;
        }
        if (out.empty()) return std::nullopt;
        return out;
    }
    if (value.is_array()) {
        std::vector<std::optional<Json>> entries;
        std::size_t used = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Entries past the end of the defaults array have no default and so are kept whole.
            entries.push_back(pruned(value[i], i < defaults->size() ? &(*defaults)[i] : nullptr,
                                     path + "/" + std::to_string(i), keep));
            // `used` ends one past the last entry that differs: with three entries where only
            // index 1 differs, `used` is 2 and index 2 is dropped.
            if (entries.back()) used = i + 1;
        }
        if (used == 0) return std::nullopt;
        Json out = Json::array();
        // An entry before the last one that holds something keeps its
        // place: as {} for a record, else whole.
        for (std::size_t i = 0; i < used; ++i)
            out.push_back(entries[i] ? *entries[i] : value[i].is_object() ? Json::object() : value[i]);
        return out;
    }
    // Scalars and null are compared whole.
    if (value == *defaults) return std::nullopt;
    return value;
}

} // namespace

Json sparse_json(const Json& full, const Json& defaults, const std::set<std::string>& keep) {
    std::optional<Json> out = pruned(full, &defaults, "", keep);
    // A root equal to its defaults gives {}.
    return out ? *out : Json::object();
}

} // namespace formwick
