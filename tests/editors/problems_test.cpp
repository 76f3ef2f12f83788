// The problems list of the editor sheet: the checks' findings on the working
// copy, kept current while the user edits, each leading to its control; OK
// is never refused for one.
#include "editors/editor_pages.h"
#include "editors/editor_sheet.h"
#include "editors/problems_list.h"
#include "editors/prop_data.h"
#include "editors/prop_form.h"
#include "editors/prop_menu.h"
#include "editors/prop_startup.h"
#include "editors/editor_page_ids.h"
#include "tests/editors/editor_test_support.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

using namespace formwick;
using namespace formwick::test;

namespace {

// Form 2, line 3: an Integer whose minimum is above its maximum.
void min_above_max(CParameters& d) {
    d.forms[0].nextTarget = 2; // Form 1 leads to Form 2
    d.forms[0].lines[0].dataType = kLineText;
    d.forms[0].lines[0].variable = 1;
    d.forms[1].lines[2].dataType = kLineInteger;
    d.forms[1].lines[2].variable = 2;
    d.forms[1].lines[2].minimum = 10;
    d.forms[1].lines[2].maximum = 5;
}

int row_of(QListWidget* list, const QString& start) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(start)) return i;
    return -1;
}

void click_row(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace

class ProblemsTest : public QObject {
    Q_OBJECT

private slots:
    void theSheetShowsTheFindingsOfTheChecksWithTheirFix() {
        SheetOnPage f;
        f.open(kPageStartup, min_above_max);
        CProblemsList* problems = f.sheet->problems();
        const int row = row_of(problems->list(), QStringLiteral("Form 2, line 3: "));
        QVERIFY(row >= 0);
        const QString text = problems->list()->item(row)->text();
        QVERIFY2(text.contains(QStringLiteral("The minimum 10 is above the maximum 5")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("To mend: Make the minimum at most the maximum")), qPrintable(text));
        const QString summary = problems->summary()->text();
        QVERIFY2(summary.startsWith(QStringLiteral("Problems: ")) && summary.contains(QStringLiteral(">1 error<")),
                 qPrintable(summary));
    }

    void choosingAFindingOpensItsPageAndFocusesItsControl() {
        SheetOnPage f;
        f.open(kPageStartup, min_above_max);
        f.sheet->show();
        QListWidget* list = f.sheet->problems()->list();
        click_row(list, row_of(list, QStringLiteral("Form 2, line 3: ")));
        QCOMPARE(f.sheet->activePage(), 7); // Form
        auto* form = static_cast<CPropForm*>(f.sheet->pageById(kPageForm));
        QCOMPARE(form->shownForm(), 1);
        QCOMPARE(f.sheet->focusWidget(), control<QWidget>(form, form_row_id(2, kColMin)));
    }

    void theListFollowsEachChange() {
        SheetOnPage f;
        f.open(kPageForm, min_above_max);
        f.sheet->show();
        choose(control<QWidget>(f.page, kFormName), 1);
        // Mended as the user types: the list updates by itself.
        type_into(control<QWidget>(f.page, form_row_id(2, kColMax)), QStringLiteral("20"));
        QTRY_COMPARE(row_of(f.sheet->problems()->list(), QStringLiteral("Form 2, line 3: ")), -1);
        QVERIFY(!f.sheet->problems()->summary()->text().contains(QStringLiteral("error")));
        // And broken again.
        type_into(control<QWidget>(f.page, form_row_id(2, kColMin)), QStringLiteral("30"));
        QTRY_VERIFY(row_of(f.sheet->problems()->list(), QStringLiteral("Form 2, line 3: ")) >= 0);
    }

    // The checks run on the text as it is typed, before the field is left;
    // a store made on leaving (the Terminal ID's padding) waits for that.
    void theChecksSeeTextAsItIsTyped() {
        SheetOnPage f;
        f.open(kPageForm, [](CParameters& d) {
            d.forms[0].lines[0].dataType = kLineText;
            d.forms[0].lines[0].variable = 1;
        });
        f.sheet->show();
        QVERIFY(QTest::qWaitForWindowActive(f.sheet.get()));
        auto* prompt = control<QLineEdit>(f.page, form_row_id(0, kColPrompt));
        prompt->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), prompt);
        QTest::keyClicks(prompt, QStringLiteral("A prompt far too long to fit"));
        const QString cut = QStringLiteral("Form 1, line 1: The prompt has");
        QTRY_VERIFY(row_of(f.sheet->problems()->list(), cut) >= 0);
        QCOMPARE(QApplication::focusWidget(), prompt); // still typing
        QTest::keyClick(prompt, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(prompt, QStringLiteral("Article:"));
        QTRY_COMPARE(row_of(f.sheet->problems()->list(), cut), -1);

        QVERIFY(f.sheet->showPage(kPageStartup));
        auto* id = control<QLineEdit>(f.sheet->pageById(kPageStartup), kStartTerminalId);
        id->setFocus();
        id->selectAll();
        QTest::keyClicks(id, QStringLiteral("12"));
        QCOMPARE(id->text(), QStringLiteral("12")); // not padded while typing
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(id, &out);
        QCOMPARE(id->text(), QStringLiteral("000012"));
    }

    // Pages and findings come and go; the sheet keeps its size.
    void theSheetKeepsItsSize() {
        SheetOnPage f;
        f.open(kPageStartup);
        f.sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.sheet.get()));
        const QSize size = f.sheet->size();
        for (int id : {kPageForm, kPageMenu, kPageData, kPageLanguage, kPageLookup, kPageStartup}) {
            QVERIFY(f.sheet->showPage(id));
            QCoreApplication::processEvents();
            QVERIFY2(f.sheet->size() == size, qPrintable(QStringLiteral("page %1: %2 x %3").arg(id).arg(f.sheet->width()).arg(f.sheet->height())));
        }
        min_above_max(f.definition);
        CScriptedDialogs dialogs;
        CEditorSheet withFindings(f.definition, dialogs);
        withFindings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&withFindings));
        QVERIFY(withFindings.problems()->findings().errors() > 0);
        QCOMPARE(withFindings.size(), size);
        f.sheet->problems()->setFindings(withFindings.problems()->findings());
        QCoreApplication::processEvents();
        QCOMPARE(f.sheet->size(), size);
    }

    // Beside the terminal where the screen has room: right, else left, else
    // the side with more room, kept on the screen.
    void theSheetOpensBesideTheTerminal() {
        const QRect screen(0, 0, 1920, 1080);
        const QSize sheet(900, 700);
        const struct {
            QRect terminal;
            QPoint at;
        } cases[]{
            {{100, 50, 231, 600}, {339, 50}},    // room on the right
            {{1400, 50, 231, 600}, {492, 50}},   // only on the left
            {{850, 500, 231, 600}, {0, 380}}, // neither: the wider side, kept on the screen
            {{-50, 0, 231, 600}, {189, 0}},
        };
        for (const auto& c : cases) QCOMPARE(place_beside(c.terminal, sheet, screen), c.at);
    }

    void okIsNeverRefusedForAFinding() {
        SheetOnPage f;
        f.open(kPageForm, min_above_max);
        f.sheet->show();
        QVERIFY(f.sheet->problems()->findings().errors() > 0);
        f.ok();
        QCOMPARE(f.sheet->result(), int(QDialog::Accepted));
        QCOMPARE(f.definition.forms[1].lines[2].minimum, 10);
    }

    void findingsOfOtherPagesLeadToTheirControls() {
        SheetOnPage f;
        f.open(kPageStartup, [](CParameters& d) {
            min_above_max(d);
            // Data 2, field 1: a fixed record whose stored length is wrong.
            d.dataFiles[1].fieldCount = 1;
            d.dataFiles[1].fields[0] = {1, 0, 1, 8, 0};
            d.dataFiles[1].fixedSize = 1;
            d.dataFiles[1].recordLength = 99;
            d.forms[0].saveOnNext = 1; // Form 1 saves into Data 2
            d.forms[0].saveDataFile = 1;
        });
        f.sheet->show();
        QListWidget* list = f.sheet->problems()->list();
        const int row = row_of(list, QStringLiteral("Data 2"));
        QVERIFY2(row >= 0, qPrintable(f.sheet->problems()->summary()->text()));
        click_row(list, row);
        auto* data = static_cast<CPropData*>(f.sheet->pageById(kPageData));
        QCOMPARE(f.sheet->activePage(), 9);
        QCOMPARE(data->shownFile(), 1);
        QVERIFY(f.sheet->focusWidget() && data->isAncestorOf(f.sheet->focusWidget()));
    }

    void aSheetWithFindingsLooksRight() {
        // The picture a user sees: pages above, the problems below, the
        // count before OK.
        SheetOnPage f;
        f.open(kPageForm, [](CParameters& d) {
            min_above_max(d);
            d.forms[1].lines[9].dataType = kLineText; // hidden by the Large font
        });
        f.sheet->resize(1100, 820);
        f.sheet->show();
        const QString out = qEnvironmentVariable("FORMWICK_SHOT_DIR");
        if (!out.isEmpty()) QVERIFY(f.sheet->grab().save(out + QStringLiteral("/sheet_problems.png")));
        QVERIFY(f.sheet->problems()->isVisible());
        QVERIFY(f.sheet->problems()->summary()->isVisible());
    }
};

QTEST_MAIN(ProblemsTest)
#include "problems_test.moc"
