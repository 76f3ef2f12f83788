// The tree property sheet, the grid and the dialog seam, driven through
// their real controls.
#include "widgets/dialogs.h"
#include "widgets/edit_grid.h"
#include "widgets/tree_property_sheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace formwick;

// Each private slot runs as one test, on widgets built fresh inside it.
class WidgetsTest : public QObject {
    Q_OBJECT

    // A sheet with pages "A", "B", "B::B1" and a bare node "N" holding "N::N1".
    struct Fixture {
        // shown and left record, in order, the page indices onShow and onLeave receive; allowLeave
        // is what onLeave answers, so a test can make the current page refuse to go.
        CTreePropertySheet sheet;
        std::vector<int> shown, left;
        bool allowLeave = true;
        int accepted = 0;
        Fixture() {
            // Pages are numbered in the order added: A 0, B 1, B::B1 2, N::N1 3; N itself is only
            // a tree node with no page.
            for (const char* path : {"A", "B", "B::B1", "N::N1"}) {
                auto* page = new QLabel(QString::fromUtf8(path));
                page->setObjectName(QString::fromUtf8(path));
                sheet.addPage(QString::fromUtf8(path), page);
            }
            sheet.onShow = [this](int i) { shown.push_back(i); };
            sheet.onLeave = [this](int i) {
                left.push_back(i);
                return allowLeave;
            };
            sheet.onAccept = [this] {
                ++accepted;
                return true;
            };
            // Activating page 0 here calls onShow once, so every test starts with shown equal to
            // {0}.
            sheet.setActivePage(0);
        }
        QTreeWidgetItem* node(const QString& text) {
            // MatchRecursive finds nested items too; value(0) gives null when nothing matches.
            return sheet.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        }
        QString caption() { return sheet.findChild<QLabel*>(QStringLiteral("sheetCaption"))->text(); }
    };

private slots:
    void pagesFormATreeByCaptionPath() {
        Fixture f;
        QTreeWidget* tree = f.sheet.tree();
        // Three top-level nodes, A, B and N, with B1 under B.
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("B"));
        QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("B1"));
        // A page's caption is the last part of its path.
        QCOMPARE(f.sheet.pageCaption(2), QStringLiteral("B1"));
        QCOMPARE(f.sheet.activePage(), 0);
        QCOMPARE(f.shown, std::vector<int>{0});
        QCOMPARE(f.caption(), QStringLiteral("A"));
        QCOMPARE(tree->width(), 200);
    }

    void aNodeWithoutPageAsksForAChild() {
        Fixture f;
        // Selecting the page-less node leaves page 0, so onLeave runs for it, and no page is
        // active afterwards.
        f.sheet.tree()->setCurrentItem(f.node(QStringLiteral("N")));
        QCOMPARE(f.sheet.activePage(), -1);
        QCOMPARE(f.sheet.findChild<QLabel*>(QStringLiteral("sheetEmptyNode"))->text(),
                 QStringLiteral("Please select a child item of 'N'."));
        QCOMPARE(f.left, std::vector<int>{0});
    }

    void aRefusingPageStaysShownAndBlocksOk() {
        Fixture f;
        f.allowLeave = false;
        // setActivePage returns false when onLeave refuses, and the tree selection stays on A.
        QVERIFY(!f.sheet.setActivePage(1));
        QCOMPARE(f.sheet.activePage(), 0);
        QCOMPARE(f.sheet.tree()->currentItem()->text(0), QStringLiteral("A"));
        f.sheet.show();
        // OK asks the current page to leave first, so a refusing page keeps the dialog open and
        // onAccept is not called.
        QTest::mouseClick(f.sheet.findChild<QPushButton*>(QStringLiteral("IDOK")), Qt::LeftButton);
        QCOMPARE(f.accepted, 0);
        QVERIFY(f.sheet.isVisible());
        f.allowLeave = true;
        QTest::mouseClick(f.sheet.findChild<QPushButton*>(QStringLiteral("IDOK")), Qt::LeftButton);
        QCOMPARE(f.accepted, 1);
        // Once leaving is allowed, OK calls onAccept and the dialog closes as Accepted.
        QCOMPARE(f.sheet.result(), int(QDialog::Accepted));
    }

    void cancelAndEscapeRejectWithoutAccepting() {
        Fixture f;
        f.sheet.show();
        // Escape rejects the dialog just as Cancel does.
        QTest::keyClick(&f.sheet, Qt::Key_Escape);
        QCOMPARE(f.sheet.result(), int(QDialog::Rejected));
        QCOMPARE(f.accepted, 0);
    }

    void keyboardStepsThroughThePages() {
        Fixture f;
        f.sheet.show();
        // Key events reach the tree only once the window is exposed and the tree has focus.
        QVERIFY(QTest::qWaitForWindowExposed(&f.sheet));
        f.sheet.tree()->setFocus();
        // Down in the tree moves from A to B; Ctrl+Tab and Ctrl+PageUp, sent to the sheet, step
        // one page forward and back.
        QTest::keyClick(f.sheet.tree(), Qt::Key_Down);
        QCOMPARE(f.sheet.activePage(), 1);
        QTest::keyClick(&f.sheet, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.sheet.activePage(), 2);
        QTest::keyClick(&f.sheet, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(f.sheet.activePage(), 1);
        // The caption follows the active page.
        QCOMPARE(f.caption(), QStringLiteral("B"));
    }

    void gridEditsOnlyTheSecondColumn() {
        CEditGrid grid(QStringLiteral("Original"), QStringLiteral("Translation"));
        // The first column holds the original text and is read-only; only the second can be
        // edited.
        grid.setRowCountTo(2);
        grid.setRow(0, QStringLiteral("Input"), QString());
        grid.setRow(1, QStringLiteral("Utilities"), QStringLiteral("Extras"));
        // The limit reaches the editor, so typing "Eingabe" keeps only five characters, "Einga".
        grid.setMaxLength(5);
        QSignalSpy edited(&grid, &CEditGrid::cellEdited);
        QVERIFY(!(grid.item(0, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid.item(0, 1)->flags() & Qt::ItemIsEditable);
        // Filling cells through setRow emits no cellEdited; only an edit does.
        QVERIFY(edited.isEmpty()); // filling is not an edit
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentCell(0, 1);
        grid.editItem(grid.item(0, 1));
        // The QLineEdit exists only while a cell is being edited.
        auto* editor = grid.findChild<QLineEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->maxLength(), 5);
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("Eingabe"));
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_COMPARE polls until the queued commit has arrived.
        QTRY_COMPARE(grid.editText(0), QStringLiteral("Einga")); // the editor commits queued
        QCOMPARE(edited.count(), 1);
        // The signal's first argument is the edited row.
        QCOMPARE(edited[0][0].toInt(), 0);
    }

    void fileFiltersBecomeQtFiltersMatchingEitherCase() {
        // Each pair between '|' is a label and its patterns; an extension gains its other-case
        // form, and "*.*" becomes "*".
        QCOMPARE(qt_file_filter(QStringLiteral("Application (*.HIX)|*.HIX|All files (*.*)|*.*||")),
                 QStringLiteral("Application (*.HIX *.hix);;All files (*)"));
        // A mixed-case extension such as "Dib" keeps its own form and gains both the lower-case
        // and upper-case ones.
        QCOMPARE(qt_file_filter(QStringLiteral("Pictures|*.bmp;*.Dib||")),
                 QStringLiteral("Pictures (*.bmp *.BMP *.Dib *.dib *.DIB)"));
        // "*.json" takes in "*.fwk.json" (in either case), so that one goes.
        QCOMPARE(qt_file_filter(QStringLiteral("Definitions|*.fwk.json;*.HIX;*.json||")),
                 QStringLiteral("Definitions (*.HIX *.hix *.json *.JSON)"));
    }

    void scriptedDialogsRecordAndAnswer() {
        CScriptedDialogs d;
        // With one scripted answer, the first question gets No and the next Cancel; file names are
        // used in order, and once they run out the result is empty.
        d.answers = {DialogAnswer::No};
        d.fileNames = {QStringLiteral("/tmp/a.HIX")};
        d.error(nullptr, QStringLiteral("bad"));
        QCOMPARE(d.question(nullptr, QStringLiteral("Formwick"), QStringLiteral("Save?")), DialogAnswer::No);
        QCOMPARE(d.question(nullptr, QStringLiteral("Formwick"), QStringLiteral("Again?")), DialogAnswer::Cancel);
        QCOMPARE(d.openFileName(nullptr, QStringLiteral("Open"), QString()), QStringLiteral("/tmp/a.HIX"));
        QCOMPARE(d.saveFileName(nullptr, QStringLiteral("Save"), QString(), QString()), QString());
        QCOMPARE(d.texts().first(), QStringLiteral("bad"));
        QCOMPARE(d.shown[0].title, QStringLiteral("Error"));
        // Every call is recorded in shown, the file dialogs too, five in all.
        QCOMPARE(d.shown.size(), std::size_t(5));
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc file included after it
// supplies the Q_OBJECT code.
QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
