#include "collect/server_address.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace formwick {

namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool is_password_key(std::string_view key) {
    std::string k = percent_decoded(key);
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
    return k == "password";
}

// Where the password of the user part lies: [from, to) after the user's
// ':' up to the '@' before the host; from == to without one. The user part
// ends at the last '@' before the query, and the query begins at the first
// '?' after the first '@', so that a '?' or '@' typed into a password does
// not end it early.
struct UserPassword {
    std::size_t from = 0, to = 0;
};

UserPassword user_password(std::string_view uri) {
    const std::size_t begin = uri.find("://") + 3;
    const std::size_t firstAt = uri.find('@', begin);
    if (firstAt == std::string_view::npos) return {};
    const std::size_t query = uri.find('?', firstAt);
    const std::size_t at = uri.rfind('@', query == std::string_view::npos ? std::string_view::npos : query - 1);
    const std::size_t colon = uri.substr(0, at).find(':', begin);
    if (colon == std::string_view::npos) return {};
    return {colon, at};
}

// Calls `found(key, value, end)` for each "password=" parameter, until it
// returns true: the '?' or '&' before it at key - 1, its value at value,
// the next '&' at end (npos at the end).
template <class F>
void for_each_password_param(std::string_view uri, std::size_t from, F found) {
    for (std::size_t i = uri.find_first_of("?&", from); i != std::string_view::npos; i = uri.find_first_of("?&", i + 1)) {
        const std::size_t eq = uri.find('=', i + 1), end = uri.find('&', i + 1);
        if (eq != std::string_view::npos && (end == std::string_view::npos || eq < end) &&
            is_password_key(uri.substr(i + 1, eq - i - 1)))
            if (found(i + 1, eq + 1, end)) return;
    }
}

// The password values a URI holds, as typed and decoded.
std::vector<std::string> passwords_in(std::string_view uri) {
    std::vector<std::string> out;
    if (!is_server_address(uri)) return out;
    const UserPassword user = user_password(uri);
    if (user.to > user.from) {
        out.emplace_back(uri.substr(user.from + 1, user.to - user.from - 1));
        out.push_back(percent_decoded(out.back()));
    }
    for_each_password_param(uri, uri.find("://") + 3, [&](std::size_t, std::size_t value, std::size_t end) {
        out.emplace_back(uri.substr(value, end == std::string_view::npos ? std::string_view::npos : end - value));
        out.push_back(percent_decoded(out.back()));
        return false;
    });
    return out;
}

} // namespace

bool is_server_address(std::string_view into) {
    return starts_with_nocase(into, "postgresql://") || starts_with_nocase(into, "postgres://");
}

std::string without_password(std::string_view uri) {
    if (!is_server_address(uri)) return std::string(uri);
    std::string out(uri);
    const UserPassword user = user_password(out);
    out.erase(user.from, user.to - user.from);
    // Then every password parameter, wherever it is: what the user part
    // took too generously cannot hide one.
    for (bool again = true; again;) {
        again = false;
        const std::string_view view(out);
        for_each_password_param(view, view.find("://") + 3, [&](std::size_t key, std::size_t, std::size_t end) {
            if (end == std::string::npos) out.erase(key - 1);
            else out.erase(key, end + 1 - key);
            return again = true;
        });
    }
    return out;
}

std::string scrub_password(std::string message, std::string_view uri) {
    std::vector<std::string> secrets = passwords_in(uri);
    // The pieces too: libpq may quote what it took for a host or port out
    // of a password that holds '@', '/', '?' or ':'.
    const std::size_t whole = secrets.size();
    for (std::size_t i = 0; i < whole; ++i) {
        std::string piece;
        for (char c : secrets[i] + '@') {
            if (c == '@' || c == '/' || c == '?' || c == ':') {
                if (piece.size() >= 3) secrets.push_back(piece);
                piece.clear();
            } else {
                piece += c;
            }
        }
    }
    std::sort(secrets.begin(), secrets.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        for (std::size_t at = message.find(secret); at != std::string::npos; at = message.find(secret, at + 3))
            message.replace(at, secret.size(), "***");
    }
    return message;
}

bool valid_schema_name(std::string_view name, std::string& why) {
    if (name.empty()) why = "a schema needs a name";
    else if (name.size() > 63) why = "a schema's name has at most 63 bytes; '" + std::string(name) + "' has " + std::to_string(name.size());
    else if (name.find('\0') != std::string_view::npos) why = "a schema's name cannot hold a NUL";
    else return true;
    return false;
}

} // namespace formwick
