#include "collect/pg_identifiers.h"

#include "model/text_codec.h"

#include <set>

namespace formwick {

std::vector<std::string> pg_names(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    std::set<std::string> taken;
    // Names that fit keep their place first, so a cut name never takes the
    // name of one that was already short enough.
    for (const std::string& n : names)
        if (n.size() <= kPgNameBytes) taken.insert(n);
    std::set<std::string> given;
    for (const std::string& n : names) {
        std::string name = std::string(utf8_cut(n, kPgNameBytes));
        const bool fits = name == n;
        if ((fits && given.count(name)) || (!fits && taken.count(name))) {
            for (int k = 2;; ++k) {
                const std::string suffix = "~" + std::to_string(k);
                const std::string candidate = std::string(utf8_cut(n, kPgNameBytes - suffix.size())) + suffix;
                if (!taken.count(candidate) && !given.count(candidate)) {
                    name = candidate;
                    break;
                }
            }
        }
        taken.insert(name);
        given.insert(name);
        out.push_back(name);
    }
    return out;
}

} // namespace formwick
