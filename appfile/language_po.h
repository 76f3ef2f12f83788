// The Language page's translations as a gettext PO file: one entry per
// runtime text, msgctxt "menu", "string" or "message", msgid the runtime's
// own text, msgstr the translation (empty when not translated).
//
// The runtime's own texts are passed in (`rt_builtin_groups()` of the
// runtime gives them), so the file format knows nothing of the runtime.
#pragma once

#include "model/language.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formwick {

enum LanguageGroupIndex { kGroupMenus, kGroupStrings, kGroupMessages };

// The untranslated texts of the three groups, each in slot order.
using LanguageOriginals = std::array<std::span<const char* const>, 3>;

// The msgctxt of a group: "menu", "string" or "message".
const char* language_group_context(int group);

// The translation of slot `slot` of `group` (UTF-8 bytes) and its store,
// cut as the model cuts (84 bytes for menus and strings, 504 for messages).
std::string translation(const CParamLanguage& language, int group, int slot);
void set_translation(CParamLanguage& language, int group, int slot, std::string_view utf8);

// Every offered slot, translated or not; all untranslated while the
// definition does not use its translations.
std::string language_to_po(const CParamLanguage& language, const LanguageOriginals& originals);

// What applying a PO file found besides the translations it stored.
struct PoApplyReport {
    std::vector<std::string> unknown; // "context: text" of entries that are no runtime text
    std::vector<std::string> cut;     // "line N: text" of translations cut to fit their slot
    int fuzzy = 0;                    // fuzzy entries, skipped
    int translated = 0;               // translations stored (entries with a msgstr)
};

// Applies the entries of a PO file to `language`. Entries whose context and
// text are not runtime texts are listed and change nothing; fuzzy entries
// are skipped; storing a non-empty translation marks the translations used.
// On a damaged file returns false with "line N: what" in `error` and changes
// nothing.
bool apply_po(std::string_view text, const LanguageOriginals& originals, CParamLanguage& language,
              PoApplyReport& report, std::string& error);

} // namespace formwick
