/*
 * Maps the three language groups onto PO contexts and slot tables and converts between a language
 * record and PO text. `language_to_po` pairs each original text with its current translation and
 * hands the list to `write_po`. `apply_po` parses with `parse_po`, matches each entry to a slot by
 * context and msgid, stores it with `set_translation` and reads it back with `translation` to find
 * cut texts.
 */
#include "appfile/language_po.h"

#include "appfile/po_file.h"

namespace formwick {

const char* language_group_context(int group) {
    switch (group) {
    case kGroupMenus: return "menu";
    case kGroupStrings: return "string";
    // Any group other than menus and strings, out-of-range numbers included, counts as messages.
    default: return "message";
    }
}

std::string translation(const CParamLanguage& language, int group, int slot) {
    const auto i = static_cast<std::size_t>(slot);
    switch (group) {
    // `.at` throws std::out_of_range for a slot beyond its table.
    case kGroupMenus: return std::string(text_bytes(language.menuTexts.at(i)));
    case kGroupStrings: return std::string(text_bytes(language.stringTexts.at(i)));
    default: return std::string(text_bytes(language.messageTexts.at(i)));
    }
}

void set_translation(CParamLanguage& language, int group, int slot, std::string_view utf8) {
    const auto i = static_cast<std::size_t>(slot);
    switch (group) {
    case kGroupMenus: set_text_utf8(language.menuTexts.at(i), utf8); break;
    case kGroupStrings: set_text_utf8(language.stringTexts.at(i), utf8); break;
    default: set_text_utf8(language.messageTexts.at(i), utf8); break;
    }
}

std::string language_to_po(const CParamLanguage& language, const LanguageOriginals& originals) {
    std::vector<PoEntry> entries;
    for (int g = kGroupMenus; g <= kGroupMessages; ++g) {
        const auto& texts = originals[static_cast<std::size_t>(g)];
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // While the record is not marked used, every msgstr is empty even if the slots hold
            // text.
            std::string str = language.used ? translation(language, g, int(i)) : std::string();
            // Not fuzzy and with no line number.
            entries.push_back({language_group_context(g), texts[i], std::move(str), false, 0});
        }
    }
    return write_po(entries);
}

bool apply_po(std::string_view text, const LanguageOriginals& originals, CParamLanguage& language,
              PoApplyReport& report, std::string& error) {
    std::vector<PoEntry> entries;
    if (!parse_po(text, entries, error)) return false;
    // The report is reset only after a successful parse, so a damaged file leaves it as it was.
    report = PoApplyReport{};
    for (const PoEntry& entry : entries) {
        if (entry.fuzzy) {
            ++report.fuzzy;
            continue;
        }
        bool known = false;
        // The first matching slot wins: a text listed twice among the originals only fills its
        // first slot.
        for (int g = kGroupMenus; g <= kGroupMessages && !known; ++g) {
            // Without a context the text alone decides.
            if (!entry.context.empty() && entry.context != language_group_context(g)) continue;
            const auto& texts = originals[static_cast<std::size_t>(g)];
            for (std::size_t i = 0; i < texts.size() && !known; ++i) {
                if (entry.id != texts[i]) continue;
                set_translation(language, g, int(i), entry.str);
                // A stored text shorter than the one given means the slot cut it; e.g. a 90-byte
                // menu text keeps 84 bytes and is listed.
                if (translation(language, g, int(i)).size() < entry.str.size())
                    report.cut.push_back("line " + std::to_string(entry.line) + ": " + entry.id);
                // An empty msgstr still overwrites the slot but is not counted and does not mark
                // the translations used.
                if (!entry.str.empty()) {
                    language.used = 1;
                    ++report.translated;
                }
                known = true;
            }
        }
        if (!known)
            report.unknown.push_back((entry.context.empty() ? std::string() : entry.context + ": ") + entry.id);
    }
    return true;
}

} // namespace formwick
