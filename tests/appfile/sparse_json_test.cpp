// The sparse canonical JSON: only what differs from a new definition, read
// back to exactly the same definition, the dependent defaults included.
#include "tests/appfile/test_support.h"

namespace formwick::testing {
namespace {

// JsonValues::changed writes only the values that differ from a new CParameters, while
// JsonValues::all writes every value.
std::string text_of(const CParameters& p, JsonValues values) {
    CollectingSink sink;
    std::string text;
    EXPECT_TRUE(definition_to_json(p, text, sink, values));
    return text;
}

// The sparse text reads back to the definition the full text describes.
void expect_same_back(const CParameters& p, const char* what) {
    // Reads the sparse text back and compares the full texts to prove it is the same definition.
    // It then writes the sparse text again to show the output is stable.
    CParameters back;
    CollectingSink sink;
    ASSERT_TRUE(definition_from_json(text_of(p, JsonValues::changed), back, sink)) << what;
    EXPECT_EQ(text_of(back, JsonValues::all), text_of(p, JsonValues::all)) << what;
    EXPECT_EQ(text_of(back, JsonValues::changed), text_of(p, JsonValues::changed)) << what << ": written twice";
}

TEST(SparseJson, ANewDefinitionIsItsFormatAlone) {
    // A new definition has no changed values, so only the format and the version are written.
    EXPECT_EQ(text_of(CParameters{}, JsonValues::changed),
              "{\n  \"format\": \"Formwick application definition\",\n  \"version\": 2\n}\n");
}

TEST(SparseJson, OneChangeIsOneValueWithItsPlaceKept) {
    CParameters p;
    p.forms[2].lines[1].setPromptText(u"Qty:");
    EXPECT_EQ(text_of(p, JsonValues::changed),
              "{\n  \"format\": \"Formwick application definition\",\n  \"version\": 2,\n  \"forms\": [\n    {},\n"
              "    {},\n    {\n      \"lines\": [\n        {},\n        {\n          \"prompt\": \"Qty:\"\n        }\n"
              "      ]\n    }\n  ]\n}\n");
    expect_same_back(p, "a prompt");
}

// Values whose defaults follow from others stay where leaving them out
// would read back otherwise.
TEST(SparseJson, DependentDefaultsReadBackTheSame) {
    struct Case {
        const char* what;
        void (*change)(CParameters&);
    };
    const Case cases[] = {
        {"a lookup file with an index of another name",
         [](CParameters& p) {
             p.lookups[0].setFileName(u"ORDERS.TXT");
             set_wide(p.lookups[0].indexName, u"Other.idx");
         }},
        {"a data file with fields and a record length of its own",
         [](CParameters& p) {
             p.dataFiles[1].fieldCount = 2;
             p.dataFiles[1].fields[0].fieldSize = 13;
             p.dataFiles[1].recordLength = 2;
         }},
        {"a form going to the next form rather than itself", [](CParameters& p) { p.forms[4].nextTarget = 6; }},
    };
    // Each case changes a fresh definition, which must read back unchanged from its sparse text.
    for (const Case& c : cases) {
        CParameters p;
        c.change(p);
        expect_same_back(p, c.what);
    }
}

TEST(SparseJson, TheExampleShrinksAndBuildsTheSameFile) {
    CParameters example;
    CollectingSink sink;
    // stock.json comes from the examples folder named by FORMWICK_EXAMPLES.
    ASSERT_TRUE(definition_from_json(read_file(std::string(FORMWICK_EXAMPLES) + "/stock.json"), example, sink));
    const std::string sparse = text_of(example, JsonValues::changed), full = text_of(example, JsonValues::all);
    // The sparse text must be under a tenth of the size of the full one.
    EXPECT_LT(sparse.size() * 10, full.size()) << sparse.size() << " of " << full.size() << " bytes";
    expect_same_back(example, "the example");
}

} // namespace
} // namespace formwick::testing
