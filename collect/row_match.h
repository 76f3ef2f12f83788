// How a window's rows are matched and ordered, the same for every store:
// a text found in a row ignoring the case of A to Z, and two values of a
// column compared (numbers by value, empty first).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace formwick {

// The number `text` is ("12", "+3", "-2.5"); false for anything else.
bool number_value(const std::string& text, double& value);
// Whether `text` is found in `value`, A to Z matching a to z.
bool holds_text(std::string_view value, std::string_view text);
// Whether one of `values` holds `text`.
bool row_holds_text(const std::vector<std::string>& values, std::string_view text);
// <0, 0 or >0 as `a` goes before, with or after `b`: empty first, then as
// numbers by value where `numbers` (a value that is no number after every
// number), else byte by byte.
int compare_values(const std::string& a, const std::string& b, bool numbers);

} // namespace formwick
