#include "collect/row_match.h"

#include <algorithm>
#include <charconv>

namespace formwick {

namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool number_value(const std::string& s, double& out) {
    const char* begin = s.data();
    if (!s.empty() && s.front() == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool holds_text(std::string_view value, std::string_view text) {
    if (text.empty()) return true;
    return std::search(value.begin(), value.end(), text.begin(), text.end(),
                       [](char a, char b) { return folded(a) == folded(b); }) != value.end();
}

bool row_holds_text(const std::vector<std::string>& values, std::string_view text) {
    return std::any_of(values.begin(), values.end(), [&](const std::string& v) { return holds_text(v, text); });
}

int compare_values(const std::string& a, const std::string& b, bool numbers) {
    if (a.empty() || b.empty()) return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
    if (numbers) {
        double x = 0, y = 0;
        const bool nx = number_value(a, x), ny = number_value(b, y);
        if (nx && ny) return x < y ? -1 : x > y ? 1 : 0;
        if (nx != ny) return nx ? -1 : 1;
    }
    return a.compare(b);
}

} // namespace formwick
