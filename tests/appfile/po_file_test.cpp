// PO files: writing and reading back, the forms translators' tools write,
// damaged files, and the translations they carry for the Language page.
#include "appfile/language_po.h"
#include "appfile/po_file.h"
#include "runtime/ui/texts.h"

#include <gtest/gtest.h>

using namespace formwick;

namespace {

// Parses text that must be valid, failing the test with the parser's message otherwise.
std::vector<PoEntry> parsed(std::string_view text) {
    std::vector<PoEntry> entries;
    std::string error;
    EXPECT_TRUE(parse_po(text, entries, error)) << error;
    return entries;
}

// Covers escaped quotes and backslashes, newline and tab, multi-byte UTF-8, control characters,
// and a fuzzy entry with an empty context.
TEST(PoFile, EntriesSurviveARoundTrip) {
    const std::vector<PoEntry> written = {
        {"menu", "Input", "Eingabe", false, 0},
        {"message", "Say \"hi\"\\now", "Zeile 1\nZeile\t2 \xE2\x98\x95", false, 0},
        {"", "no context", "", true, 0},
        {"string", "controls", std::string("bell\a back\b form\f tab\v nul-free\x01 del\x7F"), false, 0},
    };
    const std::vector<PoEntry> read = parsed(write_po(written));
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].context, written[i].context);
        EXPECT_EQ(read[i].id, written[i].id);
        EXPECT_EQ(read[i].str, written[i].str);
        EXPECT_EQ(read[i].fuzzy, written[i].fuzzy);
    }
}

TEST(PoFile, TheHeaderNamesUtf8AndTheRevisionDate) {
    // The second argument is the revision time, and 0 writes the Unix epoch as the date.
    const std::string text = write_po({}, 0);
    EXPECT_NE(text.find("\"Content-Type: text/plain; charset=UTF-8\\n\""), std::string::npos);
    EXPECT_NE(text.find("\"PO-Revision-Date: 1970-01-01 00:00+0000\\n\""), std::string::npos);
    EXPECT_NE(text.find("\"Project-Id-Version: "), std::string::npos);
}

TEST(PoFile, ToolFormsAreRead) {
    // Comments, a byte order mark, continued strings, CRLF line ends,
    // obsolete entries and the escapes gettext writes.
    const std::string text = "\xEF\xBB\xBF# translator comment\r\n"
                             "msgid \"\"\r\nmsgstr \"Content-Type: text/plain; charset=utf-8\\n\"\r\n\r\n"
                             "#: somewhere\r\n#, c-format\r\n"
                             "msgctxt \"message\"\r\nmsgid \"\"\r\n\"Wrong \"\r\n\"password entered!\"\r\n"
                             "msgstr \"Falsches \"\r\n  \"Passwort!\"\r\n\r\n"
                             "msgid \"esc\"\nmsgstr \"\\101\\x42\\a\"\n\n"
                             "#~ msgctxt \"menu\"\n#~ msgid \"Input\"\n#~ msgstr \"Old\"\n";
    const std::vector<PoEntry> read = parsed(text);
    // The header entry with the empty msgid and the obsolete #~ entry are not returned, which
    // leaves two entries.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].id, "Wrong password entered!");
    EXPECT_EQ(read[0].str, "Falsches Passwort!");
    EXPECT_EQ(read[0].line, 8);
    // Octal \101 is 'A', \x42 is 'B', and \a is the bell character.
    EXPECT_EQ(read[1].str, "AB\a");
}

// Each error names the line where the fault is found. A missing final msgstr is reported one past
// the last line. An invalid byte in the raw text is reported at its own line, while one produced
// by an escape is reported at the entry's first line.
TEST(PoFile, DamagedFilesAreRefusedWithTheirLine) {
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"no closing quote", "msgid \"Input\nmsgstr \"x\"\n", "line 1: the quoted text does not end"},
        {"msgstr missing", "msgid \"Input\"\nmsgid \"No\"\nmsgstr \"\"\n", "line 2: msgid twice"},
        {"last msgstr missing", "msgid \"Input\"\n", "line 2: the last entry has no msgstr"},
        {"stray text", "\"floating\"\n", "line 1: a text line without a keyword before it"},
        {"unknown keyword", "msgid \"a\"\nmsgtxt \"b\"\n", "line 2: unknown keyword msgtxt"},
        {"bad escape", "msgid \"a\\q\"\nmsgstr \"\"\n", "line 1: unknown escape \\q"},
        {"plural", "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"\"\n", "line 2: plural forms are not used here"},
        {"binary", std::string("\x89PNG\r\n\x1A\n", 8), "line 1: the text is not UTF-8"},
        {"latin-1 text", "msgid \"a\"\nmsgstr \"\"\n\nmsgid \"b\"\nmsgstr \"Caf\xE9\"\n", "line 5: the text is not UTF-8"},
        {"latin-1 escape", "msgid \"a\"\nmsgstr \"\\351\"\n", "line 1: the text is not UTF-8"},
        {"surrogate half", "msgid \"a\"\nmsgstr \"\xED\xA0\x80\"\n", "line 2: the text is not UTF-8"},
        {"overlong slash", "msgid \"a\"\nmsgstr \"\xE0\x80\xAF\"\n", "line 2: the text is not UTF-8"},
        {"other charset",
         "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\nmsgid \"a\"\nmsgstr \"\"\n",
         "line 1: the file is in ISO-8859-1; only UTF-8 files are read"},
        {"twice", "msgctxt \"menu\"\nmsgid \"Input\"\nmsgstr \"\"\n\nmsgctxt \"menu\"\nmsgid \"Input\"\nmsgstr \"x\"\n",
         "line 6: \"Input\" appears twice (first at line 2)"},
    };
    for (const auto& c : cases) {
        // The vector starts non-empty to show that a refused parse also clears what was in it
        // before.
        std::vector<PoEntry> read{{"x", "y", "z", false, 0}};
        std::string why;
        EXPECT_FALSE(parse_po(c.text, read, why)) << c.name;
        EXPECT_EQ(why, c.error) << c.name;
        EXPECT_TRUE(read.empty()) << c.name;
    }
}

TEST(PoFile, TheSameTextInTwoContextsIsNoDuplicate) {
    // Duplicates are keyed by context and id together, so the same msgid under menu and under
    // string gives two entries.
    EXPECT_EQ(parsed("msgctxt \"menu\"\nmsgid \"Error\"\nmsgstr \"\"\n\nmsgctxt \"string\"\nmsgid \"Error\"\nmsgstr \"\"\n").size(), 2u);
}

TEST(LanguagePo, TranslationsRoundTripThroughTheRuntimeTexts) {
    CParamLanguage language;
    language.setMenuText(0, u"Eingabe");
    language.setStringText(6, u"Passwort eingeben");
    language.setMessageText(32, u"Datenbank hat falsches Format.");
    // Each entry carries its group name as msgctxt and the runtime's built-in text as msgid. The
    // msgstr holds the translation, or is empty when there is none.
    const std::string po = language_to_po(language, rt_builtin_groups());
    // Every offered text is in the file, translated or not.
    EXPECT_NE(po.find("msgctxt \"message\"\nmsgid \"Database has wrong format.\"\nmsgstr \"Datenbank hat falsches Format.\""),
              std::string::npos);
    EXPECT_NE(po.find("msgctxt \"menu\"\nmsgid \"Receive\"\nmsgstr \"\""), std::string::npos);
    CParamLanguage back;
    PoApplyReport report;
    std::string error;
    ASSERT_TRUE(apply_po(po, rt_builtin_groups(), back, report, error)) << error;
    EXPECT_TRUE(report.unknown.empty());
    EXPECT_EQ(report.translated, 3);
    // Translations were applied, so the read-back language is marked used.
    EXPECT_EQ(back.used, 1);
    EXPECT_TRUE(back.menuTexts == language.menuTexts);
    EXPECT_TRUE(back.stringTexts == language.stringTexts);
    EXPECT_TRUE(back.messageTexts == language.messageTexts);
}

TEST(LanguagePo, UnusedTranslationsAreWrittenUntranslatedAndStayUnused) {
    CParamLanguage language;
    language.setMenuText(0, u"Eingabe");
    language.used = 0; // the runtime ignores the stored texts
    const std::string po = language_to_po(language, rt_builtin_groups());
    // With used at 0, the stored "Eingabe" is not written, and Input gets an empty msgstr.
    EXPECT_NE(po.find("msgid \"Input\"\nmsgstr \"\""), std::string::npos);
    CParamLanguage fresh;
    PoApplyReport report;
    std::string error;
    ASSERT_TRUE(apply_po(po, rt_builtin_groups(), fresh, report, error));
    // Nothing translated comes back, so used stays 0.
    EXPECT_EQ(fresh.used, 0);
}

TEST(LanguagePo, UnknownEntriesAreListedFuzzySkippedAndTheRestApplied) {
    // Input is translated, Error is not a menu text, Yes has no msgctxt, Maybe is in no group, and
    // No is marked fuzzy.
    const std::string po = "msgctxt \"menu\"\nmsgid \"Input\"\nmsgstr \"Entrada\"\n\n"
                           "msgctxt \"menu\"\nmsgid \"Error\"\nmsgstr \"wrong group\"\n\n"
                           "msgid \"Yes\"\nmsgstr \"S\xC3\xAD\"\n\n"
                           "msgctxt \"string\"\nmsgid \"Maybe\"\nmsgstr \"Quiz\xC3\xA1s\"\n\n"
                           "#, fuzzy\nmsgctxt \"string\"\nmsgid \"No\"\nmsgstr \"guess\"\n";
    CParamLanguage language;
    language.setStringText(5, u"kept");
    PoApplyReport report;
    std::string error;
    ASSERT_TRUE(apply_po(po, rt_builtin_groups(), language, report, error));
    EXPECT_EQ(text_bytes(language.menuTexts[0]), "Entrada");
    // The entry without a msgctxt still matched Yes, at index 4 of the string group.
    EXPECT_EQ(text_bytes(language.stringTexts[4]), "S\xC3\xAD");
    // A text set before the file is applied is left as it was.
    EXPECT_EQ(text_bytes(language.stringTexts[5]), "kept");
    // Unknown entries are listed as "context: id", in file order.
    EXPECT_EQ(report.unknown, (std::vector<std::string>{"menu: Error", "string: Maybe"}));
    // The fuzzy entry is counted but not applied, and it is not counted as translated.
    EXPECT_EQ(report.fuzzy, 1);
    EXPECT_EQ(report.translated, 2);
}

TEST(LanguagePo, DamageChangesNothing) {
    CParamLanguage language;
    language.setMenuText(0, u"Eingabe");
    const CParamLanguage before = language;
    PoApplyReport report;
    std::string error;
    EXPECT_FALSE(apply_po("msgctxt \"menu\"\nmsgid \"Input\"\nmsgstr \"Entrada\"\n\nmsgid \"Browse\nmsgstr \"x\"\n",
                          rt_builtin_groups(), language, report, error));
    EXPECT_EQ(error, "line 5: the quoted text does not end");
    EXPECT_TRUE(language.menuTexts == before.menuTexts);
}

TEST(LanguagePo, TooLongTranslationsAreCutOnACharacterAndReported) {
    std::string longText;
    for (int i = 0; i < 50; ++i) longText += "\xC3\xA9"; // 100 bytes, two per character
    const std::string po = "msgctxt \"menu\"\nmsgid \"Input\"\nmsgstr \"" + longText + "\"\n";
    CParamLanguage language;
    PoApplyReport report;
    std::string error;
    ASSERT_TRUE(apply_po(po, rt_builtin_groups(), language, report, error));
    // The stored text is the first 84 bytes, which are 42 whole two-byte characters, so no
    // character is split.
    EXPECT_EQ(text_bytes(language.menuTexts[0]), longText.substr(0, 84));
    // A cut is reported with the line of its msgid and the msgid text.
    EXPECT_EQ(report.cut, (std::vector<std::string>{"line 2: Input"}));
}

TEST(LanguagePo, TheGroupsAreTheRuntimesOwnTexts) {
    const LanguageOriginals groups = rt_builtin_groups();
    // The groups hold 12 menu texts, 7 strings and 33 messages. The strings group starts with the
    // runtime's TEXT_ERROR text.
    EXPECT_EQ(groups[kGroupMenus].size(), 12u);
    EXPECT_EQ(groups[kGroupStrings].size(), 7u);
    EXPECT_EQ(groups[kGroupMessages].size(), 33u);
    EXPECT_STREQ(groups[kGroupStrings][0], rt_text(TEXT_ERROR));
}

} // namespace
