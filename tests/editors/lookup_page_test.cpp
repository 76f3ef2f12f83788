// The Lookup page through its controls, and "Test with file..." on real files.
#include "editors/editor_pages.h"
#include "editors/editor_sheet.h"
#include "checks/lookup_file_report.h"
#include "editors/prop_lookup.h"
#include "tests/editors/editor_test_support.h"
#include "widgets/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <fstream>

using namespace formwick;
using namespace formwick::test;

namespace {

struct LookupFixture : SheetOnPage {
    // The used flag is set on lookup 0 before open, so the page reads it when it first shows.
    explicit LookupFixture(bool used = true) {
        definition.lookups[0].used = used ? 1 : 0;
        open(kPageLookup);
    }
};

// Binary mode keeps the \r\n line ends exactly as written; the path comes back as a std::string.
std::string write_file(const QTemporaryDir& dir, const char* name, const std::string& content) {
    const std::string path = (dir.path() + "/" + name).toStdString();
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

} // namespace

class LookupPageTest : public QObject {
    Q_OBJECT

private slots:
    // With Use unticked every setting is disabled, while the lookup selector stays enabled so
    // another lookup can be picked.
    void theUseBoxGovernsEveryControl() {
        LookupFixture f(false);
        for (int id : std::initializer_list<int>{kLookupPageFileName, kLookupPageFileType, kLookupPageRecordSize, kLookupPageFieldCount,
                       kLookupPageBadFormat, kLookupPageNoMatch, kLookupPageMissing, kLookupPageTestFile,
                       lookup_offset_id(0), lookup_max_length_id(0), lookup_key_id(0)})
            QVERIFY2(!f.at(id)->isEnabled(), qPrintable(QString::number(id)));
        QVERIFY(f.at(kLookupPageFile)->isEnabled());
        // Ticking Use enables the settings, yet the delimiter stays off for the file type a new
        // lookup has, field row 2 stays off because a new lookup has two fields, and the no-match
        // target stays off.
        f.at<QCheckBox>(kLookupPageUse)->click();
        for (int id : std::initializer_list<int>{kLookupPageFileName, kLookupPageRecordSize, lookup_offset_id(1), lookup_max_length_id(1)})
            QVERIFY(f.at(id)->isEnabled());
        QVERIFY(!f.at(kLookupPageDelimiter)->isEnabled());
        QVERIFY(!f.at(lookup_offset_id(2))->isEnabled()); // two fields in a new lookup
        QVERIFY(!f.at(kLookupPageNoMatchTarget)->isEnabled());
    }

    // For CSV the record size is computed and locked and offsets are off; every size in these
    // tests equals the maximum lengths plus one per field plus two, here 10 + 5 + 20 + 3 + 2 = 40.
    void csvRecordSizeIsComputedAndShown() {
        LookupFixture f;
        choose(f.at(kLookupPageFileType), 1);
        // Field count index 2 means three fields, as the stored fieldCount of 3 shows.
        choose(f.at(kLookupPageFieldCount), 2);
        for (auto [row, length] : {std::pair{0, "10"}, {1, "5"}, {2, "20"}})
            type_into(f.at(lookup_max_length_id(row)), QString::fromUtf8(length));
        QCOMPARE(f.at<QSpinBox>(kLookupPageRecordSize)->value(), 40);
        QVERIFY(!f.at(kLookupPageRecordSize)->isEnabled());
        QVERIFY(!f.at(lookup_offset_id(0))->isEnabled());
        QVERIFY(f.at(kLookupPageDelimiter)->isEnabled());
        f.ok();
        QCOMPARE(f.definition.lookups[0].recordSize, 40);
        QCOMPARE(f.definition.lookups[0].fieldCount, 3);
    }

    // The first sheet is rejected and the page reopened so that lookup 1 can be prepared with ten
    // CSV fields of 80; its size 812 = 800 + 10 + 2 is above what the page takes.
    void aCsvRecordAboveWhatThePageTakesShowsItsRealSize() {
        LookupFixture f;
        f.sheet->reject();
        CParamLookup& l = f.definition.lookups[1];
        l.used = 1;
        l.fileType = 1;
        l.fieldCount = 10;
        for (CLookupFields& field : l.fields) field.maxLength = 80;
        l.recordSize = 812;
        f.open(kPageLookup);
        auto* tooLarge = control<QLabel>(f.page, "recordTooLarge");
        // The mark is hidden while lookup 0 is shown and appears once lookup 1 is selected.
        QVERIFY(!tooLarge->isVisibleTo(f.page));
        choose(f.at(kLookupPageFile), 1);
        QCOMPARE(f.at<QSpinBox>(kLookupPageRecordSize)->value(), 812);
        QVERIFY(tooLarge->isVisibleTo(f.page));
        // Shortened below the limit, the mark goes.
        for (int row = 0; row < 6; ++row) type_into(f.at(lookup_max_length_id(row)), QStringLiteral("40"));
        // Six fields at 40 and four at 80 give 240 + 320 + 12 = 572; cutting field 6 to 8 gives
        // 240 + 8 + 240 + 12 = 500, at which the mark goes.
        QCOMPARE(f.at<QSpinBox>(kLookupPageRecordSize)->value(), 572);
        type_into(f.at(lookup_max_length_id(6)), QStringLiteral("8"));
        QCOMPARE(f.at<QSpinBox>(kLookupPageRecordSize)->value(), 500);
        QVERIFY(!tooLarge->isVisibleTo(f.page));
        f.ok();
        QCOMPARE(f.definition.lookups[1].recordSize, 500);
    }

    // Two checks apply: a range check with its generic message, and a tighter storage limit with
    // its own word; 480 passes the range but exceeds the offset limit of 450, so the edit returns
    // to 12.
    void valuesBeyondWhatIsStoredAreRefusedWithAWord() {
        LookupFixture f;
        type_into(f.at(lookup_offset_id(0)), QStringLiteral("12"));
        type_into(f.at(lookup_offset_id(0)), QStringLiteral("480")); // passes 0..500, not stored
        QCOMPARE(f.at<QLineEdit>(lookup_offset_id(0))->text(), QStringLiteral("12"));
        // 501 fails the range, 90 exceeds the length limit of 80 and 0 fails the 1 to 100 range,
        // giving four messages in that order.
        type_into(f.at(lookup_offset_id(0)), QStringLiteral("501"));
        type_into(f.at(lookup_max_length_id(0)), QStringLiteral("90"));
        type_into(f.at(lookup_max_length_id(0)), QStringLiteral("0"));
        QCOMPARE(f.dialogs.texts(), (QStringList{QStringLiteral("An offset can be at most 450."),
                                                 QStringLiteral("Enter an integer between 0 and 500."),
                                                 QStringLiteral("A maximum length can be at most 80."),
                                                 QStringLiteral("Enter an integer between 1 and 100.")}));
        // Switching to another lookup and back reloads the stored values, showing that only 12 was
        // kept.
        choose(f.at(kLookupPageFile), 1);
        choose(f.at(kLookupPageFile), 0);
        QCOMPARE(f.at<QLineEdit>(lookup_offset_id(0))->text(), QStringLiteral("12"));
        f.ok();
        QCOMPARE(f.definition.lookups[0].fields[0].offset, 12);
        // The refused lengths leave the stored length at 1.
        QCOMPARE(int(f.definition.lookups[0].fields[0].maxLength), 1);
    }

    // Field count index n gives n + 1 fields; a key on the fourth field survives four fields but
    // falls back to the first when only three remain, and OK stores key 0.
    void theKeyMovesToField1WhenItsRowGoes() {
        LookupFixture f;
        choose(f.at(kLookupPageFieldCount), 5);
        f.at<QRadioButton>(lookup_key_id(3))->click();
        choose(f.at(kLookupPageFieldCount), 3); // four fields
        QVERIFY(f.at<QRadioButton>(lookup_key_id(3))->isChecked());
        choose(f.at(kLookupPageFieldCount), 2); // three fields
        QVERIFY(f.at<QRadioButton>(lookup_key_id(0))->isChecked());
        f.ok();
        QCOMPARE(f.definition.lookups[0].keyField, 0);
    }

    void theGotoTargetFollowsTheNoMatchAction() {
        LookupFixture f;
        // Indexed by action, only Goto and Warning & Goto need a target; the actions are chosen
        // out of order so each state follows from a change.
        const bool enabled[] = {false, false, true, true}; // Continue, Show warning, Goto, Warning & Goto
        for (int action : {3, 1, 2, 0}) {
            choose(f.at(kLookupPageNoMatch), action);
            QCOMPARE(f.at(kLookupPageNoMatchTarget)->isEnabled(), enabled[action]);
        }
    }

    // A name with two dots is refused with a message naming it; ITEMS.CSV is accepted and the
    // index file takes the same stem with IDX.
    void fileNamesShareTheDataPagesRule() {
        LookupFixture f;
        type_into(f.at(kLookupPageFileName), QStringLiteral("A.B.C"));
        type_into(f.at(kLookupPageFileName), QStringLiteral("ITEMS.CSV"));
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("A.B.C cannot be used.")});
        f.ok();
        QCOMPARE(f.definition.lookups[0].indexNameText(), std::u16string(u"ITEMS.IDX"));
    }

    // The three runs take the queued names in turn: a good CSV, one with a short line and a
    // repeated key, and the folder itself; open dialogs are filtered out so only the three reports
    // remain.
    void testWithFileReportsWithoutChangingAnything() {
        QTemporaryDir dir;
        LookupFixture f;
        choose(f.at(kLookupPageFileType), 1);
        choose(f.at(kLookupPageDelimiter), 1);
        type_into(f.at(lookup_max_length_id(0)), QStringLiteral("5"));
        type_into(f.at(lookup_max_length_id(1)), QStringLiteral("10"));
        const std::string before = json_of(f.definition);
        f.dialogs.fileNames = {QString::fromStdString(write_file(dir, "good.txt", "A1;Bolts\r\nA2;Nuts\r\n")),
                               QString::fromStdString(write_file(dir, "bad.txt", "A1;Bolts\r\nA2\r\nA1;Again\r\n")),
                               dir.path()};
        for (int i = 0; i < 3; ++i) f.at<QPushButton>(kLookupPageTestFile)->click();
        std::vector<CScriptedDialogs::Shown> boxes;
        for (const auto& shown : f.dialogs.shown)
            if (shown.kind != QStringLiteral("open")) boxes.push_back(shown);
        QCOMPARE(boxes.size(), std::size_t(3));
        const QString good = boxes[0].text, bad = boxes[1].text;
        QVERIFY2(good.contains("2 lines.") && good.contains("Every line has 2 fields.") && good.contains("Every key is unique.") &&
                     good.contains("fits these settings"),
                 qPrintable(good));
        QVERIFY2(bad.contains("3 lines.") && bad.contains("line 2") && bad.contains("line 3") && !bad.contains("Every key is unique"),
                 qPrintable(bad));
        QCOMPARE(boxes[2].kind, QStringLiteral("error"));
        QVERIFY(boxes[2].text.contains("is a folder"));
        // Testing a file leaves the definition as it was.
        QVERIFY(json_of(f.definition) == before);
    }

    // test_lookup_file is called directly with record size 8, which each "AAABBB\r\n" line fills
    // exactly; the 4-byte "CC\r\n" line counts as one problem, and a missing file is reported
    // unreadable.
    void testWithFileOnAFixedFile() {
        QTemporaryDir dir;
        CParamLookup lookup;
        lookup.recordSize = 8;
        lookup.fieldCount = 2;
        lookup.fields[0] = {0, 3};
        lookup.fields[1] = {3, 3};
        const LookupFileReport good = test_lookup_file(lookup, 0, write_file(dir, "f.txt", "AAABBB\r\nCCCDDD\r\n"));
        QVERIFY2(good.readable && good.lines == 2 && good.problems == 0, good.text.c_str());
        QVERIFY(good.text.find("record size 8") != std::string::npos);
        const LookupFileReport shortLine = test_lookup_file(lookup, 0, write_file(dir, "s.txt", "AAABBB\r\nCC\r\n"));
        QVERIFY2(shortLine.problems == 1 && shortLine.text.find("line 2") != std::string::npos, shortLine.text.c_str());
        const LookupFileReport missing = test_lookup_file(lookup, 0, (dir.path() + "/none.txt").toStdString());
        QVERIFY(!missing.readable);
        QVERIFY(missing.text.find("Cannot read") != std::string::npos);
    }
};

// QTEST_MAIN creates the application object and runs each private slot of the test class.
QTEST_MAIN(LookupPageTest)
#include "lookup_page_test.moc"
