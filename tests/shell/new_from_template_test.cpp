// "New from Template...": the templates with their pictures; the one chosen
// opens unsaved with its lookup file offered for the RAM disk; Cancel
// leaves the definition as it was.
#include "shell/template_chooser.h"
#include "tests/shell/shell_fixture.h"

#include <QListWidget>
#include <QTest>

namespace formwick::test {

class NewFromTemplateTest : public QObject {
    Q_OBJECT
    ShellFixture f;

    // Opens the shell menu and triggers its "new-template" action, then looks the chooser up among
    // the window's children. It returns null when the menu, the action or the chooser is missing,
    // so callers QVERIFY the result. Because the lookup runs right after trigger, the chooser must
    // already be a child of the window when trigger returns.
    TemplateChooser* open_chooser() {
        QMenu* menu = f.open_menu();
        if (!menu) return nullptr;
        QAction* command = action(menu, "new-template");
        if (!command) return nullptr;
        command->trigger();
        return f.window->findChild<TemplateChooser*>();
    }

private slots:
    // Each test starts from a reset fixture and closes its window afterwards, so scripted dialog
    // answers and shown dialogs do not carry over from one test to the next.
    void init() { f.reset(); }
    void cleanup() { f.close(); }

    void the_chosen_template_opens_unsaved_with_its_lookup_offered() {
        QVERIFY(f.open_window());
        TemplateChooser* chooser = open_chooser();
        QVERIFY(chooser);
        auto* list = chooser->findChild<QListWidget*>(QStringLiteral("templates"));
        QVERIFY(list);
        QCOMPARE(list->count(), 5);
        // Every template needs a picture; the item's text is the failure message, so a failure
        // names the template that has none.
        for (int i = 0; i < list->count(); ++i) QVERIFY2(!list->item(i)->icon().isNull(), qPrintable(list->item(i)->text()));
        QCOMPARE(list->item(1)->text(),
                 QStringLiteral("goods-receiving\nCheck a delivery against the order list: article, quantity and the date"));
        // The answer is queued before the choice is made. The lookup-file question is then
        // answered Yes, which is why Orders.txt must afterwards exist on the RAM disk.
        f.dialogs->answers = {DialogAnswer::Yes};
        list->setCurrentRow(1);
        chooser->accept();
        QCOMPARE(QString::fromStdU16String(f.definition->menus[0].headerText()), QStringLiteral("Goods receiving"));
        // An empty file path together with a dirty document is what "opens unsaved" means here.
        QVERIFY(f.window->document().file().path.isEmpty());
        QVERIFY(f.window->document().dirty());
        QCOMPARE(f.shown("question"),
                 QStringList{"The application looks values up in files that are not on the terminal yet:\n"
                             "    Orders.txt\nThey lie beside goods-receiving. Copy them onto the terminal?"});
        QVERIFY(QFileInfo::exists(f.ramdisk("Orders.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Goods receiving"), 20000);
        // Until it is saved it carries the template's name: in the caption,
        // the save question and the name Save As suggests.
        QCOMPARE(f.window->caption().title, QStringLiteral("goods-receiving*"));
        QVERIFY(f.window->save_question().endsWith(QStringLiteral("The new application \"goods-receiving\" is not saved yet.")));
        // The scripted dialogs supply no file name, so Save As ends cancelled; the last shown
        // dialog still records the path it suggested.
        f.window->cmd_save_as(); // cancelled
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("save"));
        QCOMPARE(QFileInfo(f.dialogs->shown.back().text).fileName(), QStringLiteral("goods-receiving.fwk.json"));
    }

    void cancel_keeps_the_definition() {
        QVERIFY(f.open_window());
        // A prompt is set first so that the check after reject can show that the chooser did not
        // replace the definition.
        set_prompt(*f.definition, "Mine");
        TemplateChooser* chooser = open_chooser();
        QVERIFY(chooser);
        chooser->reject();
        QCOMPARE(prompt(*f.definition), QStringLiteral("Mine"));
        QVERIFY(f.shown("question").isEmpty());
    }
};

} // namespace formwick::test

QTEST_MAIN(formwick::test::NewFromTemplateTest)
#include "new_from_template_test.moc"
