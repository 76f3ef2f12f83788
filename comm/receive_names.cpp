/*
 * Turns a name sent by the other side into a plain file name, and numbers names that are already
 * taken.
 */
#include "comm/receive_names.h"

#include <algorithm>

namespace formwick {

namespace {
constexpr std::size_t kNameMax = 255; // bytes of one name on the usual file systems
} // namespace

std::string safe_file_name(std::string_view sent, std::string& reason) {
    std::string_view name = sent;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        name.remove_prefix(2);
    // "C:\in\a.txt" loses "C:", then everything up to the last backslash, leaving "a.txt"; a name
    // that ends in a separator is left empty.
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (name.empty()) {
        reason = "the name is empty";
        return {};
    }
    // "." and ".." are refused here as well.
    if (name.front() == '.') {
        reason = "a name that begins with a dot is not taken";
        return {};
    }
    if (std::any_of(name.begin(), name.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7F;
        })) {
        reason = "the name holds a control character";
        return {};
    }
    if (name.size() > kNameMax) {
        reason = "the name is longer than " + std::to_string(kNameMax) + " bytes";
        return {};
    }
    return std::string(name);
}

std::string numbered_name(const std::string& name, int n) {
    if (n <= 1) return name;
    const std::string mark = " (" + std::to_string(n) + ")";
    const std::size_t dot = name.rfind('.');
    // A dot at 0 is not an extension: ".profile" with n 2 gives ".profile (2)", while "a.tar.gz"
    // with 3 gives "a.tar (3).gz".
    if (dot == std::string::npos || dot == 0) return name + mark;
    return name.substr(0, dot) + mark + name.substr(dot);
}

} // namespace formwick
