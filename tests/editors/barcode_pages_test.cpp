// The Barcode page and its four option pages through their controls.
#include "editors/editor_pages.h"
#include "editors/editor_sheet.h"
#include "editors/prop_barcode.h"
#include "editors/prop_barcode_options.h"
#include "tests/editors/editor_test_support.h"
#include "widgets/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace formwick;
using namespace formwick::test;

namespace {

// Drives the Barcode page and its four option pages as a user would: it clicks check boxes and
// picks list entries, then presses OK and reads what the definition stored. BarcodeFixture opens
// an editor sheet on one page and finds check boxes by control id. default_label reads the static
// ON/OFF text set beside each box in the same grid row. kOptionPages pairs each option page with
// its table, so one test can walk every group and box and check that a click changes exactly one
// bit of one mask. Other tests pin the coupling rules: Korean post setting two symbology bits,
// exclusive groups that hold back their other boxes, and how a stored group with two checks is
// shown.
struct BarcodeFixture : SheetOnPage {
    explicit BarcodeFixture(int pageId = kPageBarcode) { open(pageId); }
    void show(int pageId) {
        sheet->showPage(pageId);
        page = sheet->pageById(pageId);
    }
    QCheckBox* box(int id) { return control<QCheckBox>(page, id); }
};

// The static default label in the row of `box`.
QString default_label(QCheckBox* box) {
    // The box's parent widget must be laid out by a QGridLayout with a QLabel in column 1 of the
    // box's own row; only the row from the position call is used.
    auto* grid = qobject_cast<QGridLayout*>(box->parentWidget()->layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
    return qobject_cast<QLabel*>(grid->itemAtPosition(row, 1)->widget())->text();
}

struct OptionPage {
    int dialogId;
    const OptionPageTable* table;
};
// Each entry pairs an option page id with the table that lists its groups, boxes, labels, defaults
// and the masks their bits are stored in; the tests loop over all four.
const OptionPage kOptionPages[] = {{kPageOptEanUpcCode39, &kEanUpcCode39Table},
                                   {kPageOpt2Of5MsiTelepenUk, &k2Of5MsiTelepenUkTable},
                                   {kPageOptCodabar128Iata, &kCodabar128IataTable},
                                   {kPageOptCode11KorGs1Pdf, &kCode11KorGs1PdfTable}};

} // namespace

class BarcodePagesTest : public QObject {
    Q_OBJECT

private slots:
    // Every symbology box must carry its table label, start checked when its id is at most 1018,
    // and show its table default ON or OFF beside it; the two lists start on Single and 6 Sec.
    void aNewApplicationReadsTheThirteenClassicSymbologies() {
        BarcodeFixture f;
        for (const Symbology& type : kSymbologies) {
            QCheckBox* box = f.box(type.id);
            QCOMPARE(box->text(), QString::fromUtf8(type.label));
            QCOMPARE(box->isChecked(), type.id <= 1018);
            QCOMPARE(default_label(box), type.defaultOn ? QStringLiteral("ON") : QStringLiteral("OFF"));
        }
        QCOMPARE(control<QComboBox>(f.page, kBarcodeReadMode)->currentText(), QStringLiteral("Single"));
        QCOMPARE(control<QComboBox>(f.page, kBarcodeTimeout)->currentText(), QStringLiteral("6 Sec."));
    }

    // Korean post has no bit of its own: clicking it sets 0x10000 and 0x20000, taking 0x01FFF to
    // 0x31FFF and checking PDF417 and Code 11, and a second click clears both.
    void koreanPostOwnsTheBitsOfPdf417AndCode11() {
        BarcodeFixture f;
        f.box(kBarcodeKoreanPost)->click();
        QCOMPARE(static_cast<CPropBarcode*>(f.page)->workingCopy().enabledTypes, 0x31FFF);
        QVERIFY(f.box(kBarcodePdf417)->isChecked() && f.box(kBarcodeCode11)->isChecked());
        f.box(kBarcodeKoreanPost)->click();
        QCOMPARE(static_cast<CPropBarcode*>(f.page)->workingCopy().enabledTypes, 0x01FFF);
        QVERIFY(!f.box(kBarcodePdf417)->isChecked() && !f.box(kBarcodeCode11)->isChecked());
        // Either bit alone shows Korean post checked.
        f.box(kBarcodeCode11)->click();
        QVERIFY(f.box(kBarcodeKoreanPost)->isChecked());
        QVERIFY(!f.box(kBarcodePdf417)->isChecked());
        f.ok();
        // After the clear only Code 11 was clicked, so 0x01FFF plus 0x20000 gives the stored
        // 0x21FFF.
        QCOMPARE(f.definition.barcode.enabledTypes, 0x21FFF);
    }

    void readerSettingsAreStored() {
        BarcodeFixture f;
        // The chosen list index is stored as the code itself: index 2 becomes readMode 2 and index
        // 4 becomes readTimeout 4.
        choose(control<QWidget>(f.page, kBarcodeReadMode), 2);
        choose(control<QWidget>(f.page, kBarcodeTimeout), 4);
        // Unchecking box 1006 clears the lowest bit, so the default 0x1FFF is stored as 0x1FFE.
        f.box(1006)->click();
        auto* settings = control<QLineEdit>(f.page, kBarcodeSystemSettings);
        // The edit takes at most 80 characters, and the typed text is stored as bytes in
        // systemSettings.
        QCOMPARE(settings->maxLength(), 80);
        type_into(settings, QStringLiteral("C39 FULL"));
        f.ok();
        QCOMPARE(int(f.definition.barcode.readMode), 2);
        QCOMPARE(int(f.definition.barcode.readTimeout), 4);
        QCOMPARE(f.definition.barcode.enabledTypes, 0x1FFE);
        QCOMPARE(std::string(text_bytes(f.definition.barcode.systemSettings)), std::string("C39 FULL"));
    }

    void everyOptionBoxFlipsItsOwnBitOnly() {
        for (const auto [dialogId, table] : kOptionPages) {
            for (const OptionGroup& group : table->groups) {
                for (const OptionBox& option : group.boxes) {
                    // A fresh sheet for every box, so each click starts from the same factory
                    // definition and the comparison below sees only that one click.
                    BarcodeFixture f(dialogId);
                    QCheckBox* box = f.box(option.id);
                    QCOMPARE(box->text(), QString::fromUtf8(option.label));
                    QCOMPARE(default_label(box), option.defaultOn ? QStringLiteral("ON") : QStringLiteral("OFF"));
                    const CParameters before = f.definition;
                    box->setEnabled(true); // a box its group holds back still stores its bit
                    box->click();
                    f.ok();
                    for (std::size_t m = 0; m < table->masks.size(); ++m) {
                        // XOR of a mask's value before and after OK leaves only the changed bits:
                        // it must equal option.bit for the mask the box belongs to and 0 for every
                        // other mask.
                        const int flipped = table->masks[m].get(before) ^ table->masks[m].get(f.definition);
                        QCOMPARE(flipped, int(m) == option.mask ? option.bit : 0);
                    }
                }
            }
        }
    }

    void exclusiveGroupsLetOneBoxBeChecked() {
        BarcodeFixture f(kPageOpt2Of5MsiTelepenUk);
        // The factory default already holds MOD10 (1043).
        for (int id : {1044, 1045, 1046}) QVERIFY(!f.box(id)->isEnabled());
        f.box(1043)->click();
        // Unchecking 1043 leaves the group with no check, so all four boxes are enabled again.
        for (int id : {1043, 1044, 1045, 1046}) QVERIFY(f.box(id)->isEnabled());
        f.box(1045)->click();
        // Checking 1045 now holds back the group's other three boxes, and 1045 itself stays
        // usable.
        for (int id : {1043, 1044, 1046}) QVERIFY(!f.box(id)->isEnabled());
        QVERIFY(f.box(1045)->isEnabled());
        QVERIFY(f.box(1047)->isEnabled()); // another group
        QVERIFY(!f.box(1048)->isEnabled());
        f.ok();
        // 0x14 is the stored msiOptions after 1043 was unchecked and 1045 checked.
        QCOMPARE(f.definition.twoOf5MsiTelepenUk.msiOptions, 0x14);
    }

    void code39ItalianModesGovernTheLeadingA() {
        BarcodeFixture f(kPageOptEanUpcCode39);
        // 1048 is enabled only while 1043 is checked; checking 1043 also holds back 1042 and 1044,
        // and unchecking it reverses both effects.
        QVERIFY(!f.box(1048)->isEnabled());
        f.box(1043)->click();
        QVERIFY(!f.box(1042)->isEnabled() && !f.box(1044)->isEnabled());
        QVERIFY(f.box(1048)->isEnabled());
        f.box(1043)->click();
        QVERIFY(f.box(1042)->isEnabled() && f.box(1044)->isEnabled());
        QVERIFY(!f.box(1048)->isEnabled());
        f.box(1016)->click(); // ISBN holds back ISSN
        QVERIFY(!f.box(1017)->isEnabled());
    }

    void theFirstCheckedBoxOfAStoredGroupWins() {
        // The sheet is built from a hand-made definition rather than the fixture, so the page must
        // cope with a stored group that holds two checks.
        CParameters definition;
        definition.codabar128Iata.iataOptions = 0x6 | 0x8; // two checks of one group stored
        CScriptedDialogs dialogs;
        CEditorSheet sheet(definition, dialogs);
        sheet.showPage(kPageOptCodabar128Iata);
        QWidget* page = sheet.pageById(kPageOptCodabar128Iata);
        // 1053 is the group's first checked box, so it stays usable and 1052 and 1054 are held
        // back, while 1054 keeps its stored check instead of being cleared.
        QVERIFY(control<QCheckBox>(page, 1053)->isEnabled());
        QVERIFY(!control<QCheckBox>(page, 1054)->isEnabled());
        QVERIFY(control<QCheckBox>(page, 1054)->isChecked()); // kept as stored
        QVERIFY(!control<QCheckBox>(page, 1052)->isEnabled());
    }
};

QTEST_MAIN(BarcodePagesTest)
#include "barcode_pages_test.moc"
