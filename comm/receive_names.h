// The names received files take in the folder they are received into.
#pragma once

#include <string>
#include <string_view>

namespace formwick {

// The name a file sent as `sent` is stored under: the last plain part of it,
// after any folders (separated by '/' or '\') and a drive letter ("C:").
// Empty, with the reason in `reason`, when nothing safe is left: an empty
// name, ".", "..", a name that begins with a dot, one with a control
// character, or one longer than a file name may be.
std::string safe_file_name(std::string_view sent, std::string& reason);

// The name to try when `name` is taken: "Data1.txt" -> "Data1 (2).txt",
// "README" -> "README (2)". `n` 1 gives the name itself.
std::string numbered_name(const std::string& name, int n);

} // namespace formwick
