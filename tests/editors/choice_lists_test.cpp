// Every coded list of every page holds the page's own words, in code order:
// the lists come from the one table of names users see, and a page that
// words a choice its own way ("Form1", "10 sec.", "<TAB>", "2 Sec.") still
// shows its wording, while the definition file and the command line use
// the names ("Form 1", "10 seconds").
#include "editors/more_properties_dialog.h"
#include "editors/editor_page_ids.h"
#include "editors/prop_barcode.h"
#include "editors/prop_data.h"
#include "editors/prop_form.h"
#include "editors/prop_lookup.h"
#include "editors/prop_menu.h"
#include "editors/prop_startup.h"
#include "model/choice_names.h"
#include "tests/editors/editor_test_support.h"

#include <QComboBox>

using namespace formwick;
using namespace formwick::test;

namespace {

// Opens each editor page on a fresh sheet and compares the items of its coded lists, in order,
// with the wording that page must show, and does the same for the More properties dialog. entries
// flattens a combo box into its item texts and yields an empty list for a null control, so a wrong
// id fails as a mismatch rather than a crash. Lists shared by several pages, such as targets, data
// files, fonts and delimiters, are held once in the constants below. The last test reads the name
// table directly to show that stored names differ from page wording.
QStringList entries(QComboBox* list) {
    QStringList texts;
    for (int i = 0; list && i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

// Seventeen targets in code order: the main menu, then eight forms and eight menus, spelled with
// spaces, unlike the Startup page's Form1 and Menu1.
const QStringList kTargetEntries{"Main menu", "Form 1", "Form 2", "Form 3", "Form 4", "Form 5", "Form 6", "Form 7", "Form 8",
                           "Menu 1",    "Menu 2", "Menu 3", "Menu 4", "Menu 5", "Menu 6", "Menu 7", "Menu 8"};
const QStringList kDataFileEntries{"Data 1", "Data 2", "Data 3"};
const QStringList kFontEntries{"Large", "Medium"};
// The fourth delimiter is shown as <TAB>, while the name table stores a tab character for it.
const QStringList kDelimiterEntries{",", ";", "|", "<TAB>"};

} // namespace

class ChoiceListsTest : public QObject {
    Q_OBJECT

private slots:
    void pages_list_their_own_words() {
        // Each case names a page, a list's control id and the expected items; grid lists are
        // reached through form_row_id and data_alignment_id with a row and column.
        const struct {
            int page;
            int id;
            QStringList shown;
        } cases[] = {
            {kPageStartup, kStartTarget, {"Form1", "Menu1"}},
            {kPageStartup, kStartSplashFont, kFontEntries},
            {kPageStartup, kStartDateFormat, {"YY/MM/DD", "DD/MM/YY"}},
            {kPageStartup, kStartBrightness, {"Low", "Medium", "High"}},
            {kPageStartup, kStartBacklightTime, {"Off", "10 sec.", "20 sec.", "30 sec.", "40 sec.", "50 sec.", "60 sec."}},
            {kPageStartup, kStartDeleteData, {"No", "Manual Input", "Auto Input", "Communication"}},
            {kPageStartup, kStartProtocol, {"Xaplink", "Ryvo"}},
            {kPageForm, kFormFont, kFontEntries},
            {kPageForm, kFormClr, kTargetEntries},
            {kPageForm, kFormNext, kTargetEntries},
            {kPageForm, kFormDataFile, kDataFileEntries},
            {kPageForm, form_row_id(0, kColType),
             {"Nil", "Text", "Integer", "Real", "Aplha", "AlphaNum", "Boolean", "Lookup", "Counter", "Fixed", "Pause",
              "Extension"}},
            {kPageForm, form_row_id(9, kColInput), {"Reader", "Keypad", "Both"}},
            {kPageForm, form_row_id(0, kColLookup), {"Nil", "Lookup 1", "Lookup 2", "Lookup 3", "Data 1", "Data 2", "Data 3"}},
            {kPageMenu, kMenuFont, kFontEntries},
            {kPageMenu, kMenuClr, kTargetEntries},
            {kPageMenu, kMenuDataFile, kDataFileEntries},
            {kPageData, kDataPageFile, kDataFileEntries},
            {kPageData, kDataPageDelimiter, kDelimiterEntries},
            {kPageData, kDataPageYearDigits, {"4 digits (YYYY)", "2 digits (YY)"}},
            {kPageData, kDataPageDateOrder, {"Year/Month/Day", "Month/Day/Year", "Day/Month/Year"}},
            {kPageData, kDataPageStorage, {"Append new data", "Update record (sorted)"}},
            {kPageData, data_alignment_id(0),
             {"Left al. padded with space", "Right al. filled with space", "Left al. padded with 0",
              "Right al. filled with 0", "Variable size"}},
            {kPageLookup, kLookupPageFile, {"Lookup 1", "Lookup 2", "Lookup 3"}},
            {kPageLookup, kLookupPageFileType, {"Fixed", "CSV"}},
            {kPageLookup, kLookupPageDelimiter, kDelimiterEntries},
            {kPageLookup, kLookupPageBadFormat, {"Show error & Goto main menu", "Show error & delete lookup", "Continue"}},
            {kPageLookup, kLookupPageNoMatch, {"Continue", "Show warning", "Goto", "Warning & Goto"}},
            {kPageLookup, kLookupPageNoMatchTarget, kTargetEntries},
            {kPageLookup, kLookupPageMissing, {"Show error & Goto main menu", "Show error & continue", "Goto main"}},
            {kPageBarcode, kBarcodeReadMode, {"Single", "Multiple", "Trigger"}},
            {kPageBarcode, kBarcodeTimeout, {"2 Sec.", "4 Sec.", "6 Sec.", "8 Sec.", "10 Sec"}},
        };
        // A fresh sheet per case, so one page's state cannot leak into the next; the comparison
        // covers both the count and the order of the items, since the lists must be in code order.
        for (const auto& c : cases) {
            SheetOnPage f;
            f.open(c.page);
            QCOMPARE(entries(f.at<QComboBox>(c.id)), c.shown);
        }
    }

    void the_more_dialog_lists_its_own_words() {
        // The dialog is built on its own with default properties and needs no sheet; its alignment
        // list spells out aligned where the Data page's grid shortens it to al.
        CDlgMore d(1, 1, kLineFixed, CMoreProperties{});
        QCOMPARE(entries(control<QComboBox>(&d, kMoreAlignment)),
                 QStringList({"Left aligned padded with space", "Right aligned filled with space",
                              "Left aligned padded with 0", "Right aligned filled with 0", "Variable size"}));
        QCOMPARE(entries(control<QComboBox>(&d, kMoreInitialKind)), QStringList({"None", "Value/Text", "Variable"}));
        QCOMPARE(entries(control<QComboBox>(&d, kMoreDecimalPlaces)), QStringList({"1", "2"}));
        // The counter file list uses the same data file names as the pages.
        QCOMPARE(entries(control<QComboBox>(&d, kMoreCounterFile)), kDataFileEntries);
    }

    // The words a page shows are not the names a definition file stores.
    void the_file_keeps_the_names() {
        // Code 0 of start_target is named Form 1, and looking up the Startup page's wording Form1
        // yields no code, so page words are not accepted as names.
        QCOMPARE(names::start_target().name(0), std::string_view("Form 1"));
        QCOMPARE(names::start_target().code("Form1"), std::optional<int>());
        // Code 1 is 10 seconds where the page shows 10 sec.; likewise delimiter code 3 is a real
        // tab, and read_timeout code 4 is 10 seconds against the Barcode page's 10 Sec.
        QCOMPARE(names::backlight_time().name(1), std::string_view("10 seconds"));
        QCOMPARE(names::delimiter().name(3), std::string_view("\t"));
        QCOMPARE(names::read_timeout().name(4), std::string_view("10 seconds"));
        // The field and record alignment lists share their first name even though the Data page
        // and the More dialog word it differently.
        QCOMPARE(names::field_alignment().name(0), names::alignment().name(0));
    }
};

QTEST_MAIN(ChoiceListsTest)
#include "choice_lists_test.moc"
