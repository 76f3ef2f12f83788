// The Menu page through its controls.
#include "editors/editor_pages.h"
#include "editors/editor_sheet.h"
#include "editors/prop_menu.h"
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

// Menu 0 is given a header that is on, stored and bound to variable 4 before open(), so the page
// loads those values; the first test sees them on the variable button as "Var 4".
struct MenuFixture : SheetOnPage {
    MenuFixture() {
        definition.menus[0].useHeader = 1;
        definition.menus[0].storeHeader = 1;
        definition.menus[0].headerVariable = 4;
        open(kPageMenu);
    }
};

} // namespace

class MenuPageTest : public QObject {
    Q_OBJECT

private slots:
    void theHeaderBoxGovernsItsControlsButKeepsTheirValues() {
        MenuFixture f;
        QCOMPARE(f.at<QPushButton>(kMenuHeaderVariable)->text(), QStringLiteral("Var 4"));
        QVERIFY(f.at(kMenuHeader)->isEnabled() && f.at(kMenuHeaderVariable)->isEnabled());
        // Unticking Use header disables the header text, the store box and the variable button,
        // but the store box stays ticked, and after OK storeHeader is still 1 while useHeader is
        // 0.
        f.at<QCheckBox>(kMenuUseHeader)->click();
        for (int id : {kMenuHeader, kMenuStoreHeader, kMenuHeaderVariable}) QVERIFY(!f.at(id)->isEnabled());
        QVERIFY(f.at<QCheckBox>(kMenuStoreHeader)->isChecked());
        // The fixture leaves both store boxes off, so each variable button starts disabled and is
        // enabled by ticking its box.
        for (auto [box, button] : {std::pair{kMenuStoreItemName, kMenuItemNameVariable},
                                   {kMenuStoreItemNumber, kMenuItemNumberVariable}}) {
            QVERIFY(!f.at(button)->isEnabled());
            f.at<QCheckBox>(box)->click();
            QVERIFY(f.at(button)->isEnabled());
        }
        // The data file chooser is enabled only while Save on next is ticked.
        QVERIFY(!f.at(kMenuDataFile)->isEnabled());
        f.at<QCheckBox>(kMenuSaveOnNext)->click();
        QVERIFY(f.at(kMenuDataFile)->isEnabled());
        f.ok();
        QCOMPARE(f.definition.menus[0].useHeader, std::uint8_t(0));
        QCOMPARE(f.definition.menus[0].storeHeader, std::uint8_t(1));
        QCOMPARE(f.definition.menus[0].storeItemNumber, std::uint8_t(1));
    }

    void storeVariablesOfferOnlyTheTwentyVariables() {
        MenuFixture f;
        f.at<QCheckBox>(kMenuStoreItemName)->click();
        // The variable picker is modal, so the first callable clicks the button that opens it and
        // the second inspects the open dialog; the five listed buttons must be disabled and the
        // chosen one enabled.
        with_modal([&] { f.at<QPushButton>(kMenuItemNameVariable)->click(); },
                   [](QWidget* d) {
                       for (const char* id : {"1064", "1087", "1144", "1282", "1288"})
                           QVERIFY2(!d->findChild<QRadioButton*>(id)->isEnabled(), id);
                       QVERIFY(d->findChild<QRadioButton*>("1084")->isEnabled());
                       d->findChild<QRadioButton*>("1084")->click(); // Variable 20
                       d->findChild<QPushButton*>("IDOK")->click();
                   });
        QCOMPARE(f.at<QPushButton>(kMenuItemNameVariable)->text(), QStringLiteral("Var 20"));
        f.ok();
        QCOMPARE(f.definition.menus[0].itemNameVariable, std::uint8_t(20));
    }

    void switchingMenusKeepsTheEdits() {
        MenuFixture f;
        choose(f.at(kMenuName), 1);
        type_into(f.at(kMenuHeader), QStringLiteral("ignored while off"));
        type_into(f.at(menu_item_name_id(0)), QStringLiteral("Receive"));
        choose(f.at(menu_item_next_id(0)), 3);
        // Menu 4's first item shows an empty name, so the page reloads its controls for each menu;
        // going back to menu 1 shows the edits kept in the working copy.
        choose(f.at(kMenuName), 4);
        QCOMPARE(f.at<QLineEdit>(menu_item_name_id(0))->text(), QString());
        choose(f.at(kMenuName), 1);
        QCOMPARE(f.at<QLineEdit>(menu_item_name_id(0))->text(), QStringLiteral("Receive"));
        QCOMPARE(f.at<QComboBox>(menu_item_next_id(0))->currentIndex(), 3);
    }

    void okWritesTheEditedMenusBack() {
        MenuFixture f;
        choose(f.at(kMenuName), 2);
        choose(f.at(kMenuClr), 9);
        f.at<QCheckBox>(kMenuUseHeader)->click();
        type_into(f.at(kMenuHeader), QStringLiteral("Caf\u00E9 \u2615"));
        type_into(f.at(menu_item_name_id(9)), QStringLiteral("Last"));
        choose(f.at(menu_item_next_id(9)), 16);
        f.at<QCheckBox>(kMenuSaveOnNext)->click();
        choose(f.at(kMenuDataFile), 1);
        f.ok();
        // The expected definition starts from defaults, takes menu 0 as the fixture set it, and
        // gets only the edits made on menu 2; comparing the JSON forms checks that nothing else
        // changed.
        CParameters expected;
        expected.menus[0] = f.definition.menus[0];
        CParamMenu& m = expected.menus[2];
        m.clrTarget = 9;
        m.useHeader = 1;
        m.setHeaderText(u"Caf\u00E9 \u2615");
        m.setItemName(9, u"Last");
        m.items[9].next = 16;
        m.saveOnNext = 1;
        m.saveDataFile = 1;
        QVERIFY(json_of(f.definition) == json_of(expected));
        // The header is stored as UTF-8: é becomes C3 A9 and ☕ becomes E2 98 95.
        QCOMPARE(std::string(text_bytes(f.definition.menus[2].header)), std::string("Caf\xC3\xA9 \xE2\x98\x95"));
    }

    void customFontComesAndGoesWithTheStartupFlag() {
        MenuFixture f;
        auto* fonts = f.at<QComboBox>(kMenuFont);
        // Only two fonts are offered while no custom font is loaded; the flag is changed while
        // another page is shown, and showing the Menu page again rebuilds the list.
        QCOMPARE(fonts->count(), 2);
        f.sheet->showPage(kPageForm);
        f.sheet->context().customFontLoaded = true;
        f.sheet->showPage(kPageMenu);
        QCOMPARE(fonts->itemText(2), QStringLiteral("Custom"));
        choose(fonts, 2);
        // The custom font goes: the stored "Custom" stays, shown with the
        // hint that the terminal uses Large meanwhile.
        f.sheet->showPage(kPageForm);
        f.sheet->context().customFontLoaded = false;
        f.sheet->showPage(kPageMenu);
        // With the flag off again, the list keeps a third entry because the menu still stores
        // Custom (index 2), and the hint label is shown.
        QCOMPARE(fonts->count(), 3);
        QCOMPARE(fonts->currentText(), QStringLiteral("Custom"));
        QVERIFY(control<QLabel>(f.page, "customFontHint")->isVisibleTo(f.page));
        f.ok();
        QCOMPARE(f.definition.menus[0].font, std::uint8_t(2));
    }

    void aStoredCustomFontIsKeptOnMenusTheUserLooksAt() {
        MenuFixture f;
        // The first sheet is closed so that a new one opens with menu 2's font already set to
        // Custom, without the startup flag ever being set.
        f.sheet->reject();
        f.definition.menus[2].font = 2;
        f.open(kPageMenu);
        choose(f.at<QComboBox>(kMenuName), 2);
        QCOMPARE(f.at<QComboBox>(kMenuFont)->currentText(), QStringLiteral("Custom"));
        f.ok();
        QCOMPARE(f.definition.menus[2].font, std::uint8_t(2));
    }

    void cancelLeavesTheDefinitionAsItWas() {
        MenuFixture f;
        const std::string before = json_of(f.definition);
        f.at<QCheckBox>(kMenuUseHeader)->click();
        type_into(f.at(menu_item_name_id(0)), QStringLiteral("Changed"));
        // Cancel is clicked from another page, so edits made on the Menu page must not reach the
        // definition, which is compared against its JSON snapshot.
        f.sheet->showPage(kPageForm);
        control<QPushButton>(f.sheet.get(), "IDCANCEL")->click();
        QVERIFY(json_of(f.definition) == before);
    }
};

QTEST_MAIN(MenuPageTest)
#include "menu_page_test.moc"
