// Reading a PO translation file from hostile text. A refusal names its line
// (one the text has) and a reason, and leaves nothing behind; what is read,
// written back and read again gives the same entries; applying it to a
// language record changes nothing when the file is refused.
#include "appfile/language_po.h"
#include "appfile/po_file.h"
#include "fuzz/common/fuzz_check.h"
#include "runtime/ui/texts.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace formwick;

bool same(const std::vector<PoEntry>& a, const std::vector<PoEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PoEntry& x, const PoEntry& y) {
        return x.context == y.context && x.id == y.id && x.str == y.str && x.fuzzy == y.fuzzy;
    });
}

// The line number of a refusal: "line N: what", N within the text.
void check_refusal(std::string_view text, const std::string& error) {
    FUZZ_CHECK(error.starts_with("line "));
    const std::size_t colon = error.find(": ");
    FUZZ_CHECK(colon != std::string::npos && colon > 5 && colon + 2 < error.size());
    const std::string digits = error.substr(5, colon - 5);
    FUZZ_CHECK(digits.size() <= 9 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }));
    const long line = std::stol(digits);
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    FUZZ_CHECK(line >= 1 && line <= lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<PoEntry> entries{{"stale", "entry", "", false, 0}};
    std::string error;
    CParamLanguage language;
    language.setMenuText(0, u"Eingabe");
    const CParamLanguage before = language;
    PoApplyReport report;
    std::string applyError;
    const bool applied = apply_po(text, rt_builtin_groups(), language, report, applyError);

    if (!parse_po(text, entries, error)) {
        FUZZ_CHECK(entries.empty());
        check_refusal(text, error);
        FUZZ_CHECK(!applied && applyError == error);
        FUZZ_CHECK(language.menuTexts == before.menuTexts && language.stringTexts == before.stringTexts &&
                   language.messageTexts == before.messageTexts && language.used == before.used);
        return 0;
    }
    FUZZ_CHECK(applied);
    std::vector<PoEntry> again;
    FUZZ_CHECK(parse_po(write_po(entries, 0), again, error));
    FUZZ_CHECK(same(entries, again));
    return 0;
}
