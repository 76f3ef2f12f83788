// The sparse form of the canonical JSON: only the values that differ from a
// new definition's, so a definition kept in version control changes by one
// line when one value changes.
#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace formwick {

// `full` without the values equal to `defaults` at the same place, keys in
// their order. An object left empty goes; an array ends after its last
// entry that holds something, an emptied object before it staying as {}.
// A place named in `keep` (a JSON pointer, "/forms/0/nextTarget") stays
// whole whatever its value.
nlohmann::ordered_json sparse_json(const nlohmann::ordered_json& full, const nlohmann::ordered_json& defaults,
                                   const std::set<std::string>& keep);

} // namespace formwick
