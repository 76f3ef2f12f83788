/*
 * header_text and parse_header convert between a FileHeader and the text of block 0, using the
 * same field order. parse_header reads the fields with next_number. next_number takes each number
 * off the front of a shared view, so each field starts where the one before it ended.
 */
#include "comm/ymodem_header.h"

#include <charconv>
#include <string_view>

namespace formwick::ymodem {

namespace {

// A uint64 needs at most 22 octal digits, so the 24-byte buffer always fits and the result of
// to_chars is not checked.
std::string octal(std::uint64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value, 8).ptr;
    return std::string(text, end);
}

// The next number of `base` in `text` after spaces; empty when there is none.
template <typename T> std::optional<T> next_number(std::string_view& text, int base) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // A number must end at a space or at the end of the text, so "12x" fails as a whole. An empty
    // or all-space text also fails, because from_chars finds no digits.
    if (error != std::errc{} || (end != text.data() + text.size() && *end != ' ')) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

} // namespace

std::string header_text(const FileHeader& header) {
    std::string text = header.name;
    text.push_back('\0');
    if (header.size) {
        text += std::to_string(*header.size);
        // Example: size 300, mtime 8 and mode 0644 give "300 10 644 0". A negative time is left
        // out, and so is the mode after it.
        if (header.stamp.mtime && *header.stamp.mtime >= 0) {
            text += ' ' + octal(static_cast<std::uint64_t>(*header.stamp.mtime));
            if (header.stamp.mode) text += ' ' + octal(*header.stamp.mode) + " 0";
        }
    }
    text.push_back('\0');
    return text;
}

FileHeader parse_header(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    FileHeader header;
    const std::size_t nul = all.find('\0');
    header.name = std::string(all.substr(0, nul));
    if (nul == std::string_view::npos) return header;
    std::string_view rest = all.substr(nul + 1);
    // Only the text up to the second NUL is read, so the zeros that fill the rest of the block are
    // never read as fields.
    rest = rest.substr(0, rest.find('\0'));
    header.size = next_number<std::uint64_t>(rest, 10);
    if (!header.size) return header;
    // An octal time above INT64_MAX does not fit mtime. It is dropped, together with the mode
    // after it.
    if (const auto mtime = next_number<std::uint64_t>(rest, 8); mtime && *mtime <= INT64_MAX) {
        header.stamp.mtime = static_cast<std::int64_t>(*mtime);
        header.stamp.mode = next_number<std::uint32_t>(rest, 8);
    }
    return header;
}

} // namespace formwick::ymodem
