// The Data page through its controls.
#include "editors/editor_pages.h"
#include "editors/editor_sheet.h"
#include "editors/prop_data.h"
#include "tests/editors/editor_test_support.h"
#include "widgets/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace formwick;
using namespace formwick::test;

namespace {

// Drives the Data page through its controls on a fresh editor sheet per test and checks what OK or
// Cancel leaves in the definition. DataFixture opens the sheet on the Data page and sets a field's
// size through the spin box in that field's row. The tests cover file name checks with their error
// dialog and the record length summed from field sizes, separators, date, time and line end. They
// also cover the coupling of the fixed size and delimiter boxes, the rows the field count enables,
// the variable picker dialog, and per-file edits that Cancel throws away.
struct DataFixture : SheetOnPage {
    DataFixture() { open(kPageData); }
    // Rows count from 0, so row 0 is field 1.
    void setSize(int row, int size) { at<QSpinBox>(data_row_id(row, kDataColSize))->setValue(size); }
};

} // namespace

class DataPageTest : public QObject {
    Q_OBJECT

private slots:
    // Each case types a name and presses OK: an accepted name is stored as typed with an index
    // name ending in .IDX, so ORDERS.TXT and ORDERS both give ORDERS.IDX, and a rejected one shows
    // one error and leaves Data1.txt stored and in the edit.
    void fileNamesFollowTheTerminalsRule() {
        const struct {
            const char* typed;
            bool accepted;
            const char* index;
        } cases[] = {{"ORDERS.TXT", true, "ORDERS.IDX"}, {"ORDERS", true, "ORDERS.IDX"},     {"MY FILE.TXT", false, nullptr},
                     {"A.B.C", false, nullptr},          {"LONGNAME1.TX", false, nullptr}, {"X.~nx", false, nullptr}};
        for (const auto& c : cases) {
            DataFixture f;
            type_into(f.at(kDataPageFileName), QString::fromUtf8(c.typed));
            f.ok();
            const CParamData& data = f.definition.dataFiles[0];
            if (c.accepted) {
                QVERIFY2(f.dialogs.shown.empty(), c.typed);
                // The expected text is widened byte by byte, which holds because every case is
                // ASCII.
                QCOMPARE(data.fileNameText(), std::u16string(c.typed, c.typed + std::strlen(c.typed)));
                QCOMPARE(data.indexNameText(), std::u16string(c.index, c.index + std::strlen(c.index)));
            } else {
                // The rejection text is the typed name followed by cannot be used., shown as an
                // error dialog.
                QCOMPARE(f.dialogs.texts(), QStringList{QString::fromUtf8(c.typed) + " cannot be used."});
                QCOMPARE(f.dialogs.shown[0].kind, QStringLiteral("error"));
                QCOMPARE(data.fileNameText(), std::u16string(u"Data1.txt"));
                QCOMPARE(f.at<QLineEdit>(kDataPageFileName)->text(), QStringLiteral("Data1.txt"));
            }
        }
    }

    void recordSizeAddsFieldsSeparatorsDateAndTime() {
        DataFixture f;
        // Three delimited fields of 5, 10 and 8 characters, plus date and time.
        choose(f.at(kDataPageFieldCount), 3);
        f.at<QCheckBox>(kDataPageUseDelimiter)->click();
        f.setSize(0, 5);
        f.setSize(1, 10);
        f.setSize(2, 8);
        f.at<QCheckBox>(kDataPageAddDate)->click();
        f.at<QCheckBox>(kDataPageAddTime)->click();
        QCOMPARE(f.at<QGroupBox>(kDataPageDateBox)->title(), QStringLiteral("Date format: YYYY/MM/DD"));
        QCOMPARE(f.at<QGroupBox>(kDataPageTimeBox)->title(), QStringLiteral("Time format: HH:MM:SS"));
        // The sample pads each field to its size with middle dots: 5+1+10+1+8+1 for the fields and
        // commas, 10+1 for the date and its comma, 8 for the time and 2 for <CR><LF> give 47.
        QVERIFY(control<QLabel>(f.page, QString::fromUtf8(kDataSampleName))->text().startsWith(
            QStringLiteral("AAAA\u00B7,BBBBBBB\u00B7\u00B7\u00B7,CCCCCC\u00B7\u00B7,2026/12/31,23:59:58<CR><LF>\n47 characters")));
        f.ok();
        QCOMPARE(f.definition.dataFiles[0].recordLength, 47);
    }

    void theSampleLineHasANameOfItsOwn() {
        // 1279 belongs to the Language page's grid.
        DataFixture f;
        // The sample label is found by its own name, so the single widget named 1279 on the sheet
        // is the Language page's.
        QVERIFY(control<QLabel>(f.page, QString::fromUtf8(kDataSampleName)));
        QCOMPARE(f.sheet->findChildren<QWidget*>(QStringLiteral("1279")).size(), 1);
        QVERIFY(!f.page->findChild<QWidget*>(QStringLiteral("1279")));
    }

    // Two undelimited fields of 6 and 4 characters plus the 2-character line end: 6 + 4 + 2 = 12.
    void twoUndelimitedFieldsMakeTwelve() {
        DataFixture f;
        choose(f.at(kDataPageFieldCount), 2);
        f.setSize(0, 6);
        f.setSize(1, 4);
        f.ok();
        QCOMPARE(f.definition.dataFiles[0].recordLength, 12);
    }

    void layoutChangesKeepTheRecordSizeTrue() {
        // The stored length follows every change of the layout, not only a
        // size edit: a stale length makes the terminal refuse every record.
        DataFixture f;
        // Going down to one field, turning delimiters on and going back to two must recount: 6 + 1
        // + 4 + 2 = 13, one comma more than the undelimited 12.
        choose(f.at(kDataPageFieldCount), 2);
        f.setSize(0, 6);
        f.setSize(1, 4);
        choose(f.at(kDataPageFieldCount), 1);
        f.at<QCheckBox>(kDataPageUseDelimiter)->click();
        choose(f.at(kDataPageFieldCount), 2);
        f.ok();
        QCOMPARE(f.definition.dataFiles[0].recordLength, 13);
    }

    void fixedSizeAndDelimiterBoxesAreCoupled() {
        DataFixture f;
        QVERIFY(f.at(kDataPageUseDelimiter)->isEnabled());
        QVERIFY(!f.at(kDataPageDelimiter)->isEnabled());
        // The click stores fixed size as 0 and forces use-delimiter checked and locked, which in
        // turn enables the delimiter list.
        f.at<QCheckBox>(kDataPageFixedSize)->click();
        QVERIFY(f.at<QCheckBox>(kDataPageUseDelimiter)->isChecked());
        QVERIFY(!f.at(kDataPageUseDelimiter)->isEnabled());
        QVERIFY(f.at(kDataPageDelimiter)->isEnabled());
        f.ok();
        QCOMPARE(f.definition.dataFiles[0].fixedSize, std::uint8_t(0));
        QCOMPARE(f.definition.dataFiles[0].useDelimiter, std::uint8_t(1));
    }

    void rowsFollowTheNumberOfFieldsAndTheKeyMovesToField1() {
        DataFixture f;
        // Five fields enable rows 0 to 4 and disable row 5's size and alignment.
        choose(f.at(kDataPageFieldCount), 5);
        QVERIFY(f.at(data_row_id(4, kDataColSize))->isEnabled());
        QVERIFY(!f.at(data_row_id(5, kDataColSize))->isEnabled());
        QVERIFY(!f.at(data_alignment_id(5))->isEnabled());
        f.at<QRadioButton>(data_row_id(4, kDataColKey))->click();
        // Choosing the same count keeps the key on row 4; dropping to four fields removes row 4,
        // so the key moves to row 0 and keyField is stored as 0.
        choose(f.at(kDataPageFieldCount), 5);
        QVERIFY(f.at<QRadioButton>(data_row_id(4, kDataColKey))->isChecked());
        choose(f.at(kDataPageFieldCount), 4);
        QVERIFY(f.at<QRadioButton>(data_row_id(0, kDataColKey))->isChecked());
        f.ok();
        QCOMPARE(f.definition.dataFiles[0].keyField, 0);
    }

    void variableButtonsChooseFromEveryGroup() {
        DataFixture f;
        choose(f.at(kDataPageFieldCount), 1);
        // The variable button opens a modal picker, so with_modal answers it from inside its event
        // loop by picking radio button 1144 and pressing OK.
        with_modal([&] { f.at<QPushButton>(data_row_id(0, kDataColVariable2))->click(); },
                   [](QWidget* d) {
                       d->findChild<QRadioButton*>("1144")->click(); // Data 1, field 1
                       d->findChild<QPushButton*>("IDOK")->click();
                   });
        // The button then shows the choice as Data 1-1, and OK stores code 51 in variable2 of
        // field 0.
        QCOMPARE(f.at<QPushButton>(data_row_id(0, kDataColVariable2))->text(), QStringLiteral("Data 1-1"));
        f.ok();
        QCOMPARE(f.definition.dataFiles[0].fields[0].variable2, 51);
    }

    void eachDataFileKeepsItsEditsAndCancelKeepsNothing() {
        DataFixture f;
        // The JSON text of the untouched definition is the reference for Cancel.
        const std::string before = json_of(f.definition);
        choose(f.at(kDataPageFile), 2);
        type_into(f.at(kDataPageFileName), QStringLiteral("PICKS.TXT"));
        choose(f.at(kDataPageStorage), 1);
        // Going back to file 1 shows its own name, and returning to the third file brings back its
        // edits, so each file keeps its edits while the sheet is open.
        choose(f.at(kDataPageFile), 0);
        QCOMPARE(f.at<QLineEdit>(kDataPageFileName)->text(), QStringLiteral("Data1.txt"));
        choose(f.at(kDataPageFile), 2);
        QCOMPARE(f.at<QLineEdit>(kDataPageFileName)->text(), QStringLiteral("PICKS.TXT"));
        QCOMPARE(f.at<QComboBox>(kDataPageStorage)->currentIndex(), 1);
        // Cancel must leave the definition equal, as JSON, to what it was before any edit.
        control<QPushButton>(f.sheet.get(), "IDCANCEL")->click();
        QVERIFY(json_of(f.definition) == before);
    }
};

QTEST_MAIN(DataPageTest)
#include "data_page_test.moc"
