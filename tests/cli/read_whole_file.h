// Kept for the tests that still include it by this name; the helper lives
// in tests/support/files.h.
#pragma once

#include "tests/support/files.h"

namespace formwick::test {
using formwick::testing::read_file;
} // namespace formwick::test
