// A value stored in a delimited data file cannot hold the file's separator
// or a double quote: typed, scanned or accepted, it is refused as a wrong
// entry, so every record reads back with the fields it was written with.
#include "tests/runtime/app_e2e/app_run.h"
#include "tests/runtime/app_e2e/definition_builder.h"

namespace formwick::e2e {
namespace {

constexpr const char* kWrong = "EXPECT BOX INFORMATION \"Wrong data type!\"\nENTER\n";

// Two Text lines into Var 1 and Var 2, stored into Data 1 by `delimiter`.
void two_texts(CParameters& app, int delimiter) {
    CParamForm& form = app.forms[0];
    input_line(form, 0, kLineText, "One:", 1, 8).inputSource = 2;
    input_line(form, 1, kLineText, "Two:", 2, 8);
    save_on_next(form, 0);
    separated_data(app.dataFiles[0], delimiter, {{1, 8}, {2, 8}});
}

class SeparatorRefusal : public AppRun {};

TEST_F(SeparatorRefusal, TheSeparatorAndQuoteAreRefusedWhereTheyWouldShiftARecord) {
    two_texts(app, 0);
    const std::string script = std::string(kInput) + "TYPE \"1,\"\n" + kWrong + "SCAN \"4,5\"\n" + kWrong +
                               "SCAN \"4\\x225\"\n" + kWrong + "TYPE \"2;\"\nENTER\nTYPE \"3\"\nENTER\n";
    run(script);
    EXPECT_EQ(file_text("Data1.txt"), "12;,3\r\n");
}

TEST_F(SeparatorRefusal, OtherFilesRefuseOnlyTheirOwnSeparator) {
    two_texts(app, 2); // vertical bar
    run(std::string(kInput) + "SCAN \"A|B\"\n" + kWrong + "SCAN \"A,B\"\nTYPE \"3\"\nENTER\n");
    EXPECT_EQ(file_text("Data1.txt"), "A,B|3\r\n");
}

TEST_F(SeparatorRefusal, FieldsAtFixedPositionsTakeTheSeparator) {
    two_texts(app, 0);
    fixed_data(app.dataFiles[0], 0, {{1, 4, 0}, {2, 4, 0}});
    run(std::string(kInput) + "TYPE \"1,2\"\nENTER\nTYPE \"3\"\nENTER\n");
    EXPECT_EQ(file_text("Data1.txt"), "1,2 ,3   \r\n");
}

} // namespace
} // namespace formwick::e2e
