/*
 * Joins a count to its noun; only exactly 1 takes the singular, so 0 and -1 take the plural.
 */
#include "base/counted.h"

namespace formwick {

std::string counted(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace formwick
