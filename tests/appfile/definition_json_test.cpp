/*
 * Tests of the JSON form of a definition: canonical text and built application files must survive
 * a round trip, absent keys take the defaults of their place, choices are written by name and read
 * back to the same codes, and version 1 files still load. Each refusal must give one message that
 * begins with the JSON path of the bad value, and must leave the target definition as it was. The
 * parameterized BadJson suite makes each bad case by changing one place of a dump that holds every
 * value, then reads it over a full definition.
 */
#include "full_definition.h"
#include "test_support.h"

#include "model/choice_names.h"
#include "model/value_ranges.h"
#include "model/field_refs.h"

#include <nlohmann/json.hpp>

using namespace formwick;
using namespace formwick::testing;
using nlohmann::json;

namespace {

// Runs definition_from_json with a fresh sink. The messages are copied out only when a vector is
// given, so callers that check only success can pass nothing.
bool from_json(const std::string& text, CParameters& p, std::vector<std::string>* messages = nullptr) {
    CollectingSink sink;
    bool ok = definition_from_json(text, p, sink);
    if (messages) *messages = sink.messages;
    return ok;
}

// Covers both an empty and a full definition: writing, reading and writing again must give the
// same bytes, so the canonical text is a fixed point of the reader.
TEST(DefinitionJson, CanonicalTextComesBackIdentical) {
    for (const CParameters& original : {CParameters{}, full_definition()}) {
        std::string text = json_of(original);
        CParameters p;
        ASSERT_TRUE(from_json(text, p));
        EXPECT_TRUE(json_of(p) == text);
    }
}

// Goes from a built file to a definition, to JSON, to a definition and to a new build.
// Byte-identical builds show that the JSON keeps everything the application file holds.
TEST(DefinitionJson, ApplicationFileThroughJsonRebuildsByteIdentical) {
    TempDir dir;
    build_file(full_definition(), dir / "a.HIX");
    CParameters loaded;
    CollectingSink sink;
    ASSERT_TRUE(read_definition(dir / "a.HIX", loaded, sink));
    CParameters p;
    ASSERT_TRUE(from_json(json_of(loaded), p));
    build_file(p, dir / "b.HIX");
    EXPECT_TRUE(read_file(dir / "a.HIX") == read_file(dir / "b.HIX"));
}

// p starts full, yet the result equals a default definition plus the two values given. Reading
// replaces the whole definition rather than merging into it, and an empty object such as forms[1]
// becomes a default entry.
TEST(DefinitionJson, AbsentKeysAndEntriesKeepTheDefaultsOfTheirPlace) {
    CParameters p = full_definition();
    ASSERT_TRUE(from_json(R"({"format": "Formwick application definition", "version": 1,
                             "forms": [{"font": 1}, {}, {"lines": [{"prompt": "Qty"}]}]})",
                          p));
    CParameters expected;
    expected.forms[0].font = 1;
    set_text_bytes(expected.forms[2].lines[0].prompt, "Qty");
    EXPECT_TRUE(same_definition(p, expected));
    // Defaults depend on the index: form 5 goes on to 6, and lookup 2 is named Lookup3.txt.
    EXPECT_EQ(p.forms[5].nextTarget, 6);
    EXPECT_EQ(get_wide(p.lookups[2].fileName), u"Lookup3.txt");
}

// There is no "used" key here, so the non-empty text at index 1 is what turns the language on.
TEST(DefinitionJson, LanguageWithoutUsedKeyIsUsedWhenItHoldsTexts) {
    CParameters p;
    ASSERT_TRUE(from_json(R"({"format": "Formwick application definition", "version": 1,
                             "language": {"messageTexts": ["", "Fehler"]}})",
                          p));
    EXPECT_EQ(p.language.used, 1);
    EXPECT_EQ(p.language.messageText(1), u"Fehler");
}

// Bytes 0 and 1 hold the width and the height. Twelve pixels round up to 2 bytes a row, so row 0
// is bytes 2-3 (AB 00) and row 1 is bytes 4-5 (00 10), each written as one hex string.
TEST(DefinitionJson, PicturesAndFontRoundTripAsRowsAndBase64) {
    CParameters p;
    p.startup.splashImage[0] = 12; // 2 bytes per row
    p.startup.splashImage[1] = 2;
    p.startup.splashImage[2] = 0xAB;
    p.startup.splashImage[5] = 0x10;
    // The five font bytes are written as base64. glyphHeight is reported separately and equals the
    // first byte, 16. An empty menu picture is written as null.
    ASSERT_TRUE(p.startup.setCustomFont({16, 8, 1, 2, 3}));
    json j = json::parse(json_of(p));
    EXPECT_EQ(j["startup"]["splashImage"], json::parse(R"({"width": 12, "height": 2, "rows": ["AB00", "0010"]})"));
    EXPECT_EQ(j["startup"]["customFont"], "EAgBAgM=");
    EXPECT_EQ(j["startup"]["glyphHeight"], 16);
    EXPECT_EQ(j["startup"]["menuImages"][0], nullptr);
}

// 0xE9 with no continuation byte after it is not valid UTF-8, so writing fails and the message
// names the text's place.
TEST(DefinitionJson, TextsThatAreNotUtf8CannotBeWritten) {
    CParameters p;
    set_text_bytes(p.menus[3].header, "caf\xE9");
    CollectingSink sink;
    std::string text;
    EXPECT_FALSE(definition_to_json(p, text, sink));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"menus[3].header: the text is not valid UTF-8"});
}

TEST(DefinitionJson, SyntaxErrorsNameTheirPlace) {
    CParameters p;
    std::vector<std::string> messages;
    EXPECT_FALSE(from_json("{\n  \"version\": 1,\n  oops\n}", p, &messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Not valid JSON: parse error at line 3, column 3")) << messages[0];
}

// Each column is where the number that overflows a double begins. In the third case 1.5e308 still
// fits and 2e308 at column 17 does not, so only that one is named. p starts full and must not
// change.
TEST(DefinitionJson, NumbersBeyondADoubleAreRefusedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"a":1e999})", "Not valid JSON: number out of range at line 1, column 6: 1e999"},
        {"{\n  \"format\": \"Formwick application definition\",\n  \"barcode\": {\"readTimeout\": -1e400}\n}",
         "Not valid JSON: number out of range at line 3, column 30: -1e400"},
        {"[1, 2, 1.5e308, 2e308]", "Not valid JSON: number out of range at line 1, column 17: 2e308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CParameters p = full_definition();
        std::vector<std::string> messages;
        EXPECT_FALSE(from_json(c.text, p, &messages));
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(same_definition(p, full_definition()));
    }
}

// An application file holds translated texts only while they are used, and
// only in the slots the runtime shows: the reader refuses any other text
// rather than let a build drop it.
TEST(DefinitionJson, TranslatedTextsAFileCannotKeepAreRefused) {
    // head leaves the outer object open; each case appends its language object and the closing
    // brace.
    const std::string head = R"({"format": "Formwick application definition", "version": 1, "language": )";
    struct Case {
        const char* language;
        const char* message;
    } cases[] = {
        {R"({"used": false, "menuTexts": ["Eingabe"]})",
         "language.menuTexts[0]: a translated text while \"used\" is false; an application file keeps translated "
         "texts only when they are used"},
        {R"({"used": false, "messageTexts": ["", "", "Fehler"]})",
         "language.messageTexts[2]: a translated text while \"used\" is false; an application file keeps "
         "translated texts only when they are used"},
        {R"({"menuTexts": ["", "", "", "", "", "", "", "", "", "", "", "", "Dreizehn"]})",
         "language.menuTexts[12]: an application file keeps only the first 12 menu texts"},
        {R"({"used": true, "stringTexts": ["", "", "", "", "", "", "", "Acht"]})",
         "language.stringTexts[7]: an application file keeps only the first 7 strings"},
    };
    // There are two kinds of refusal: a text present while "used" is false, and a text past the
    // slots the file keeps (index 12 of the menu texts, index 7 of the strings).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        CParameters p;
        std::vector<std::string> messages;
        EXPECT_FALSE(from_json(head + c.language + "}", p, &messages));
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }

    // What is accepted survives a build and a load; "used" with no text
    // reads back as not used, which shows the same built-in texts.
    TempDir dir;
    // Accepted languages must come back equal after a build and a load. The second one has "used"
    // false with only empty texts, which is allowed.
    for (const char* language : {R"({"used": true, "menuTexts": ["Eingabe"], "messageTexts": [], "stringTexts": ["", "", "", "", "", "", "Passwort"]})",
                                 R"({"used": false, "menuTexts": ["", ""]})"}) {
        SCOPED_TRACE(language);
        CParameters p;
        ASSERT_TRUE(from_json(head + language + "}", p));
        build_file(p, dir / "t.HIX");
        CParameters loaded;
        CollectingSink sink;
        ASSERT_TRUE(read_definition(dir / "t.HIX", loaded, sink));
        EXPECT_TRUE(same_definition(loaded, p));
    }
}

// Each row changes one place of a valid definition; the reader must refuse
// it with the path and leave the target definition as it was.
struct BadPlace {
    // A JSON pointer into the all-values dump; the row's value is put at that place.
    const char* pointer;
    json value;
    std::string message;
};

// Lets gtest print a row by its pointer instead of dumping the struct's raw bytes.
void PrintTo(const BadPlace& b, std::ostream* os) { *os << b.pointer; }

class BadJson : public ::testing::TestWithParam<BadPlace> {};

TEST_P(BadJson, IsRefusedWithItsPathAndAppliesNothing) {
    // JsonValues::all writes every place, defaults included, so each pointer finds an existing
    // value to replace. /forms/8 is the one exception: assigning to the index one past the end
    // appends a ninth form.
    std::string full; // every place there, so each row changes one
    CollectingSink sink;
    ASSERT_TRUE(definition_to_json(CParameters{}, full, sink, JsonValues::all));
    json j = json::parse(full);
    j[json::json_pointer(GetParam().pointer)] = GetParam().value;
    // The target starts full, so any part of the bad text that was applied before the refusal
    // would show up as a difference.
    CParameters p = full_definition();
    std::vector<std::string> messages;
    EXPECT_FALSE(from_json(j.dump(), p, &messages));
    EXPECT_EQ(messages, std::vector<std::string>{GetParam().message});
    EXPECT_TRUE(same_definition(p, full_definition()));
}

// One byte longer than the 84 bytes a menu header can hold.
const std::string k85(85, 'x');

// Each value is set so that it has a name, except variable2, whose code 61 has none and so stays a
// number.
TEST(DefinitionJson, ChoicesAreWrittenByTheNamesUsersSee) {
    CParameters p;
    p.forms[0].lines[0].dataType = kLineAlpha;
    p.forms[0].lines[0].variable = lookup_field_code(1, 2);
    p.forms[0].clrTarget = 3;
    p.dataFiles[2].delimiter = 3;
    p.dataFiles[2].fields[0].variable2 = 61; // unassigned: no name, stays a number
    p.startup.brightness = 3;
    std::string full;
    CollectingSink sink;
    // The test expects version 2 to be written. Names are compared exactly as they are spelled,
    // "Aplha" included. Reading the names back must give the same codes.
    ASSERT_TRUE(definition_to_json(p, full, sink, JsonValues::all)); // every choice, the defaults too
    json j = json::parse(full);
    EXPECT_EQ(j["version"], 2);
    EXPECT_EQ(j["forms"][0]["lines"][0]["dataType"], "Aplha");
    EXPECT_EQ(j["forms"][0]["lines"][0]["variable"], "Look 1-2");
    EXPECT_EQ(j["forms"][0]["clrTarget"], "Form 3");
    EXPECT_EQ(j["forms"][0]["nextTarget"], "Form 1");
    EXPECT_EQ(j["dataFiles"][2]["delimiter"], "\t");
    EXPECT_EQ(j["dataFiles"][2]["fields"][0]["variable2"], 61);
    EXPECT_EQ(j["startup"]["brightness"], "High");
    CParameters back;
    ASSERT_TRUE(from_json(j.dump(), back));
    EXPECT_TRUE(same_definition(back, p));
}

// The loader and the version 1 reader check codes against the value ranges;
// the names must cover exactly those codes, or a loaded definition could
// not be written (or a written one not be loaded).
TEST(DefinitionJson, NamesCoverExactlyTheCodesTheLoaderAccepts) {
    // Pairs each name table with the value range that the loader checks.
    struct Pair {
        const ChoiceNames& names;
        ValueRange range;
    };
    using namespace range;
    for (const Pair& p : {Pair{names::line_type(), kLineType}, Pair{names::target(), kTarget},
                          Pair{names::start_target(), kStartTarget}, Pair{names::field_ref(), kFieldRef},
                          Pair{names::font(), kFont}, Pair{names::data_file(), kDataFile},
                          Pair{names::lookup_source(), kLookupSource}, Pair{names::alignment(), kAlignment},
                          Pair{names::input_source(), kInputSource}, Pair{names::initial_kind(), kInitialKind},
                          Pair{names::decimal_places(), kDecimalPlaces}, Pair{names::file_type(), kLookupFileType},
                          Pair{names::delimiter(), kDelimiter}, Pair{names::bad_format_action(), kBadFormatAction},
                          Pair{names::no_match_action(), kNoMatchAction}, Pair{names::missing_action(), kMissingAction},
                          Pair{names::field_index(), kFieldIndex}, Pair{names::storage_mode(), kStorageMode},
                          Pair{names::year_digits(), kYearDigits}, Pair{names::date_order(), kDateOrder},
                          Pair{names::brightness(), kBrightness}, Pair{names::backlight_time(), kBacklightTime},
                          Pair{names::delete_data(), kDeleteData}, Pair{names::date_format(), kDateFormat},
                          Pair{names::protocol(), kProtocol}, Pair{names::read_mode(), kReadMode},
                          Pair{names::read_timeout(), kReadTimeout}}) {
        // The first and last names must match the range's ends. For every named code in between,
        // looking up the name must return that code, so no name is used twice. Codes with empty
        // names are gaps and are skipped.
        EXPECT_EQ(p.names.first(), p.range.lo) << p.names.what();
        EXPECT_EQ(p.names.last(), p.range.hi) << p.names.what();
        for (int code = p.names.first(); code <= p.names.last(); ++code) {
            std::string_view name = p.names.name(code);
            if (!name.empty()) {
                EXPECT_EQ(p.names.code(name), code) << name; // no name twice
            }
        }
    }
}

// Compares a version 1 file, which stores codes, with the version 2 example, which stores names.
TEST(DefinitionJson, VersionOneWithCodesReadsAsTheSameDefinition) {
    const std::filesystem::path data = FORMWICK_TEST_DATA;
    CParameters v1, v2;
    ASSERT_TRUE(from_json(read_file(data / "stock-v1.json"), v1));
    ASSERT_TRUE(from_json(read_file(data / "../../../examples/stock.json"), v2));
    // The example's article lines were since made "Variable size".
    v1.forms[0].lines[0].more.alignment = 4;
    v1.forms[1].lines[0].more.alignment = 4;
    EXPECT_TRUE(same_definition(v1, v2));
    // Two values are also checked directly, so that a wrong code in both files would still be
    // caught.
    EXPECT_EQ(v1.forms[1].nextTarget, 2);
    EXPECT_EQ(v1.lookups[0].delimiter, 1);
}

// Without indexName, the file name's stem plus ".IDX" is used: Items.csv gives Items.IDX and
// ORDERS.TXT gives ORDERS.IDX. A name that is given is kept as it is.
TEST(DefinitionJson, FileNameWithoutIndexNameDerivesIt) {
    CParameters p;
    ASSERT_TRUE(from_json(R"({"format": "Formwick application definition", "version": 2,
                             "lookups": [{"fileName": "Items.csv"}],
                             "dataFiles": [{"fileName": "ORDERS.TXT"}, {"fileName": "Two.txt", "indexName": "Own.idx"}]})",
                          p));
    EXPECT_EQ(get_wide(p.lookups[0].indexName), u"Items.IDX");
    EXPECT_EQ(get_wide(p.dataFiles[0].indexName), u"ORDERS.IDX");
    EXPECT_EQ(get_wide(p.dataFiles[1].indexName), u"Own.idx");
}

// A data file without "recordLength" gets what the Data page computes.
TEST(DefinitionJson, RecordLengthDefaultsToWhatTheFieldsAddUpTo) {
    // The cases show a base of 2 with no fields: {} gives 2, and field sizes 6 + 4 give 12.
    // Delimiter, date and time add to the field sum of 23 to reach 47, and an explicit
    // recordLength of 30 wins over any sum.
    struct Case {
        const char* data;
        int length;
    };
    for (const Case& c : {
             Case{R"({"fieldCount": 3, "useDelimiter": true, "addDate": true, "addTime": true,
                      "fields": [{"fieldSize": 5}, {"fieldSize": 10}, {"fieldSize": 8}]})", 47},
             Case{R"({"fieldCount": 2, "fields": [{"fieldSize": 6}, {"fieldSize": 4}]})", 12},
             Case{R"j({"fieldCount": 1, "useDelimiter": true, "addDate": true, "yearDigits": "2 digits (YY)", "dateDay": false,
                      "fields": [{"fieldSize": 3}]})j", 3 + 1 + 5 + 2},
             Case{R"({"fieldCount": 2, "recordLength": 30, "fields": [{"fieldSize": 6}, {"fieldSize": 4}]})", 30},
             Case{R"({})", 2},
         }) {
        CParameters p;
        // Each case becomes dataFiles[0] of an otherwise empty version 2 definition.
        ASSERT_TRUE(from_json(std::string(R"({"format": "Formwick application definition", "version": 2, "dataFiles": [)") +
                                  c.data + "]}",
                              p))
            << c.data;
        EXPECT_EQ(p.dataFiles[0].recordLength, c.length) << c.data;
    }
}

// Each message begins with the pointer written as a dotted, bracketed path. The rows cover ranges,
// names, kinds, lengths, file names, code pages, pictures, fonts, keys and the version. 4294967296
// is 2^32, beyond the int maximum. A 64 x 65 picture needs 8 bytes a row times 65 rows, which is
// 520 bytes before the header and already more than 514.
INSTANTIATE_TEST_SUITE_P(
    Table, BadJson,
    ::testing::Values(
        BadPlace{"/forms/2/lines/4/maximum", 150, "forms[2].lines[4].maximum: 150 is above 100"},
        BadPlace{"/startup/brightness", 0, "startup.brightness: 0 is below 1"},
        BadPlace{"/menus/0/font", "1", "menus[0].font: \"1\" is not a font; one of \"Large\", \"Medium\", \"Custom\""},
        BadPlace{"/barcode/readMode", 1, "barcode.readMode: expected a name, found a number; one of \"Single\", \"Multiple\", \"Trigger\""},
        BadPlace{"/forms/0/lines/0/dataType", "Alpha", "forms[0].lines[0].dataType: \"Alpha\" is not a line type; one of " + names::line_type().listed()},
        BadPlace{"/dataFiles/1/delimiter", "tab", "dataFiles[1].delimiter: \"tab\" is not a delimiter; one of \",\", \";\", \"|\", \"\\t\""},
        BadPlace{"/menus/2/items/0/next", "Form 9", "menus[2].items[0].next: \"Form 9\" is not a screen target; one of " + names::target().listed()},
        BadPlace{"/forms/0/lines/0/variable", 94, "forms[0].lines[0].variable: 94 is above 93"},
        BadPlace{"/forms/0/lines/0/minimum", 1.5, "forms[0].lines[0].minimum: expected an integer, found a number"},
        BadPlace{"/barcode/enabledTypes", 4294967296LL, "barcode.enabledTypes: 4294967296 is above 2147483647"},
        BadPlace{"/forms/0/saveOnNext", 1, "forms[0].saveOnNext: expected true or false, found a number"},
        BadPlace{"/menus/1/header", k85, "menus[1].header: the text is 85 bytes long, at most 84 fit"},
        BadPlace{"/menus/1/items/9/name", std::string("a\0b", 3), "menus[1].items[9].name: a text cannot hold a NUL character"},
        BadPlace{"/forms/0/lines/0/promt", "Qty", "forms[0].lines[0].promt: unknown key"},
        BadPlace{"/forms/8", json::object(), "forms: at most 8 entries, found 9"},
        BadPlace{"/forms/1/lines", json::object(), "forms[1].lines: expected an array, found an object"},
        BadPlace{"/lookups/0/fileName", "../x.txt", "lookups[0].fileName: \"../x.txt\" is not a plain file name"},
        BadPlace{"/dataFiles/2/indexName", "C:DATA.IDX", "dataFiles[2].indexName: \"C:DATA.IDX\" is not a plain file name"},
        BadPlace{"/dataFiles/0/fileName", "LONGERNAME.TXT", "dataFiles[0].fileName: \"LONGERNAME.TXT\" is longer than 12 characters"},
        BadPlace{"/startup/password", "ab\u0108", "startup.password: \"\u0108\" cannot be written in the code page WINDOWS-1252"},
        BadPlace{"/startup/terminalId", "", "startup.terminalId: cannot be empty"},
        BadPlace{"/startup/terminalId", "1234567", "startup.terminalId: the text is 7 characters long, at most 6 fit"},
        BadPlace{"/lookups/1/fields/3/maxLength", 81, "lookups[1].fields[3].maxLength: 81 is above 80"},
        BadPlace{"/language/messageTexts/3", std::string(505, 'm'), "language.messageTexts[3]: the text is 505 bytes long, at most 504 fit"},
        BadPlace{"/startup/splashImage", json::parse(R"({"width": 8, "height": 2, "rows": ["FF"]})"), "startup.splashImage.rows: expected 2 rows"},
        BadPlace{"/startup/menuImages/1", json::parse(R"({"width": 64, "height": 65, "rows": []})"), "startup.menuImages[1]: a 64 x 65 picture does not fit in 514 bytes"},
        BadPlace{"/startup/splashImage", json::parse(R"({"width": 8, "height": 1, "rows": ["G0"]})"), "startup.splashImage.rows[0]: \"G0\" is not hexadecimal"},
        BadPlace{"/startup/customFont", "!!!!", "startup.customFont: not valid base64"},
        BadPlace{"/startup/customFont", "/v4AAA==", "startup.customFont: an extended font body (starting FE FE) needs at least 8196 bytes, found 4"},
        BadPlace{"/startup/glyphWidth", 8, "startup.glyphWidth: 8 does not match the font body, which gives 0"},
        BadPlace{"/version", 3, "version: 3 is not supported, this Formwick reads versions 1 and 2"},
        BadPlace{"/format", "something else", "format: not \"Formwick application definition\""}),
    [](const auto& info) {
        // gtest parameter names may hold only letters, digits and underscores. The leading index
        // keeps rows with the same pointer, such as terminalId or splashImage, distinct.
        std::string name = std::to_string(info.index);
        for (const char* p = info.param.pointer; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
