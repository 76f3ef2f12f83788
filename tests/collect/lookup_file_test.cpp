#include "collect/lookup_file.h"

#include <gtest/gtest.h>

namespace formwick {
namespace {

constexpr int kLook1 = 21; // "Look 1-1"

// Lookup 1 of three fields (article, description, ordered quantity), with a
// form that looks articles up and shows the other two fields on Lookup lines.
CParameters counting_definition(bool separated) {
    CParameters d;
    CParamLookup& l = d.lookups[0];
    l.used = 1;
    l.setFileName(u"Articles.txt");
    l.fileType = separated ? 1 : 0;
    l.delimiter = 1; // semicolon
    l.fieldCount = 3;
    l.keyField = 0;
    l.fields[0] = {0, 7};
    l.fields[1] = {7, 10};
    l.fields[2] = {17, 4};
    CParamForm& f = d.forms[0];
    f.lines[0].dataType = kLineText;
    f.lines[0].setPromptText(u"Article: ");
    f.lines[0].variable = 1;
    f.lines[0].lookupSource = 1;
    f.lines[1].dataType = kLineLookup;
    f.lines[1].setPromptText(u"Description:");
    f.lines[1].more.matchDisplayField = kLook1 + 1;
    f.lines[2].dataType = kLineLookup;
    f.lines[2].setPromptText(u"Ordered");
    f.lines[2].more.matchDisplayField = kLook1 + 2;
    return d;
}

std::vector<std::string> labels(const std::vector<TableColumn>& columns) {
    std::vector<std::string> out;
    for (const TableColumn& c : columns) out.push_back(c.name + "=" + c.label);
    return out;
}

TEST(LookupFile, ReadsACsvLookupAsTheTerminalCutsIt) {
    const CParameters d = counting_definition(true);
    CollectingSink misfits;
    const LookupTable t = read_lookup_file(d, 0,
                                           "0004711;Hammer;12\r\n"
                                           "0000815;\"Nails; 100\";3\r\n"   // a quoted piece keeps its separator
                                           "  42   ;Caf\xe9 au lait extra;7\r\n" // cut to 10, code page text to UTF-8
                                           "0000999;only two\r\n"           // a field missing
                                           "\r\n"
                                           "0001000;Last;0",                // no line end after the last line
                                           "Articles.txt", misfits);
    EXPECT_EQ(labels(t.columns), (std::vector<std::string>{"Look 1-1=Article", "Look 1-2=Description", "Look 1-3=Ordered"}));
    EXPECT_EQ(t.keyColumn, 0u);
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"0004711", "Hammer", "12"}));
    EXPECT_EQ(t.rows[1], (std::vector<std::string>{"0000815", "Nails; 100", "3"}));
    EXPECT_EQ(t.rows[2], (std::vector<std::string>{"42", "Caf\xc3\xa9 au la", "7"}));
    EXPECT_EQ(t.rows[3], (std::vector<std::string>{"0001000", "Last", "0"}));
    ASSERT_EQ(misfits.messages.size(), 1u);
    EXPECT_NE(misfits.messages[0].find("Articles.txt:4:"), std::string::npos) << misfits.messages[0];
    EXPECT_EQ(t.misfits, 1);
}

TEST(LookupFile, ReadsAFixedLookupByOffsets) {
    const CParameters d = counting_definition(false);
    CollectingSink misfits;
    const LookupTable t = read_lookup_file(d, 0,
                                           "0004711Hammer      12\r\n"
                                           "0000815Nails       3 \r\n"
                                           "0000999Short\r\n",
                                           "Articles.txt", misfits);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"0004711", "Hammer", "12"}));
    EXPECT_EQ(t.rows[1], (std::vector<std::string>{"0000815", "Nails", "3"}));
    ASSERT_EQ(misfits.messages.size(), 1u);
    EXPECT_NE(misfits.messages[0].find("Articles.txt:3:"), std::string::npos);
}

TEST(LookupFile, LabelsStayNamesWhereThePromptsDisagreeOrAreMissing) {
    CParameters d = counting_definition(true);
    // A second Lookup line shows the description under another prompt, and
    // the quantity's line has none.
    d.forms[1].lines[0].dataType = kLineLookup;
    d.forms[1].lines[0].setPromptText(u"Name");
    d.forms[1].lines[0].more.matchDisplayField = kLook1 + 1;
    d.forms[0].lines[2].setPromptText(u"");
    EXPECT_EQ(labels(lookup_columns(d, 0)),
              (std::vector<std::string>{"Look 1-1=Article", "Look 1-2=Look 1-2", "Look 1-3=Look 1-3"}));
    // Two fields that would read alike keep their names.
    d = counting_definition(true);
    d.forms[0].lines[2].setPromptText(u"description");
    EXPECT_EQ(labels(lookup_columns(d, 0)),
              (std::vector<std::string>{"Look 1-1=Article", "Look 1-2=Look 1-2", "Look 1-3=Look 1-3"}));
}

TEST(LookupFile, IsFoundByItsNameAmongTheLookupsInUse) {
    const CParameters d = counting_definition(true);
    EXPECT_EQ(lookup_file_index(d, "articles.TXT"), 0);
    EXPECT_EQ(lookup_file_index(d, "Articles (2).txt"), 0);
    EXPECT_EQ(lookup_file_index(d, "Lookup2.txt"), -1); // a lookup not in use
    EXPECT_EQ(lookup_file_index(d, "Counts.txt"), -1);
    EXPECT_EQ(lookup_table_name(d, 0), "lookup_Articles");
}

} // namespace
} // namespace formwick
