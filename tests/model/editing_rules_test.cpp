// The rules of editing that the pages, the checks and the runtime share:
// what a line type takes, rows per font, the CSV lookup record size, the
// terminal id format and the barcode tables.
#include "model/barcode_options.h"
#include "model/line_rules.h"
#include "model/record_layout.h"
#include "model/screen_rows.h"
#include "model/terminal_id.h"
#include "model/text_limits.h"

#include <gtest/gtest.h>

#include <array>

using namespace formwick;

// Each row gives a line type and the seven flags line_takes must return for it. The made-up type
// 42 must take nothing, just like kLineNil.
TEST(LineTakes, EachDataTypeTakesWhatItUses) {
    struct Case {
        int type;
        bool entry, source, limits, variable, lookup, constant, more;
    };
    const Case cases[] = {
        {kLineNil, false, false, false, false, false, false, false},
        {kLineText, true, true, true, true, true, false, true},
        {kLineAlphaNum, true, true, true, true, true, false, true},
        {kLineBoolean, true, true, false, true, true, false, true},
        {kLineLookup, false, false, false, true, true, false, true},
        {kLineCounter, false, false, false, false, false, false, true},
        {kLineFixed, false, false, false, true, false, true, false},
        {kLinePause, false, true, false, false, false, false, true},
        {kLineExtension, false, false, false, false, false, false, false},
        {42, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const LineTakes t = line_takes(c.type);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(t.entry, c.entry);
        EXPECT_EQ(t.source, c.source);
        EXPECT_EQ(t.limits, c.limits);
        EXPECT_EQ(t.variable, c.variable);
        EXPECT_EQ(t.lookup, c.lookup);
        EXPECT_EQ(t.constant, c.constant);
        EXPECT_EQ(t.more, c.more);
        // takes_input must agree with the entry flag for every type in the table, known or not.
        EXPECT_EQ(takes_input(c.type), c.entry);
    }
}

TEST(LineTakes, MorePropertiesFollowTheDataType) {
    // general, decorate, negative, decimals, match field, counter, pause
    struct Case {
        int type;
        bool on[7];
    };
    const Case cases[] = {
        {kLineText, {1, 1, 0, 0, 0, 0, 0}},    {kLineInteger, {1, 1, 1, 0, 0, 0, 0}},
        {kLineReal, {1, 1, 1, 1, 0, 0, 0}},    {kLineBoolean, {1, 0, 0, 0, 0, 0, 0}},
        {kLineLookup, {0, 0, 0, 0, 1, 0, 0}},  {kLineCounter, {0, 0, 0, 0, 0, 1, 0}},
        {kLinePause, {0, 0, 0, 0, 0, 0, 1}},   {kLineFixed, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const MoreTakes t = more_takes(c.type);
        // The order of got matches the order of the columns in the table, so k indexes the same
        // property in both.
        const bool got[7] = {t.general, t.decorate, t.negative, t.decimals, t.matchField, t.counter, t.pause};
        for (int k = 0; k < 7; ++k) EXPECT_EQ(got[k], c.on[k]) << "type " << c.type << " property " << k;
    }
}

TEST(LineTakes, ConstantsStayOnFixedLinesOnly) {
    // A text line keeps variable codes up to kLastNonConstantCode and drops the next code after
    // it; a fixed line keeps code 93.
    EXPECT_TRUE(line_keeps_variable(kLineText, kLastNonConstantCode));
    EXPECT_FALSE(line_keeps_variable(kLineText, kLastNonConstantCode + 1));
    EXPECT_TRUE(line_keeps_variable(kLineFixed, 93));
}

TEST(LineTakes, MinimumAboveMaximumMattersOnlyWhereLimitsApply) {
    CFormLine line;
    line.minimum = 10;
    line.maximum = 5;
    line.dataType = kLineInteger;
    // For an integer line, a minimum of 10 above a maximum of 5 leaves no valid input.
    EXPECT_TRUE(limits_exclude_every_input(line));
    line.dataType = kLineBoolean; // no limits
    EXPECT_FALSE(limits_exclude_every_input(line));
    // With the maximum raised to 10, minimum and maximum are equal, so one value still passes.
    line.dataType = kLineText;
    line.maximum = 10;
    EXPECT_FALSE(limits_exclude_every_input(line));
}

TEST(ScreenRows, RowsFollowTheFontAndCustomFallsBackToLarge) {
    // A font 16 high gives 8 rows and one 12 high gives 10.
    EXPECT_EQ(screen_rows(16), 8);
    EXPECT_EQ(screen_rows(12), 10);
    EXPECT_EQ(screen_rows(0), 8); // a height of 0 counts as Large
    EXPECT_EQ(form_rows(8), 10);  // a form has ten lines at most
    CParamStartup startup;
    EXPECT_EQ(form_rows(kFontChoiceLarge, startup), 8);
    EXPECT_EQ(form_rows(kFontChoiceMedium, startup), 10);
    // With no custom font loaded, the custom choice falls back to Large.
    EXPECT_EQ(form_rows(kFontChoiceCustom, startup), 8); // no custom font: Large
    // The body starts with the glyph height and then the width, as a font file does after its
    // magic.
    std::vector<std::uint8_t> body(200, 0);
    body[0] = 24; // glyph height
    body[1] = 12;
    ASSERT_TRUE(startup.setCustomFont(body));
    EXPECT_EQ(form_rows(kFontChoiceCustom, startup), 5);
    // A loaded custom font alone gives no splash rows until useCustomSplash is set; the splash
    // rows then follow splashFont.
    EXPECT_EQ(splash_rows(startup), 0); // no custom splash screen
    startup.useCustomSplash = 1;
    startup.splashFont = kFontChoiceCustom;
    EXPECT_EQ(splash_rows(startup), 5);
    startup.splashFont = kFontChoiceMedium;
    EXPECT_EQ(splash_rows(startup), 10);
}

TEST(LookupRecord, CsvSizeCountsLineEndSeparatorsAndUsedFields) {
    CParamLookup lookup;
    lookup.fieldCount = 3;
    lookup.fields[0].maxLength = 10;
    lookup.fields[1].maxLength = 20;
    lookup.fields[2].maxLength = 5;
    lookup.fields[3].maxLength = 80; // not in use
    // The size counts two line-end bytes, one separator per used field and the maxLength of each
    // used field: 2 + 3 + (10 + 20 + 5) = 40.
    EXPECT_EQ(csv_lookup_record_size(lookup), 2 + 3 + 35);
    lookup.fieldCount = 0; // counts as one field
    EXPECT_EQ(csv_lookup_record_size(lookup), 2 + 1 + 10);
    lookup.fieldCount = 10;
    for (CLookupFields& f : lookup.fields) f.maxLength = 80;
    // Ten fields of 80 give 2 + 10 + 800 = 812. lookup_record_too_large reads the stored
    // recordSize, which is why setting it to 500 changes the answer.
    lookup.recordSize = csv_lookup_record_size(lookup);
    EXPECT_EQ(lookup.recordSize, 812);
    EXPECT_TRUE(lookup_record_too_large(lookup));
    lookup.recordSize = 500;
    EXPECT_FALSE(lookup_record_too_large(lookup));
}

TEST(TerminalId, RightAlignedInSixWithZeros) {
    EXPECT_EQ(format_terminal_id(u"12"), u"000012");
    // A space becomes a zero before the text is right-aligned: "A B" becomes "A0B", padded to
    // "000A0B".
    EXPECT_EQ(format_terminal_id(u"A B"), u"000A0B");
    EXPECT_EQ(format_terminal_id(u"1234567"), u"123456");
    EXPECT_EQ(format_terminal_id(u""), u"000000");
}

TEST(BarcodeTables, DefaultsOfTheTablesAreTheDefaultsOfANewApplication) {
    const CParameters fresh;
    EXPECT_EQ(default_enabled_types(), fresh.barcode.enabledTypes);
    // For each of the four tables, every box marked defaultOn sets its bit in its mask. The result
    // must equal what a fresh CParameters reads through each mask's getter.
    for (const OptionPageTable* table :
         {&kEanUpcCode39Table, &k2Of5MsiTelepenUkTable, &kCodabar128IataTable, &kCode11KorGs1PdfTable}) {
        std::array<int, 4> defaults{};
        for (const OptionGroup& group : table->groups)
            for (const OptionBox& box : group.boxes)
                if (box.defaultOn) defaults[static_cast<std::size_t>(box.mask)] |= box.bit;
        for (std::size_t m = 0; m < table->masks.size(); ++m) EXPECT_EQ(table->masks[m].get(fresh), defaults[m]);
    }
}

TEST(BarcodeTables, KoreanPostSetsAndShowsBothSharedBits) {
    const Symbology& pdf = kSymbologies[16];
    const Symbology& code11 = kSymbologies[17];
    const Symbology& korean = kSymbologies[18];
    ASSERT_STREQ(korean.label, "Korean post");
    // Switching Korean post on over 0x1FFF adds 0x30000, the two bits it shares with PDF and Code
    // 11, so both of those then read as on.
    int types = switch_symbology(0x1FFF, korean, true);
    EXPECT_EQ(types, 0x31FFF);
    EXPECT_TRUE(symbology_on(types, pdf) && symbology_on(types, code11));
    types = switch_symbology(types, korean, false);
    EXPECT_EQ(types, 0x1FFF);
    // Code 11 alone sets one shared bit: Korean post then reads as on, while PDF stays off.
    types = switch_symbology(types, code11, true);
    EXPECT_TRUE(symbology_on(types, korean));
    EXPECT_FALSE(symbology_on(types, pdf));
}

TEST(BarcodeTables, FirstSetOptionOfAGroupHoldsTheOthersBack) {
    // MSI check digits: 1043..1046 are bits 0x1..0x8 of mask 1.
    std::array<int, 4> masks{0, 0x1 | 0x4, 0, 0};
    EXPECT_TRUE(option_box_enabled(k2Of5MsiTelepenUkTable, masks, 1043));
    EXPECT_FALSE(option_box_enabled(k2Of5MsiTelepenUkTable, masks, 1045)); // set, but 1043 came first
    EXPECT_FALSE(option_box_enabled(k2Of5MsiTelepenUkTable, masks, 1044));
    masks[1] = 0;
    EXPECT_TRUE(option_box_enabled(k2Of5MsiTelepenUkTable, masks, 1044));
    // Code 39's leading A waits for an Italian Pharmaceutical mode.
    std::array<int, 4> code39{0, 0, 0, 0};
    EXPECT_FALSE(option_box_enabled(kEanUpcCode39Table, code39, 1048));
    code39[1] = 0x4; // 1044
    EXPECT_TRUE(option_box_enabled(kEanUpcCode39Table, code39, 1048));
}

TEST(TextLimits, TypedOrPastedTextIsCutWhereItEnds) {
    struct Case {
        std::u16string text;
        std::size_t cursor, maxBytes;
        std::u16string kept;
        std::size_t keptCursor;
    };
    // Each row gives the text, the cursor position, the byte limit, and the expected text and
    // cursor after the cut.
    const Case cases[] = {
        {u"abcd", 4, 4, u"abcd", 4},                 // fits
        {u"abcde", 5, 4, u"abcd", 4},                // the typed "e" is refused
        {u"ab\u00E9\u00E9cd", 4, 6, u"ab\u00E9cd", 3}, // two-byte letters: the pasted part's end goes
        {u"x\U0001F600y", 3, 4, u"xy", 1},          // a character outside the BMP goes whole
        {u"abcdef", 0, 3, u"abc", 0},               // nothing before the cursor: cut at the end
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        std::size_t cursor = c.cursor;
        fit_utf8_before(text, cursor, c.maxBytes);
        EXPECT_EQ(text, c.kept);
        EXPECT_EQ(cursor, c.keptCursor);
        EXPECT_LE(utf8_size(text), c.maxBytes);
    }
    // é takes 2 bytes and € takes 3.
    EXPECT_EQ(utf8_size(u"\u00E9\u20AC"), 5u);
}

TEST(TextLimits, CharactersTheCodePageCannotHoldAreNamedAndRemoved) {
    const AnsiCodePage cp1252("WINDOWS-1252");
    EXPECT_EQ(unholdable_chars(u"Caf\u00E9 \u20AC5?", cp1252), u""); // é, € and ? are held
    // Each unholdable character is named once, in its first order, even though Ω appears twice.
    EXPECT_EQ(unholdable_chars(u"\u03A9x\u03A9\u0416", cp1252), u"\u03A9\u0416");
    std::u16string text = u"a\u03A9b\u0416c";
    std::size_t cursor = 4; // after the Zhe
    EXPECT_EQ(remove_unholdable(text, cursor, cp1252), u"\u03A9\u0416");
    EXPECT_EQ(text, u"abc");
    // Both removed characters stood before cursor 4, so the cursor moves back by two.
    EXPECT_EQ(cursor, 2u);
}
