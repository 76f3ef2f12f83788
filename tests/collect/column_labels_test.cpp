// Column labels from the definition: the prompt that fills a field, the
// menu header, a constant's long name, "A + B"; and the name wherever a
// label would mislead (prompts that differ, a clash, none).
#include "collect/column_labels.h"
#include "collect/record_decoder.h"

#include <gtest/gtest.h>

using namespace formwick;

namespace {

void line(CParameters& p, int form, int at, int type, const char16_t* prompt, int variable) {
    CFormLine& l = p.forms[static_cast<std::size_t>(form)].lines[static_cast<std::size_t>(at)];
    l.dataType = type;
    l.setPromptText(prompt);
    l.variable = variable;
}

// Data 1 with one field per reference of `refs` (a pair is a field of two).
std::vector<std::string> labels_of(const CParameters& base, const std::vector<std::pair<int, int>>& refs) {
    CParameters p = base;
    CParamData& d = p.dataFiles[0];
    d.fixedSize = 0;
    d.useDelimiter = 1;
    d.fieldCount = static_cast<int>(refs.size());
    for (std::size_t i = 0; i < refs.size(); ++i) d.fields[i] = CDataRecord{refs[i].first, refs[i].second, 1, 10, 4};
    d.addDate = 1;
    const RecordDecoder decoder(p, 0);
    std::vector<std::string> labels;
    for (const TableColumn& c : decoder.table_columns()) labels.push_back(c.label);
    return labels;
}

CParameters counting_app() {
    CParameters p;
    line(p, 0, 0, kLineText, u"Article:", 1);
    line(p, 0, 1, kLineInteger, u"  Quantity : ", 2);
    line(p, 1, 0, kLineInteger, u"Quantity", 2);     // the same prompt elsewhere
    line(p, 0, 2, kLineAlphaNum, u"Shelf", 3);
    line(p, 1, 1, kLineAlphaNum, u"Bin", 3);         // prompts that differ
    line(p, 0, 3, kLineLookup, u"Check:", 4);        // lookup, pause and fixed lines store nothing
    line(p, 0, 4, kLinePause, u"Wait", 4);
    line(p, 0, 5, kLineText, u"File", 5);            // a fixed column's name
    line(p, 0, 6, kLineText, u"Note", 6);
    line(p, 1, 2, kLineText, u"NOTE", 7);            // equal to Var 6's, ignoring case
    line(p, 0, 7, kLineText, u"", 8);                // no prompt
    p.menus[0].setHeaderText(u"Warehouse");
    p.menus[0].storeItemName = 1;
    p.menus[0].itemNameVariable = 9;
    p.menus[1].setHeaderText(u"Shift");
    p.menus[1].storeItemNumber = 1;
    p.menus[1].itemNumberVariable = 10;
    return p;
}

} // namespace

TEST(ColumnLabels, EachFieldTakesWhatFillsItOrKeepsItsName) {
    const CParameters app = counting_app();
    struct Case {
        std::vector<std::pair<int, int>> refs;
        std::vector<std::string> labels; // the fields', then the date's
    };
    const Case cases[] = {
        {{{1, 0}, {2, 0}}, {"Article", "Quantity", "Date"}},
        {{{3, 0}, {4, 0}, {8, 0}}, {"Var 3", "Var 4", "Var 8", "Date"}},
        {{{5, 0}}, {"Var 5", "Date"}},
        {{{6, 0}, {7, 0}}, {"Var 6", "Var 7", "Date"}},
        {{{6, 0}}, {"Note", "Date"}},
        {{{9, 0}, {10, 0}}, {"Warehouse", "Shift", "Date"}},
        {{{90, 0}, {93, 0}, {88, 0}}, {"Terminal ID", "Application Version", "Custom Application Constant 2", "Date"}},
        {{{1, 2}, {3, 8}, {1, 3}}, {"Article + Quantity", "Var 3+Var 8", "Article + Var 3", "Date"}},
        {{{1, 0}, {1, 0}}, {"Var 1", "Var 1 (2)", "Date"}},
        {{{0, 0}}, {"Nil", "Date"}},
    };
    for (const Case& c : cases) EXPECT_EQ(labels_of(app, c.refs), c.labels) << c.labels.front();
}

TEST(ColumnLabels, ALabelADatabaseCannotTakeIsCutAndStaysUnique) {
    const std::string longer(70, 'x');
    const std::vector<std::string> names = {"Var 1", "Var 2", "Var 3"};
    const std::vector<std::string> labels = unique_labels(names, {longer + "A", longer + "B", "Z\xC3\xA9" + longer});
    EXPECT_EQ(labels[0], std::string(63, 'x'));
    EXPECT_EQ(labels[1], std::string(59, 'x') + " (2)");
    // Cut where a character ends: "é" is never split.
    EXPECT_EQ(labels[2], "Z\xC3\xA9" + std::string(60, 'x'));
    for (const std::string& l : labels) EXPECT_LE(l.size(), kLabelBytes);
}
