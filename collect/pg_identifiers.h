// PostgreSQL keeps at most 63 bytes of a name and silently cuts the rest,
// so two long labels that differ only at their ends would become one. The
// server store cuts them itself, keeping them apart.
#pragma once

#include <string>
#include <vector>

namespace formwick {

inline constexpr std::size_t kPgNameBytes = 63;

// `names` cut to 63 bytes each at a whole UTF-8 character, and made unique
// by a "~2", "~3"... suffix where the cut (or the names themselves) made
// two alike. Names that fit and differ come back as they were.
std::vector<std::string> pg_names(const std::vector<std::string>& names);

} // namespace formwick
