// The Language page through its controls: the runtime's texts in the
// grids, the commit rule, the font lists, and PO save and load.
#include "editors/editor_pages.h"
#include "editors/editor_sheet.h"
#include "editors/prop_language.h"
#include "runtime/run/run_context.h"
#include "runtime/ui/texts.h"
#include "tests/editors/editor_test_support.h"
#include "widgets/dialogs.h"
#include "widgets/edit_grid.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace formwick;
using namespace formwick::test;

namespace {

// The temporary directory lives as long as the fixture, so files written into it stay readable for
// the whole test.
struct LanguageFixture : SheetOnPage {
    QTemporaryDir dir;

    explicit LanguageFixture(const Prepare& prepare = {}) { open(kPageLanguage, prepare); }
    CEditGrid* grid(int id) { return control<CEditGrid>(page, id); }
    // Edits a translated cell as the user does, through the cell's item.
    void edit(int id, int row, const QString& text) { grid(id)->item(row, 1)->setText(text); }
    // Writes the bytes into the fixture's directory and returns the path; if the file cannot be
    // opened nothing is written, and the path is returned anyway.
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        return path;
    }
};

} // namespace

class LanguagePageTest : public QObject {
    Q_OBJECT

private slots:
    // Column 0 of each grid shows the runtime's own text, one id per row counting up from the
    // table's first id, and the edit column starts empty on a new definition.
    void theGridsShowTheRuntimesOwnTexts() {
        LanguageFixture f;
        const CurrentRun run; // the runtime's texts are read through a run
        const struct {
            int id, rows, firstId;
            const char* header;
        } table[] = {{kLanguageMenus, 12, TEXT_INPUT, "Translated menus"},
                     {kLanguageStrings, 7, TEXT_ERROR, "Translated strings"},
                     {kLanguageMessages, 33, MSG_DATA_FILE_OPEN, "Translated messages"}};
        for (const auto& g : table) {
            CEditGrid* grid = f.grid(g.id);
            QCOMPARE(grid->rowCount(), g.rows);
            QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString::fromUtf8(g.header));
            for (int row = 0; row < g.rows; ++row) {
                QCOMPARE(grid->item(row, 0)->text(), QString::fromUtf8(rt_text(g.firstId + row)));
                QVERIFY(grid->editText(row).isEmpty());
            }
        }
        // Row 32 is the last of the 33 message rows, and its text is pinned literally.
        QCOMPARE(f.grid(kLanguageMessages)->item(32, 0)->text(), QStringLiteral("Database has wrong format."));
    }

    // A cell edit is cut to whole characters within its byte limit: 50 é are 100 bytes, and 42 of
    // them, 84 bytes, remain.
    void cellsRefuseTextBeyondTheirBytes() {
        LanguageFixture f;
        CEditGrid* menus = f.grid(kLanguageMenus);
        f.sheet->show();
        menus->setCurrentCell(0, 1);
        menus->editItem(menus->item(0, 1));
        // The line edit exists only while the cell is being edited, after editItem on the shown
        // sheet.
        auto* editor = menus->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        editor->insert(QString(50, QChar(0x00E9))); // 100 bytes as UTF-8
        QCOMPARE(editor->text(), QString(42, QChar(0x00E9)));
    }

    // Text stored while the translations are not used stays hidden and is overwritten on OK by the
    // empty cell; menu entry 15 lies beyond the 12 rows and is left alone.
    void okStoresEveryCellAndMarksTheTextsUsed() {
        LanguageFixture f([](CParameters& d) {
            d.language.menuTexts[0] = Text<85>{'o', 'l', 'd'};          // hidden while not used
            d.language.menuTexts[15] = Text<85>{'k', 'e', 'p', 't'}; // not offered: kept
        });
        QVERIFY(f.grid(kLanguageMenus)->editText(0).isEmpty());
        // The hundred m are stored as 84.
        f.edit(kLanguageMenus, 11, QString(100, QChar('m')));
        // Café is stored as UTF-8, é becoming C3 A9.
        f.edit(kLanguageMessages, 32, QStringLiteral("Caf\u00E9"));
        f.ok();
        const CParamLanguage& l = f.definition.language;
        // OK marks the translations as used.
        QCOMPARE(int(l.used), 1);
        QCOMPARE(std::string(text_bytes(l.menuTexts[0])), std::string());
        QCOMPARE(std::string(text_bytes(l.menuTexts[11])), std::string(84, 'm'));
        QCOMPARE(std::string(text_bytes(l.messageTexts[32])), std::string("Caf\xC3\xA9"));
        QCOMPARE(std::string(text_bytes(l.menuTexts[15])), std::string("kept"));
    }

    void usedTranslationsAreShown() {
        // A text set with setStringText shows in the edit column of row 3, umlaut included.
        LanguageFixture f([](CParameters& d) { d.language.setStringText(3, u"Taste dr\u00FCcken"); });
        QCOMPARE(f.grid(kLanguageStrings)->editText(3), QStringLiteral("Taste dr\u00FCcken"));
    }

    // Without a loaded custom font a stored 2 is shown as Large in a two-entry list, yet OK writes
    // the 2 back.
    void aStoredCustomFontShowsAsLargeWithoutAFont() {
        LanguageFixture f([](CParameters& d) {
            d.language.messageFont = 2;
            d.language.menuFont = 1;
        });
        auto* messages = f.at<QComboBox>(kLanguageMessageFont);
        QCOMPARE(messages->currentText(), QStringLiteral("Large"));
        QCOMPARE(messages->count(), 2);
        QCOMPARE(f.at<QComboBox>(kLanguageMenuFont)->currentText(), QStringLiteral("Medium"));
        f.ok();
        QCOMPARE(f.definition.language.messageFont, 2);
        // With a custom font the entry comes back when the page is shown.
        LanguageFixture g;
        // The context is changed while the Form page is active, and showing the Language page
        // again rebuilds its font lists from it, bringing back the third entry.
        g.sheet->showPage(kPageForm);
        g.sheet->context().customFontLoaded = true;
        g.sheet->showPage(kPageLanguage);
        auto* strings = g.at<QComboBox>(kLanguageStringFont);
        QCOMPARE(strings->count(), 3);
        choose(strings, 2);
        g.ok();
        QCOMPARE(g.definition.language.stringFont, 2);
    }

    // Saving writes the texts to a PO file; loading it in another sheet replaces the cells it
    // covers, so a cell typed before loading empties when the file holds that text untranslated.
    void translationsSaveAndLoadAsAPoFile() {
        LanguageFixture f;
        f.edit(kLanguageMenus, 0, QStringLiteral("Eingabe"));
        // The quotes must survive escaping in the PO file and come back unchanged.
        f.edit(kLanguageMessages, 11, QStringLiteral("Falsches \"Passwort\"!"));
        const QString path = f.dir.path() + "/de.po";
        // The scripted dialogs answer the next file dialog with this path.
        f.dialogs.fileNames.push_back(path);
        f.at<QPushButton>(kLanguageSave)->click();
        QVERIFY(QFile::exists(path));

        LanguageFixture g;
        g.edit(kLanguageStrings, 1, QStringLiteral("not in the file"));
        g.dialogs.fileNames.push_back(path);
        g.at<QPushButton>(kLanguageLoad)->click();
        // Only the open dialog is recorded, so a successful load shows no message box.
        QVERIFY(g.dialogs.shown.size() == 1); // the open dialog only
        QCOMPARE(g.grid(kLanguageMenus)->editText(0), QStringLiteral("Eingabe"));
        QCOMPARE(g.grid(kLanguageMessages)->editText(11), QStringLiteral("Falsches \"Passwort\"!"));
        // The file holds every text: the untranslated ones empty it.
        QVERIFY(g.grid(kLanguageStrings)->editText(1).isEmpty());
        g.ok();
        QCOMPARE(std::string(text_bytes(g.definition.language.menuTexts[0])), std::string("Eingabe"));
    }

    void aDamagedPoFileChangesNothing() {
        LanguageFixture f;
        f.edit(kLanguageMenus, 2, QStringLiteral("Extras"));
        f.dialogs.fileNames.push_back(
            f.write("bad.po", "msgctxt \"menu\"\nmsgid \"Input\"\nmsgstr \"Eingabe\"\n\nmsgid \"Browse\nmsgstr \"x\"\n"));
        f.at<QPushButton>(kLanguageLoad)->click();
        const QStringList errors = f.shown(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("line 5")), qPrintable(errors[0]));
        QVERIFY(f.grid(kLanguageMenus)->editText(0).isEmpty());
        QCOMPARE(f.grid(kLanguageMenus)->editText(2), QStringLiteral("Extras"));
    }

    // An entry that matches no menu text is listed in one information box by context and id while
    // the known entry is loaded; row 2, absent from the file, keeps its typed text.
    void unknownEntriesAreReportedAndTheRestLoaded() {
        LanguageFixture f;
        f.edit(kLanguageMenus, 2, QStringLiteral("Extras"));
        f.dialogs.fileNames.push_back(f.write("partial.po", "msgctxt \"menu\"\nmsgid \"Input\"\nmsgstr \"Eingabe\"\n\n"
                                                            "msgctxt \"menu\"\nmsgid \"Setup\"\nmsgstr \"Einrichten\"\n"));
        f.at<QPushButton>(kLanguageLoad)->click();
        const QStringList notes = f.shown(QStringLiteral("information"));
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].contains(QStringLiteral("menu: Setup")), qPrintable(notes[0]));
        QCOMPARE(f.grid(kLanguageMenus)->editText(0), QStringLiteral("Eingabe"));
        QCOMPARE(f.grid(kLanguageMenus)->editText(2), QStringLiteral("Extras"));
    }
};

QTEST_MAIN(LanguagePageTest)
#include "language_page_test.moc"
