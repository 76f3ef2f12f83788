/*
 * Derives, checks and builds the 8.3 file names of lookup and data files. Setting a file name
 * stores it first and then derives the index name from the stored copy, so both names reflect the
 * same cut to 12 characters. terminal_file_name turns an arbitrary PC name into one made only of
 * letters, digits and a few marks, and asks the caller's `taken` to avoid a name already in use.
 */
#include "model/file_names.h"

#include "model/text_codec.h"

#include <string>

namespace formwick {

std::u16string index_name_for(std::u16string_view file_name) {
    std::size_t dot = file_name.rfind(u'.');
    // With no dot, rfind gives npos and the whole name is kept: "STOCK" becomes "STOCK.IDX".
    std::u16string name(file_name.substr(0, dot));
    name += u".IDX";
    return name;
}

void set_file_and_index_name(FileName& file_name, FileName& index_name, std::u16string_view name) {
    set_wide(file_name, name);
    // Reading back the stored name means the index follows the cut version of a long input.
    set_wide(index_name, index_name_for(get_wide(file_name)));
}

bool file_name_allowed(std::u16string_view name) {
    if (name.size() > 12) return false;
    for (char16_t c : name)
        if (c < 0x20 || std::u16string_view(u"<>:\"/\\| ").find(c) != std::u16string_view::npos) return false;
    const std::size_t dot = name.find(u'.');
    // An empty name takes this path and is allowed.
    if (dot == std::u16string_view::npos) return name.size() <= 8;
    if (name.find(u'.', dot + 1) != std::u16string_view::npos) return false;
    const std::u16string_view extension = name.substr(dot);
    // The extension is measured with its dot, so at most three characters may follow it.
    if (dot > 8 || extension.size() > 4) return false;
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    const std::u16string_view reserved = u".~NX";
    bool same = extension.size() == reserved.size();
    for (std::size_t i = 0; same && i < reserved.size(); ++i) same = upper(extension[i]) == reserved[i];
    return !same;
}

std::u16string terminal_file_name(std::u16string_view name, const std::function<bool(std::u16string_view)>& taken) {
    auto kept = [](std::u16string_view part, bool stem, std::size_t limit) {
        std::u16string out;
        for (char16_t c : part) {
            const bool alnum = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
            if ((alnum || (stem && (c == u'-' || c == u'_'))) && out.size() < limit) out += c;
        }
        return out;
    };
    const std::size_t dot = name.rfind(u'.');
    // A dot in the first position does not count as an extension: ".csv" keeps "csv" as its whole
    // stem.
    const bool hasExtension = dot != std::u16string_view::npos && dot > 0;
    std::u16string stem = kept(name.substr(0, hasExtension ? dot : name.size()), true, 8);
    if (stem.empty()) stem = u"FILE";
    const std::u16string extension = hasExtension ? kept(name.substr(dot + 1), false, 3) : std::u16string();
    const auto joined = [&](const std::u16string& s) { return extension.empty() ? s : s + u"." + extension; };
    std::u16string result = joined(stem);
    if (!taken) return result;
    // Tries "~1" through "~9" on the stem cut to 6. When all nine are taken, the loop ends and the
    // "~9" name is returned.
    for (int n = 1; n <= 9 && taken(result); ++n)
        result = joined(stem.substr(0, 6) + u"~" + char16_t(u'0' + n));
    return result;
}

std::u16string numbered_name(const char* stem, int number, const char* extension) {
    // ("Lookup", 2, ".txt") gives "Lookup2.txt"; each byte is widened to one 16-bit character.
    std::string s = std::string(stem) + std::to_string(number) + extension;
    return std::u16string(s.begin(), s.end());
}

std::string app_file_name(const FileName& name) { return AnsiCodePage::current().from_utf16(get_wide(name)); }

} // namespace formwick
