// The editor sheet: its pages and their order, what OK and Cancel write.
#include "editors/editor_pages.h"
#include "editors/editor_sheet.h"
#include "tests/editors/editor_test_support.h"
#include "widgets/dialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace formwick;
using formwick::test::json_of;

class FrameTest : public QObject {
    Q_OBJECT

    static QStringList treeOrder(QTreeWidget* tree) {
        // The item iterator walks the tree depth first, and child items get two leading spaces, so
        // the expected list shows nesting as well as order.
        QStringList order;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            order << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        return order;
    }

private slots:
    void theElevenPagesInSheetOrder() {
        CParameters definition;
        CScriptedDialogs dialogs;
        CEditorSheet sheet(definition, dialogs);
        QCOMPARE(sheet.windowTitle(), QStringLiteral("Formwick Application Generator for R58 / KTM3300"));
        // Four of the eleven pages are the barcode pages nested under Barcode in the tree.
        QCOMPARE(sheet.pageCount(), 11);
        QCOMPARE(treeOrder(sheet.tree()),
                 QStringList({"Startup", "Barcode", "  EAN / UPC and Code 39",
                              "  2Of5, MSI Plessey, Telepen and UK Plessey",
                              "  Codabar, Code 128 and IATA",
                              "  Code 11, Korean post, GS1 DataBar and PDF417", "Lookup", "Form",
                              "Menu", "Data", "Language"}));
        // Each page's object name is a number; the list follows propPage order and is checked
        // index by index.
        const int ids[] = {144, 147, 149, 153, 154, 155, 160, 162, 156, 166, 168};
        for (int i = 0; i < 11; ++i) QCOMPARE(sheet.propPage(i)->objectName(), QString::number(ids[i]));
        // Only the first page is shown when the sheet opens; the others wait until they are made
        // active.
        QCOMPARE(sheet.activePage(), 0);
        QVERIFY(sheet.wasShown(0));
        QVERIFY(!sheet.wasShown(1));
    }

    void theFontValuesStartFromTheDefinition() {
        CParameters definition;
        CScriptedDialogs dialogs;
        {
            // The inner block destroys the first sheet before the definition is given a custom
            // font.
            CEditorSheet sheet(definition, dialogs);
            QVERIFY(!sheet.context().customFontLoaded);
        }
        std::vector<std::uint8_t> body(200, 0);
        body[0] = 12; // glyph height
        body[1] = 8;  // glyph width
        // setCustomFont accepts the 200-byte body whose first two bytes give glyph height and
        // width.
        QVERIFY(definition.startup.setCustomFont(body));
        CEditorSheet sheet(definition, dialogs);
        QVERIFY(sheet.context().customFontLoaded);
        // Font index 2 is the custom one, and its 12-row glyphs give 10 form rows.
        QCOMPARE(sheet.context().formRows(2), 10); // 128 / 12
    }

    void okAndCancelWithoutEditsLeaveTheDefinitionAsItWas() {
        // The check runs once with OK and once with Cancel, each time on a new definition.
        for (bool ok : {true, false}) {
            CParameters definition;
            definition.forms[1].lines[0].setPromptText(u"Qty");
            definition.menus[0].setHeaderText(u"Stock");
            // The Language page marks the translations used whenever it is
            // committed, so they start marked here.
            definition.language.used = 1;
            const std::string before = json_of(definition);
            CScriptedDialogs dialogs;
            CEditorSheet sheet(definition, dialogs);
            // Activating every page makes each one show, so each page commits on OK; a page that
            // altered its data on commit would fail the comparison.
            for (int i = 0; i < sheet.pageCount(); ++i) sheet.setActivePage(i);
            sheet.show();
            // The mouse click needs the sheet shown; the button is found by its object name.
            QTest::mouseClick(sheet.findChild<QPushButton*>(ok ? "IDOK" : "IDCANCEL"), Qt::LeftButton);
            QCOMPARE(sheet.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
            QVERIFY(json_of(definition) == before);
            // No message box may appear on the way.
            QVERIFY(dialogs.shown.empty());
        }
    }
};

QTEST_MAIN(FrameTest)
#include "frame_test.moc"
