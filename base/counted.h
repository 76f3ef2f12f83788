// A count with its noun, as messages show it: "1 record", "3 records".
#pragma once

#include <string>

namespace formwick {

std::string counted(long long n, const char* one, const char* many);

} // namespace formwick
