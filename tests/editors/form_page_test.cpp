// The Form page through its controls: row enabling by font and data type,
// the constants rule, the limits and their message, texts, the More dialog.
#include "editors/more_properties_dialog.h"
#include "editors/editor_pages.h"
#include "editors/editor_sheet.h"
#include "editors/prop_form.h"
#include "tests/editors/editor_test_support.h"
#include "widgets/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace formwick;
using namespace formwick::test;

namespace {

// A sheet on a definition with the Form page shown.
struct FormFixture : SheetOnPage {
    // Prepare is handed to open together with the page, so the definition edits it makes are in
    // place when the Form page is opened.
    explicit FormFixture(const Prepare& prepare = {}) { open(kPageForm, prepare); }
    // The cast relies on the page opened by the constructor being the Form page, which holds
    // because open is given kPageForm.
    CPropForm* form() { return static_cast<CPropForm*>(page); }
    using SheetOnPage::at;
    // Controls of the line grid are found by an id built from row and column; the using
    // declaration above keeps the base class's single-id at visible beside this overload, which
    // would otherwise hide it.
    template <class T> T* at(int row, FormRowColumn column) { return control<T>(page, form_row_id(row, column)); }
    QComboBox* list(int id) { return at<QComboBox>(id); }
    // The type list is chosen by index, so the type constants passed here also serve as positions
    // in that list.
    void setType(int row, int type) { choose(at<QComboBox>(row, kColType), type); }
};

} // namespace

// Each slot builds its own fixture, so no state carries from one test to the next.
class FormPageTest : public QObject {
    Q_OBJECT

private slots:
    // With the Large font the sheet opens on, only rows 0 to 7 take edits; rows 8 and 9 keep the
    // types the definition gives them and stay disabled until a font with more rows is chosen.
    void theFontDecidesWhichRowsAreUsable() {
        // Rows 8 and 9 cannot be edited with "Large": their types come from the definition.
        FormFixture f([](CParameters& d) {
            d.forms[0].lines[8].dataType = kLineText;
            d.forms[0].lines[9].dataType = kLineFixed;
        });
        QVERIFY(f.at<QComboBox>(7, kColType)->isEnabled());
        for (int row : {8, 9})
            for (FormRowColumn c : {kColType, kColPrompt, kColVariable})
                QVERIFY(!f.at<QWidget>(row, c)->isEnabled());
        QVERIFY(!f.at(form_more_id(9))->isEnabled());

        // Medium opens rows 8 and 9, and each row then enables controls by its type: Text opens
        // the limits, while Fixed keeps the variable but closes input and More.
        choose(f.list(kFormFont), 1); // Medium
        QVERIFY(f.at<QWidget>(8, kColMin)->isEnabled());   // Text: limits on
        QVERIFY(f.at<QWidget>(9, kColVariable)->isEnabled()); // Fixed: variable on,
        QVERIFY(!f.at<QWidget>(9, kColInput)->isEnabled());   // input off,
        QVERIFY(!f.at(form_more_id(9))->isEnabled());     // no More
    }

    // One row is retyped through every data type and the six enable states are compared with the
    // table; reusing row 2 also checks that a new type resets what the previous type enabled.
    void eachDataTypeEnablesItsControls() {
        // prompt, input, limits, variable, lookup, more
        const struct {
            int type;
            bool on[6];
        } cases[] = {
            {kLineNil, {0, 0, 0, 0, 0, 0}},      {kLineText, {1, 1, 1, 1, 1, 1}},
            {kLineReal, {1, 1, 1, 1, 1, 1}},     {kLineBoolean, {1, 1, 0, 1, 1, 1}},
            {kLineLookup, {1, 0, 0, 1, 1, 1}},   {kLineCounter, {1, 0, 0, 0, 0, 1}},
            {kLineFixed, {1, 0, 0, 1, 0, 0}},    {kLinePause, {1, 1, 0, 0, 0, 1}},
            {kLineExtension, {0, 0, 0, 0, 0, 0}},
        };
        FormFixture f;
        for (const auto& c : cases) {
            f.setType(2, c.type);
            // The limits entry of the table is checked on the maximum edit only.
            const bool shown[6] = {f.at<QWidget>(2, kColPrompt)->isEnabled(), f.at<QWidget>(2, kColInput)->isEnabled(),
                                   f.at<QWidget>(2, kColMax)->isEnabled(), f.at<QWidget>(2, kColVariable)->isEnabled(),
                                   f.at<QWidget>(2, kColLookup)->isEnabled(), f.at(form_more_id(2))->isEnabled()};
            // The failure text carries the type constant and the index k, 0 being the prompt and 5
            // the More button.
            for (int k = 0; k < 6; ++k) QVERIFY2(shown[k] == c.on[k], qPrintable(QStringLiteral("type %1 control %2").arg(c.type).arg(k)));
        }
    }

    // A constant picked for a Fixed line survives retyping to Fixed, but is reset to 0 and shown
    // as Nil once the line becomes Text.
    void aConstantStaysOnlyOnAFixedLine() {
        FormFixture f;
        f.setType(0, kLineFixed);
        // with_modal runs the first function to open the variable dialog and the second on that
        // dialog while it is modal; its radio buttons and OK are found by object name.
        with_modal([&] { f.at<QPushButton>(0, kColVariable)->click(); },
                   [](QWidget* d) {
                       QVERIFY(d->findChild<QRadioButton*>("1283")->isEnabled());
                       d->findChild<QRadioButton*>("1283")->click(); // Const 2
                       d->findChild<QPushButton*>("IDOK")->click();
                   });
        QCOMPARE(f.at<QPushButton>(0, kColVariable)->text(), QStringLiteral("Const 2"));
        // The choice is stored as the variable number 88, not as its label.
        QCOMPARE(f.form()->workingForm(0).lines[0].variable, 88);
        f.setType(0, kLineFixed); // retyping the same type keeps it
        QCOMPARE(f.form()->workingForm(0).lines[0].variable, 88);
        f.setType(0, kLineText);
        // Leaving Fixed clears the constant, since a Text line may not hold one, as the dialog
        // below confirms.
        QCOMPARE(f.form()->workingForm(0).lines[0].variable, 0);
        QCOMPARE(f.at<QPushButton>(0, kColVariable)->text(), QStringLiteral("Nil"));

        // A Text line is offered no constants or terminal values.
        with_modal([&] { f.at<QPushButton>(0, kColVariable)->click(); },
                   [](QWidget* d) {
                       // On a Text line both the constant choice and the terminal value choice are
                       // disabled.
                       QVERIFY(!d->findChild<QRadioButton*>("1283")->isEnabled());
                       QVERIFY(!d->findChild<QRadioButton*>("1285")->isEnabled());
                       d->findChild<QRadioButton*>("1066")->click(); // Variable 2
                       d->findChild<QPushButton*>("IDOK")->click();
                   });
        // A plain variable picked this way is stored as its number, 2.
        QCOMPARE(f.form()->workingForm(0).lines[0].variable, 2);
    }

    // The font list reads customFontLoaded and customGlyphHeight from the sheet's context when the
    // page is shown, so the context is changed while another page is active and the Form page is
    // then shown again.
    void customFontFollowsTheStartupFlag() {
        FormFixture f;
        QCOMPARE(f.list(kFormFont)->count(), 2);
        f.sheet->showPage(kPageMenu);
        f.sheet->context().customFontLoaded = true;
        // 128 / 25, rounded down, leaves 5.
        f.sheet->context().customGlyphHeight = 25; // 5 rows
        f.sheet->showPage(kPageForm);
        QCOMPARE(f.list(kFormFont)->count(), 3);
        QCOMPARE(f.list(kFormFont)->itemText(2), QStringLiteral("Custom"));
        f.setType(4, kLineText);
        choose(f.list(kFormFont), 2);
        QVERIFY(f.at<QWidget>(4, kColType)->isEnabled());
        // Row 4 is the fifth and last row the custom font allows, so row 5 is off.
        QVERIFY(!f.at<QWidget>(5, kColType)->isEnabled()); // 5 lines only

        // Without the custom font the stored "Custom" is kept and shown,
        // with the hint that the terminal falls back to Large.
        f.sheet->showPage(kPageMenu);
        // Dropping the flag does not drop a stored Custom choice: the list keeps three entries,
        // the form keeps font 2 and rows follow Large's limit of 8 until another font is picked.
        f.sheet->context().customFontLoaded = false;
        f.sheet->showPage(kPageForm);
        QCOMPARE(f.list(kFormFont)->count(), 3);
        QCOMPARE(f.list(kFormFont)->currentText(), QStringLiteral("Custom"));
        QVERIFY(control<QLabel>(f.page, "customFontHint")->isVisibleTo(f.page));
        QCOMPARE(f.form()->workingForm(0).font, 2);
        QVERIFY(f.at<QWidget>(7, kColType)->isEnabled()); // Large's 8 rows
        // Picking Large removes the Custom entry and the hint, stores font 0 and closes row 8
        // again.
        choose(f.list(kFormFont), 0);
        QCOMPARE(f.list(kFormFont)->count(), 2);
        QVERIFY(!control<QLabel>(f.page, "customFontHint")->isVisibleTo(f.page));
        QCOMPARE(f.form()->workingForm(0).font, 0);
        QVERIFY(!f.at<QWidget>(8, kColType)->isEnabled());
    }

    void aStoredCustomFontIsKeptOnFormsTheUserLooksAt() {
        // Only form 3 stores Custom while no custom font is loaded; the hint follows whichever
        // form is shown, and OK writes the 2 back unchanged.
        FormFixture f([](CParameters& d) { d.forms[3].font = 2; });
        choose(f.list(kFormName), 3);
        QCOMPARE(f.list(kFormFont)->currentText(), QStringLiteral("Custom"));
        QVERIFY(control<QLabel>(f.page, "customFontHint")->isVisibleTo(f.page));
        choose(f.list(kFormName), 0);
        QVERIFY(!control<QLabel>(f.page, "customFontHint")->isVisibleTo(f.page));
        f.ok();
        QCOMPARE(f.definition.forms[3].font, 2);
    }

    // A limit outside 0 to 100 blocks switching forms: the message appears, the shown form and the
    // name list stay on form 0, and the bad text stays in the edit.
    void anOutOfRangeLimitKeepsItsFormShown() {
        FormFixture f;
        f.setType(0, kLineInteger);
        type_into(f.at<QLineEdit>(0, kColMax), QStringLiteral("150"));
        // Typing 150 has already shown the message once, so the list is cleared to count only the
        // one raised by the switch.
        f.dialogs.shown.clear();
        choose(f.list(kFormName), 1);
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Enter an integer between 0 and 100.")});
        QCOMPARE(f.form()->shownForm(), 0);
        QCOMPARE(f.list(kFormName)->currentIndex(), 0);
        QCOMPARE(f.at<QLineEdit>(0, kColMax)->text(), QStringLiteral("150"));
        // Mended, the switch goes ahead.
        type_into(f.at<QLineEdit>(0, kColMax), QStringLiteral("50"));
        // Once the value is back in range the same switch goes ahead.
        choose(f.list(kFormName), 1);
        QCOMPARE(f.form()->shownForm(), 1);
    }

    // A limit is checked when it is typed, and OK checks it again before the sheet may close.
    void limitsAreCheckedAndStoredAsTheyRead() {
        FormFixture f;
        f.setType(0, kLineInteger);
        const QString message = QStringLiteral("Enter an integer between 0 and 100.");
        // Each case gives the typed text, the maximum stored afterwards and whether the range
        // message appears: 150 is stored as typed, -5 leaves the previous 150 in place, and text
        // that is no number stores 0.
        const struct {
            const char* text;
            int stored;
            bool message;
        } cases[] = {{"12", 12, false}, {"150", 150, true}, {"-5", 150, true}, {"abc", 0, true}, {"100", 100, false}};
        for (const auto& c : cases) {
            f.dialogs.shown.clear();
            type_into(f.at<QLineEdit>(0, kColMax), QString::fromUtf8(c.text));
            QCOMPARE(f.form()->workingForm(0).lines[0].maximum, c.stored);
            QCOMPARE(f.dialogs.texts(), c.message ? QStringList{message} : QStringList{});
        }
        // Out of range text keeps the sheet open on the page.
        type_into(f.at<QLineEdit>(0, kColMin), QStringLiteral("101"));
        // The minimum 101 is typed first; clearing afterwards leaves only the message raised by
        // OK.
        f.dialogs.shown.clear();
        f.ok();
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QCOMPARE(f.sheet->result(), int(QDialog::Rejected));
        QVERIFY(!f.sheet->showPage(kPageMenu));
        QCOMPARE(f.definition.forms[0].lines[0].dataType, kLineNil);
    }

    void aMinimumAboveTheMaximumIsShownAsNeverComplete() {
        FormFixture f;
        f.setType(1, kLineText);
        auto* warning = control<QLabel>(f.page, "minMaxWarning");
        QVERIFY(warning->text().isEmpty());
        type_into(f.at<QLineEdit>(1, kColMin), QStringLiteral("20"));
        type_into(f.at<QLineEdit>(1, kColMax), QStringLiteral("10"));
        QCOMPARE(f.form()->workingForm(0).lines[1].minimum, 20);
        QVERIFY(warning->text().startsWith(QStringLiteral("Line 2: the minimum is larger than the maximum")));
        type_into(f.at<QLineEdit>(1, kColMax), QStringLiteral("30"));
        QVERIFY(warning->text().isEmpty());
    }

    // The prompt holds at most 84 bytes of UTF-8: 50 é make 100 bytes, so 42 whole characters, 84
    // bytes, are stored and no character is split.
    void promptsAreStoredAsUtf8CutAtWholeCharacters() {
        FormFixture f;
        f.setType(0, kLineText);
        type_into(f.at<QLineEdit>(0, kColPrompt), QString(50, QChar(0x00E9))); // 100 bytes as UTF-8
        const std::string stored(text_bytes(f.form()->workingForm(0).lines[0].prompt));
        QCOMPARE(stored.size(), std::size_t(84));
        QCOMPARE(QString::fromUtf8(stored), QString(42, QChar(0x00E9)));
        // The edit shows what is stored: the paste was cut where it ended.
        QCOMPARE(f.at<QLineEdit>(0, kColPrompt)->text(), QString(42, QChar(0x00E9)));
    }

    // The room label counts the bytes left of 84: after "Qty" 81 remain, 40 é take 80 more and
    // leave 1, the key x fills the last byte and y is refused, so the text ends in é and x.
    void aFullPromptRefusesTypingAndShowsNoRoomLeft() {
        FormFixture f;
        f.setType(0, kLineText);
        auto* prompt = f.at<QLineEdit>(0, kColPrompt);
        // The sheet is shown and the prompt focused because the room label appears only while the
        // edit has focus; QTRY_VERIFY waits for it to become visible.
        f.sheet->show();
        prompt->setFocus();
        QTest::keyClicks(prompt, QStringLiteral("Qty"));
        auto* room = prompt->findChild<QLabel*>("roomLeft");
        QVERIFY(room);
        QTRY_VERIFY(room->isVisible());
        QCOMPARE(room->text(), QStringLiteral("81 left"));
        prompt->insert(QString(40, QChar(0x00E9))); // 80 bytes
        QCOMPARE(prompt->text(), QStringLiteral("Qty") + QString(40, QChar(0x00E9)));
        QCOMPARE(room->text(), QStringLiteral("1 left"));
        QTest::keyClick(prompt, Qt::Key_X);
        QTest::keyClick(prompt, Qt::Key_Y);
        QCOMPARE(room->text(), QStringLiteral("0 left"));
        QVERIFY(prompt->text().endsWith(QChar(0x00E9) + QStringLiteral("x")));
        // A screenshot is saved only when FORMWICK_SHOT_DIR is set.
        const QString out = qEnvironmentVariable("FORMWICK_SHOT_DIR");
        if (!out.isEmpty()) QVERIFY(f.sheet->grab().save(out + QStringLiteral("/prompt_room.png")));
        // Moving focus to the minimum edit hides the room label again.
        f.at<QLineEdit>(0, kColMin)->setFocus();
        QTRY_VERIFY(!room->isVisible());
    }

    // setText alone does not commit while focus stays in the edit: choosing the form already shown
    // keeps the typed 77, while leaving and coming back reloads the stored maximum, 40.
    void showingTheShownFormChangesNothing() {
        FormFixture f;
        f.at<QLineEdit>(0, kColMax)->setText(QStringLiteral("77")); // typed, focus not yet lost
        choose(f.list(kFormName), 0);
        QCOMPARE(f.at<QLineEdit>(0, kColMax)->text(), QStringLiteral("77"));
        choose(f.list(kFormName), 1);
        choose(f.list(kFormName), 0);
        QCOMPARE(f.at<QLineEdit>(0, kColMax)->text(), QStringLiteral("40"));
    }

    // Cancel in the More dialog leaves the line untouched; OK stores the dialog's values in the
    // sheet's working copy of the form, and the definition stays as before until the sheet itself
    // is accepted.
    void moreOpensOnTheLineAndCancelKeepsIt() {
        FormFixture f;
        choose(f.list(kFormName), 1);
        f.setType(2, kLineText);
        const std::string before = json_of(f.definition);
        with_modal([&] { static_cast<QPushButton*>(f.at(form_more_id(2)))->click(); },
                   [](QWidget* d) {
                       // Form and line are shown one-based: form index 1 and line index 2 read as
                       // Form #2 and Line #3.
                       QCOMPARE(d->findChild<QLabel*>("1181")->text(), QStringLiteral("Form #2 \t Line #3"));
                       d->findChild<QCheckBox*>("1186")->click();
                       d->findChild<QPushButton*>("IDCANCEL")->click();
                   });
        // After Cancel addPrefix is still 0 although its box was clicked in the dialog.
        QCOMPARE(f.form()->workingForm(1).lines[2].more.addPrefix, std::uint8_t(0));

        // OK stores the dialog's copy: prefix in the code page (which has no
        // place for the CJK character, so the edit refused it), mark as UTF-8.
        with_modal([&] { static_cast<QPushButton*>(f.at(form_more_id(2)))->click(); },
                   [](QWidget* d) {
                       d->findChild<QCheckBox*>("1186")->click();
                       d->findChild<QLineEdit*>("1189")->setText(QStringLiteral("N\u00BA\u20AC\u4E2D"));
                       d->findChild<QCheckBox*>("1188")->click();
                       d->findChild<QLineEdit*>("1191")->setText(QStringLiteral("\u2192"));
                       d->findChild<QPushButton*>("IDOK")->click();
                   });
        const CMoreProperties& more = f.form()->workingForm(1).lines[2].more;
        QCOMPARE(more.addPrefix, std::uint8_t(1));
        // Only three prefix bytes remain, N, BA and 80, while the input mark keeps the arrow as
        // its three UTF-8 bytes.
        QCOMPARE(std::string(text_bytes(more.prefix)), std::string("N\xBA\x80")); // Windows-1252
        QCOMPARE(std::string(text_bytes(more.inputMark)), std::string("\xE2\x86\x92"));
        QVERIFY(json_of(f.definition) == before); // the sheet has not been closed yet
    }

    // Each edit goes through its control before OK; the expected definition starts from a default
    // CParameters, so any other field written would make the JSON comparison fail.
    void okWritesTheEditedFormsBack() {
        FormFixture f;
        choose(f.list(kFormName), 2);
        choose(f.list(kFormClr), 10);  // Menu 2
        choose(f.list(kFormNext), 4);  // Form 4
        f.setType(0, kLineReal);
        type_into(f.at<QLineEdit>(0, kColPrompt), QStringLiteral("Weight"));
        choose(f.at<QComboBox>(0, kColInput), 1);
        choose(f.at<QComboBox>(0, kColLookup), 5);
        f.at<QCheckBox>(kFormSaveOnNext)->click();
        // Ticking Save on Next enables the data file list.
        QVERIFY(f.list(kFormDataFile)->isEnabled());
        choose(f.list(kFormDataFile), 2);
        f.ok();
        QCOMPARE(f.sheet->result(), int(QDialog::Accepted));
        CParameters expected;
        CParamForm& form = expected.forms[2];
        form.clrTarget = 10;
        form.nextTarget = 4;
        form.lines[0].dataType = kLineReal;
        form.lines[0].setPromptText(u"Weight");
        form.lines[0].inputSource = 1;
        form.lines[0].lookupSource = 5;
        form.saveOnNext = 1;
        form.saveDataFile = 2;
        QVERIFY(json_of(f.definition) == json_of(expected));
    }
};

// QTEST_MAIN creates the application object and runs each private slot of the test class.
QTEST_MAIN(FormPageTest)
#include "form_page_test.moc"
