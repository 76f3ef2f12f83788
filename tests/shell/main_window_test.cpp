// The main window's commands through their real menu entries and keys,
// with scripted dialogs: the menu and its shortcuts, the model, the save
// question, Load, New, Save, Save As, Build, the current file in the title,
// Open Recent, Edit, About and Help, and a failed run shown in the window.
#include "appfile/definition_file.h"
#include "appfile/definition_json.h"
#include "model/file_names.h"
#include "editors/editor_pages.h"
#include "editors/editor_sheet.h"
#include "editors/prop_form.h"
#include "shell/help_window.h"
#include "shell/terminal_files_window.h"
#include "shell_fixture.h"
#include "tests/editors/editor_test_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <QWindow>
#include <QtTest>

#include <map>

#include <sys/stat.h>

using namespace formwick;
using namespace formwick::test;

namespace {

// The rows of a tooltip's table, key -> meaning; empty when the tooltip is
// not one table of two columns.
std::map<QString, QString> tooltip_rows(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    std::map<QString, QString> rows;
    QTextTable* table = nullptr;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(frame)) {
            if (table) return {};
            table = t;
        }
    if (!table || table->columns() != 2) return {};
    for (int r = 0; r < table->rows(); ++r) {
        const auto text = [&](int c) {
            QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
            cell.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return cell.selectedText().replace(QChar(0xA0), u' ').trimmed();
        };
        if (table->cellAt(r, 0).columnSpan() == 1) rows[text(0)] = text(1);
    }
    return rows;
}

// The files of `folder` the first filter of a file dialog shows, matched
// as the desktop's file dialog matches them (case counts).
QStringList listed_by_first_filter(const QString& pipes, const QString& folder) {
    const QString first = qt_file_filter(pipes).section(QStringLiteral(";;"), 0, 0);
    const QString patterns = first.section(u'(', 1).chopped(1);
    return QDir(folder).entryList(patterns.split(u' '), QDir::Files | QDir::CaseSensitive, QDir::Name);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    ShellFixture f;

    // A definition file named `name` in the folder whose prompt is `text`.
    void write_definition_file(const char* name, const char* text, DefinitionFormat format = DefinitionFormat::Json) {
        CParameters p;
        set_prompt(p, text);
        CollectingSink sink;
        QVERIFY(write_definition(f.path(name).toStdString(), p, format, sink));
    }

private slots:
    void init() { f.reset(); }
    void cleanup() { f.close(); }

    void menu_holds_the_commands_in_order_with_their_shortcuts() {
        QVERIFY(f.open_window());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Formwick for R58 and KTM3300"));
        QVERIFY(!f.window->windowIcon().isNull());
        QMenu* menu = f.open_menu();
        QVERIFY(menu);
        QCOMPARE(menu_layout(*menu),
                 QStringList({"Edit", "-", "New Application", "New from Template...", "Load Build Application", "Open Recent >", "Save",
                              "Save As...", "Build Application", "Share as Web Page...", "-", "Terminal Files...", "-", "Record Test",
                              "Check Screen", "Check Files", "Stop Recording", "Run Test...", "-", "Terminal >",
                              "Zoom >", "Communication >", "-", "Help", "About", "-", "Exit"}));
        QCOMPARE(menu_layout(*menu->findChild<QMenu*>("communication")),
                 QStringList({"COM port", "Transmit Build Application", "Receive Data Files...", "Open Collection..."}));
        // Each item of a menu has a mnemonic of its own.
        QList<QMenu*> menus = menu->findChildren<QMenu*>();
        menus.prepend(menu);
        for (const QMenu* m : menus) {
            QSet<QChar> letters;
            for (const QAction* a : m->actions()) {
                if (a->isSeparator() || m->objectName() == QLatin1String("recent")) continue;
                const qsizetype at = a->text().indexOf(u'&');
                QVERIFY2(at >= 0 && at + 1 < a->text().size(), qPrintable(a->text()));
                const QChar letter = a->text()[at + 1].toLower();
                QVERIFY2(!letters.contains(letter), qPrintable(a->text()));
                letters.insert(letter);
            }
        }
        const std::vector<std::pair<const char*, const char*>> keys{
            {"edit", "Ctrl+E"},  {"new", "Ctrl+N"},   {"load", "Ctrl+O"},           {"save", "Ctrl+S"},
            {"save-as", "Ctrl+Shift+S"}, {"build", "Ctrl+B"}, {"terminal-files", "Ctrl+F"}, {"transmit", "Ctrl+T"},
            {"exit", "Ctrl+Q"}};
        for (const auto& [id, key] : keys) {
            QAction* a = action(menu, id);
            QVERIFY2(a, id);
            QCOMPARE(a->shortcut().toString(), QString::fromLatin1(key));
        }
        // The tooltip lists the PC keys and every shortcut of the window (the
        // test commands' too), key and meaning in two columns of one table.
        const std::map<QString, QString> tip = tooltip_rows(f.window->toolTip());
        QCOMPARE(tip.at("Escape"), QStringLiteral("CLEAR"));
        for (const QAction* a : f.window->actions())
            if (!a->shortcut().isEmpty()) {
                const QString key = a->shortcut().toString(QKeySequence::NativeText);
                QVERIFY2(tip.count(key), qPrintable(key));
                QCOMPARE(tip.at(key), without_mnemonic(a->text()));
            }
        for (const char* key : {"Ctrl+R", "Ctrl+K", "Ctrl+Shift+R", "Ctrl+Q"}) QVERIFY2(tip.count(key), key);
        QVERIFY(!menu->findChild<QMenu*>("recent")->isEnabled()); // nothing recent yet
        QAction* ktm = action(menu, "model-KTM3300");
        QVERIFY(ktm->isChecked() && !ktm->isEnabled());
        QAction* r58 = action(menu, "model-R58");
        QVERIFY(!r58->isChecked() && r58->isEnabled());
    }

    void model_switch_writes_terminal_and_zoom_is_remembered() {
        QVERIFY(f.open_window(1));
        action(f.open_menu(), "model-R58")->trigger();
        QCOMPARE(f.window->model(), TerminalModel::R58);
        QVERIFY(f.window->session().running());
        QVERIFY(read_text(f.path("Formwick.CFG")).find("TERMINAL=0\r\n") != std::string::npos);
        QAction* r58 = action(f.open_menu(), "model-R58");
        QVERIFY(r58->isChecked() && !r58->isEnabled());
        action(f.window->context_menu(), "model-KTM3300")->trigger();
        QVERIFY(read_text(f.path("Formwick.CFG")).find("TERMINAL=1\r\n") != std::string::npos);
        QCOMPARE(f.window->model(), TerminalModel::KTM3300);
        action(f.open_menu(), "zoom-200")->trigger();
        QCOMPARE(f.window->zoom(), 200);
        QCOMPARE(f.settings->zoom(), 200);
    }

    void exit_yes_then_cancelled_save_keeps_the_window() {
        QVERIFY(f.open_window());
        f.window->document().set_dirty(true);
        f.dialogs->answers = {DialogAnswer::Yes}; // and no file name: the save dialog is cancelled
        action(f.open_menu(), "exit")->trigger();
        QVERIFY(f.window->isVisible());
        QVERIFY(f.window->document().dirty());
        QCOMPARE(f.dialogs->shown.size(), std::size_t(2));
        QCOMPARE(f.dialogs->shown[0].kind, QStringLiteral("question"));
        QCOMPARE(f.dialogs->shown[0].text,
                 QStringLiteral("Save and Build current program?\n\nThe new application is not saved yet."));
        QCOMPARE(f.dialogs->shown[1].kind, QStringLiteral("save"));
        // Cancel keeps it too; No closes without building.
        f.dialogs->answers = {DialogAnswer::Cancel};
        QVERIFY(!f.window->close());
        f.dialogs->answers = {DialogAnswer::No};
        QVERIFY(f.window->close());
        QVERIFY(!QFileInfo::exists(f.path("out.HIX")));
    }

    void exit_yes_builds_then_closes() {
        QVERIFY(f.open_window());
        set_prompt(*f.definition, "Stock count");
        f.window->document().set_dirty(true);
        f.dialogs->answers = {DialogAnswer::Yes};
        f.dialogs->fileNames = {f.path("out")}; // the default extension is added
        QVERIFY(f.window->close());
        QVERIFY(!f.window->document().dirty());
        CParameters loaded;
        CollectingSink sink;
        QVERIFY(read_definition(f.path("out.HIX").toStdString(), loaded, sink));
        QCOMPARE(prompt(loaded), QStringLiteral("Stock count"));
    }

    // "Yes" saves to the current file without asking for a name.
    void yes_saves_to_the_current_file() {
        write_definition_file("stock.json", "Old");
        QVERIFY(f.open_window());
        f.window->open_file(f.path("stock.json"));
        set_prompt(*f.definition, "Changed");
        f.window->document().set_dirty(true);
        f.dialogs->shown.clear();
        f.dialogs->answers = {DialogAnswer::Yes};
        action(f.open_menu(), "new")->trigger();
        QCOMPARE(f.dialogs->shown.size(), std::size_t(1)); // the question only
        QCOMPARE(f.dialogs->shown[0].text,
                 QStringLiteral("Save and Build current program?\n\nChanges to \"stock.json\" are not saved."));
        QCOMPARE(prompt(read_back(f.path("stock.json"))), QStringLiteral("Changed"));
        QCOMPARE(prompt(*f.definition), prompt(CParameters()));
        QVERIFY(f.window->document().file().path.isEmpty());
    }

    // "No", then Cancel in the Load dialog: the changes stay marked, and
    // Exit still asks.
    void no_then_cancelled_load_keeps_the_changes_marked() {
        QVERIFY(f.open_window());
        f.window->document().set_dirty(true);
        f.dialogs->answers = {DialogAnswer::No};
        action(f.open_menu(), "load")->trigger();
        QVERIFY(f.window->document().dirty());
        f.dialogs->shown.clear();
        f.dialogs->answers = {DialogAnswer::Cancel};
        QVERIFY(!f.window->close());
        QCOMPARE(f.shown("question"),
                 QStringList{QStringLiteral("Save and Build current program?\n\nThe new application is not saved yet.")});
    }

    // With a JSON definition as the current file, Build writes the
    // terminal's file but the JSON is not saved: the changes stay marked,
    // so Exit still asks, and the current file stays the JSON.
    // The page holds the definition, the lookup file on the RAM disk and the
    // model; without the web terminal module the box says what to install
    // and nothing is written.
    void share_as_web_page_writes_one_page_or_nothing() {
        f.definition->lookups[0].used = 1;
        set_file_and_index_name(f.definition->lookups[0].fileName, f.definition->lookups[0].indexName, u"Items.txt");
        set_prompt(*f.definition, "shared draft");
        QVERIFY(f.open_window(1));
        write_text(f.ramdisk("ITEMS.TXT"), "4711;Soap\r\n");
        write_text(f.path("module.js"), "var FormwickTerminal = 1;");
        qputenv("FORMWICK_WEB_MODULE", f.path("module.js").toUtf8());
        f.dialogs->fileNames.push_back(f.path("draft.html"));
        action(f.open_menu(), "share-web")->trigger();
        const std::string page = read_text(f.path("draft.html"));
        QVERIFY(page.find("var FormwickTerminal = 1;") != std::string::npos);
        QVERIFY(page.find("\"name\":\"ITEMS.TXT\"") != std::string::npos);
        QVERIFY(page.find("shared draft") != std::string::npos);
        QVERIFY(page.find(std::string("\"model\":\"") + model_name(f.window->model()) + "\"") != std::string::npos);
        QVERIFY(f.shown("error").isEmpty());

        qputenv("FORMWICK_WEB_MODULE", f.path("missing.js").toUtf8());
        f.dialogs->fileNames.push_back(f.path("other.html"));
        action(f.open_menu(), "share-web")->trigger();
        qunsetenv("FORMWICK_WEB_MODULE");
        QCOMPARE(f.shown("error").size(), 1);
        QVERIFY2(f.shown("error")[0].contains("install Emscripten"), qPrintable(f.shown("error")[0]));
        QVERIFY(!QFile::exists(f.path("other.html")));
    }

    void build_keeps_json_changes_marked() {
        write_definition_file("stock.json", "Old");
        QVERIFY(f.open_window());
        f.window->open_file(f.path("stock.json"));
        set_prompt(*f.definition, "Changed");
        f.window->document().set_dirty(true);
        f.dialogs->fileNames = {f.path("stock")};
        QTest::keyClick(f.window.get(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(prompt(read_back(f.path("stock.HIX"))), QStringLiteral("Changed"));
        QVERIFY(f.window->document().dirty());
        QCOMPARE(f.window->document().file().path, f.path("stock.json"));
        // Without a current file the built file becomes it, and is saved.
        action(f.open_menu(), "new")->trigger(); // the question: Cancel
        f.dialogs->answers = {DialogAnswer::No};
        f.window->cmd_new();
        f.window->document().set_dirty(true);
        f.dialogs->fileNames = {f.path("fresh")};
        f.window->cmd_build();
        QVERIFY(!f.window->document().dirty());
        QCOMPARE(f.window->document().file().path, f.path("fresh.HIX"));
    }

    void failed_build_stays_unsaved() {
        QVERIFY(f.open_window());
        f.window->document().set_dirty(true);
        f.dialogs->fileNames = {f.path("no/such/folder/x.HIX")};
        action(f.open_menu(), "build")->trigger();
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("error"));
        QVERIFY(f.dialogs->shown.back().text.contains("No such file or directory"));
        QVERIFY(f.window->document().dirty());
    }

    void refused_load_keeps_the_running_definition() {
        // A file of another configuration format version.
        CParameters other;
        set_prompt(other, "Other");
        CollectingSink sink;
        QVERIFY(write_definition(f.path("v2.HIX").toStdString(), other, DefinitionFormat::Hix, sink));
        patch_hex_byte(f.path("v2.HIX"), 0x0010, 11, '2'); // "V00.01" -> "V00.02"
        QVERIFY(f.open_window());
        set_prompt(*f.definition, "Mine");
        f.window->document().set_dirty(true);
        f.dialogs->answers = {DialogAnswer::No};
        f.dialogs->fileNames = {f.path("v2.HIX")};
        action(f.open_menu(), "load")->trigger();
        // The refusal names the file above the loader's own words.
        QCOMPARE(f.dialogs->texts().back(),
                 QStringLiteral("\"v2.HIX\" cannot be loaded:\n"
                                "This Formwick application does not support interpreter file version : :V00.02"));
        QCOMPARE(prompt(*f.definition), QStringLiteral("Mine"));
        QVERIFY(!f.window->document().dirty());
        QVERIFY(f.window->session().running());
        QVERIFY(f.window->document().file().path.isEmpty());
        // A file refused without a word of its own is still named.
        f.dialogs->fileNames = {f.path("Formwick.CFG")};
        f.window->cmd_load();
        QCOMPARE(f.dialogs->texts().back(), QStringLiteral("\"Formwick.CFG\" cannot be loaded:\nnot a definition or application file"));
        // The good file (and a JSON definition) loads.
        patch_hex_byte(f.path("v2.HIX"), 0x0010, 11, '1');
        f.dialogs->fileNames = {f.path("v2.HIX")};
        const std::size_t before = f.dialogs->shown.size();
        f.window->cmd_load();
        QCOMPARE(f.dialogs->shown.size(), before + 1); // the open dialog only
        QCOMPARE(prompt(*f.definition), QStringLiteral("Other"));
        QVERIFY(f.window->session().running());
        // So does a JSON definition, from a folder of its own.
        QDir(f.folder->path()).mkdir("work");
        write_definition_file("work/other.json", "From JSON");
        f.dialogs->fileNames = {f.path("work/other.json")};
        f.window->cmd_load();
        QCOMPARE(prompt(*f.definition), QStringLiteral("From JSON"));
        // The next file dialogs start in the current file's folder.
        f.window->cmd_load();
        QCOMPARE(f.dialogs->shown.back().folder, f.path("work"));
        f.window->cmd_build();
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("save"));
        QCOMPARE(f.dialogs->shown.back().text, f.path("work") + "/other.HIX");
    }

    void new_application_resets() {
        write_definition_file("stock.json", "Mine");
        QVERIFY(f.open_window());
        f.window->open_file(f.path("stock.json"));
        f.window->document().set_dirty(true);
        f.dialogs->answers = {DialogAnswer::No};
        action(f.open_menu(), "new")->trigger();
        QCOMPARE(prompt(*f.definition), prompt(CParameters()));
        QVERIFY(!f.window->document().dirty());
        QVERIFY(f.window->session().running());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Formwick for R58 and KTM3300"));
    }

    void title_names_the_current_file_with_the_modified_mark() {
        write_definition_file("stock.json", "Mine");
        QVERIFY(f.open_window());
        f.window->open_file(f.path("stock.json"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("stock.json[*] \u2013 Formwick for R58 and KTM3300"));
        QCOMPARE(f.window->windowFilePath(), f.path("stock.json"));
        QVERIFY(!f.window->isWindowModified());
        f.window->document().set_dirty(true);
        QVERIFY(f.window->isWindowModified());
        QCOMPARE(f.window->document().file().format, DefinitionFormat::Json);
    }

    // Ctrl+S writes the current file in its own format; without one it is
    // Save As, whose filter decides the format.
    void save_writes_the_current_file_in_its_format() {
        write_definition_file("stock.json", "Old");
        write_definition_file("app.HIX", "Old HIX", DefinitionFormat::Hix);
        QVERIFY(f.open_window());
        f.window->open_file(f.path("stock.json"));
        set_prompt(*f.definition, "Saved by key");
        f.window->document().set_dirty(true);
        QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f.window->document().dirty());
        QVERIFY(read_text(f.path("stock.json")) == json_text(*f.definition)); // canonical JSON
        f.window->open_file(f.path("app.HIX"));
        QCOMPARE(prompt(*f.definition), QStringLiteral("Old HIX"));
        set_prompt(*f.definition, "New HIX");
        action(f.open_menu(), "save")->trigger();
        QCOMPARE(read_text(f.path("app.HIX")).front(), ':');
        QCOMPARE(prompt(read_back(f.path("app.HIX"))), QStringLiteral("New HIX"));
        QVERIFY(f.shown("error").isEmpty());
    }

    void save_as_offers_json_by_default_and_hix_by_filter() {
        QVERIFY(f.open_window());
        set_prompt(*f.definition, "Fresh");
        f.window->document().set_dirty(true);
        f.dialogs->fileNames = {f.path("mine")};
        QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier); // no file yet: Save As
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("save"));
        QCOMPARE(f.dialogs->shown.back().text, QDir::homePath() + "/application.fwk.json");
        QVERIFY(f.dialogs->shown.back().filter.startsWith("Formwick definitions (*.HIX *.hix *.json)|"));
        QCOMPARE(read_text(f.path("mine.fwk.json")).front(), '{');
        QCOMPARE(f.window->document().file().path, f.path("mine.fwk.json"));
        QVERIFY(!f.window->document().dirty());
        // The suggested name follows the current file.
        f.dialogs->fileNames = {f.path("copy.HIX")};
        QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.dialogs->shown.back().text, f.path("mine.fwk.json"));
        QCOMPARE(read_text(f.path("copy.HIX")).front(), ':');
        QCOMPARE(f.window->document().file().path, f.path("copy.HIX"));
        QCOMPARE(f.window->document().file().format, DefinitionFormat::Hix);
    }

    // A save that cannot be written leaves the old file and says why. (The
    // tests may run as root, whom permission bits do not stop: a folder
    // that is a file and a read-only file stand for an unwritable place.)
    void failed_saves_keep_the_old_file_and_say_why() {
        write_definition_file("stock.json", "Old");
        write_text(f.path("plain"), "a file, not a folder");
        QVERIFY(f.open_window());
        f.window->open_file(f.path("stock.json"));
        set_prompt(*f.definition, "Changed");
        f.window->document().set_dirty(true);
        f.dialogs->fileNames = {f.path("plain/stock.fwk.json")};
        f.window->cmd_save_as();
        QVERIFY(f.shown("error").back().contains("Not a directory"));
        QVERIFY(f.shown("error").back().contains(f.path("plain/stock.fwk.json")));
        QVERIFY(f.window->document().dirty());
        QCOMPARE(f.window->document().file().path, f.path("stock.json"));
        ::chmod(f.path("stock.json").toLocal8Bit().constData(), 0444);
        f.window->cmd_save();
        QVERIFY(f.shown("error").back().contains("read-only"));
        QCOMPARE(prompt(read_back(f.path("stock.json"))), QStringLiteral("Old"));
        QVERIFY(f.window->document().dirty());
        QCOMPARE(QDir(f.folder->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"Formwick.CFG", "plain", "stock.json"}));
    }

    // The Qt save dialog adds the default extension before its own question
    // about replacing a file, so typing "stock" where stock.HIX exists asks.
    void build_dialog_asks_before_replacing_the_real_name() {
        write_definition_file("stock.HIX", "Old", DefinitionFormat::Hix);
        QString asked;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("stock");
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                asked = box->text();
                box->button(QMessageBox::Yes)->click();
            });
            QMetaObject::invokeMethod(dialog, "accept");
        });
        CQtDialogs real;
        const SaveChoice choice = real.saveFile(nullptr, "Build Application",
                                                "FORMWICK Files (*.HIX)|*.HIX|All Files (*.*)|*.*||", f.folder->path());
        QVERIFY2(asked.contains("stock.HIX"), qPrintable(asked));
        QCOMPARE(QFileInfo(choice.path).fileName(), QStringLiteral("stock.HIX"));
    }

    // A refused definition is named, and so is the place as the editor
    // shows it, with the place in the file after it.
    void a_refused_file_names_itself_and_the_place_in_the_editor() {
        write_definition_file("bad.json", "Bad");
        QFile file(f.path("bad.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        QJsonObject startup = root.value("startup").toObject();
        startup.insert("startTarget", "Menu 9");
        root.insert("startup", startup);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(root).toJson());
        file.close();
        QVERIFY(f.open_window());
        f.window->open_file(f.path("bad.json"));
        QCOMPARE(f.shown("error").size(), 1);
        const QString text = f.shown("error").back();
        QVERIFY2(text.startsWith("\"bad.json\" cannot be loaded:\nStartup page, Program starts from: \"Menu 9\""),
                 qPrintable(text));
        QVERIFY2(text.endsWith("(in the file: startup.startTarget)"), qPrintable(text));
        QCOMPARE(prompt(*f.definition), prompt(CParameters()));
    }

    void open_recent_opens_and_a_gone_file_is_taken_off() {
        write_definition_file("a.json", "A");
        write_definition_file("b.json", "B");
        f.settings->add_recent_file(f.path("a.json"));
        f.settings->add_recent_file(f.path("b.json"));
        QFile::remove(f.path("a.json"));
        QVERIFY(f.open_window());
        QMenu* recent = f.open_menu()->findChild<QMenu*>("recent");
        QCOMPARE(menu_layout(*recent), QStringList({"1 b.json  (" + f.folder->path() + ")",
                                                    "2 a.json  (" + f.folder->path() + ")"}));
        action(recent, "recent-2")->trigger();
        QCOMPARE(f.shown("error").back(), f.path("a.json") +
                                              " no longer exists.\nIt is taken off the list of recent files.");
        QCOMPARE(f.settings->recent_files(), QStringList{f.path("b.json")});
        action(f.open_menu()->findChild<QMenu*>("recent"), "recent-1")->trigger();
        QCOMPARE(prompt(*f.definition), QStringLiteral("B"));
        QCOMPARE(f.window->document().file().path, f.path("b.json"));
        QCOMPARE(f.settings->recent_files().size(), 1);
    }

    // A file handed over (a second start) while the editor sheet is open
    // waits until the sheet has closed, so neither overwrites the other.
    void a_file_handed_over_during_edit_waits_for_the_sheet() {
        write_definition_file("handed.json", "Handed");
        QVERIFY(f.open_window());
        test::with_modal([&] { f.window->cmd_edit(); },
                         [&](QWidget* d) {
                             f.window->open_file(f.path("handed.json"));
                             QCOMPARE(prompt(*f.definition), prompt(CParameters()));
                             test::control<QPushButton>(d, "IDCANCEL")->click();
                         });
        QTRY_COMPARE(prompt(*f.definition), QStringLiteral("Handed"));
        QCOMPARE(f.window->document().file().path, f.path("handed.json"));
    }

    void a_failed_run_is_shown_in_the_window() {
        QVERIFY(f.open_window());
        emit f.window->runFailed(QStringLiteral("Form 3 has no lines"));
        QVERIFY(f.window->notice()->isVisible());
        QVERIFY(f.window->notice()->text().contains("Form 3 has no lines"));
        QVERIFY(f.shown("error").isEmpty()); // it does not block
    }

    void terminal_files_opens_with_its_key() {
        QVERIFY(f.open_window());
        QTest::keyClick(f.window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.window->terminal_files().window());
        QVERIFY(f.window->terminal_files().window()->isVisible());
        // The digit keys still drive the terminal.
        QTest::keyClick(f.window.get(), Qt::Key_5);
    }

    // The road of one application through the window: Edit a prompt in the
    // real sheet, OK, see it on the terminal, Build, and get the same file
    // as the command line builds from the same definition.
    void edit_run_and_build_like_the_command_line() {
        QVERIFY(f.open_window());
        test::with_modal([&] { f.window->cmd_edit(); },
                         [](QWidget* d) {
                             auto* sheet = qobject_cast<CEditorSheet*>(d);
                             QVERIFY(sheet);
                             QVERIFY(sheet->showPage(kPageForm));
                             QWidget* page = sheet->pageById(kPageForm);
                             test::choose(test::control<QWidget>(page, form_row_id(0, kColType)), kLineInteger);
                             test::type_into(test::control<QWidget>(page, form_row_id(0, kColPrompt)),
                                             QStringLiteral("Boxes:"));
                             test::choose(test::control<QWidget>(page, form_row_id(0, kColInput)), 1); // Keypad
                             test::control<QPushButton>(sheet, "IDOK")->click();
                         });
        QVERIFY(f.window->document().dirty());
        QVERIFY(f.window->session().running());
        // The start-up screen, then the terminal's menu; Enter is Input,
        // which starts Form 1.
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Input"), 15000);
        f.window->session().key_press(KEY_ENTER);
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Boxes:"), 5000);

        f.dialogs->fileNames = {f.path("BOXES.HIX")};
        action(f.open_menu(), "build")->trigger();
        QVERIFY(!f.window->document().dirty());
        write_text(f.path("boxes.json"), json_text(*f.definition));
        QProcess cli;
        cli.start(QStringLiteral(FORMWICK_CLI), {"build", f.path("boxes.json"), f.path("CLI.HIX")});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY(!read_text(f.path("BOXES.HIX")).empty());
        QVERIFY(read_text(f.path("BOXES.HIX")) == read_text(f.path("CLI.HIX")));
    }

    // Load and Save As list every definition of the folder at first sight,
    // application files and JSON texts alike; then each kind alone, then all.
    void load_and_save_as_list_every_definition() {
        for (const char* name : {"stock.json", "app.HIX", "old.hix", "mine.fwk.json", "notes.txt"})
            write_text(f.path(name), "x");
        QVERIFY(f.open_window());
        f.window->started_with(f.path("stock.json"), DefinitionFormat::Json);
        const QStringList definitions{"app.HIX", "mine.fwk.json", "old.hix", "stock.json"};
        const QStringList kinds{"Formwick definitions (*.HIX *.hix *.json *.JSON)", "FORMWICK Files (*.HIX *.hix)",
                                "Definition texts (*.json *.JSON)", "All Files (*)"};
        QTest::keyClick(f.window.get(), Qt::Key_O, Qt::ControlModifier); // cancelled
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("open"));
        QCOMPARE(listed_by_first_filter(f.dialogs->shown.back().filter, f.folder->path()), definitions);
        QCOMPARE(qt_file_filter(f.dialogs->shown.back().filter).split(";;"), kinds);
        QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // cancelled
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("save"));
        QCOMPARE(f.dialogs->shown.back().text, f.path("stock.fwk.json"));
        QCOMPARE(listed_by_first_filter(f.dialogs->shown.back().filter, f.folder->path()), definitions);
        QCOMPARE(qt_file_filter(f.dialogs->shown.back().filter).split(";;"), kinds);
    }

    // The test screen is 1920 x 1200: the KTM3300 fits at 200 % (1132 px
    // tall and the caption), not at 300 %; the R58 at 140 % (1250 px at 200 %).
    void the_window_never_outgrows_the_screen() {
        f.settings->set_zoom(300);
        QVERIFY(f.open_window(1));
        QCOMPARE(f.window->zoom(), 200);
        QVERIFY(f.window->notice()->isVisible());
        QCOMPARE(f.window->notice()->text(),
                 QStringLiteral("At 300 % the terminal would not fit this screen, so it is shown at 200 %."));
        QCOMPARE(f.settings->zoom(), 300); // a larger screen opens at 300 % again
        QMenu* menu = f.open_menu();
        QVERIFY(action(menu, "zoom-200")->isEnabled() && action(menu, "zoom-200")->isChecked());
        QVERIFY(!action(menu, "zoom-300")->isEnabled());
        action(menu, "model-R58")->trigger();
        QCOMPARE(f.window->zoom(), 140);
        QCOMPARE(f.window->size(), QSize(308, 875 + f.window->face_top()));
        QVERIFY(f.window->notice()->text().startsWith(QStringLiteral("At 300 % ")));
        menu = f.open_menu();
        QVERIFY(action(menu, "zoom-100")->isEnabled());
        QVERIFY(action(menu, "zoom-140")->isEnabled() && action(menu, "zoom-140")->isChecked());
        QVERIFY(!action(menu, "zoom-200")->isEnabled() && !action(menu, "zoom-300")->isEnabled());
        // A zoom asked for anyway is refused and not remembered.
        QVERIFY(!f.window->set_zoom(200));
        QCOMPARE(f.window->zoom(), 140);
        for (QWidget* w : {static_cast<QWidget*>(f.window.get()), static_cast<QWidget*>(menu)})
            QVERIFY(w->frameGeometry().height() <= w->screen()->availableGeometry().height());
        // Back on the KTM3300 the zoom asked for last (200 %) fits again.
        action(menu, "model-KTM3300")->trigger();
        QCOMPARE(f.window->zoom(), 200);
    }

    // Without a compositor (thin clients, remote desktops) a translucent
    // surface shows black: no window, popup or dialog asks for one.
    void no_window_asks_for_a_translucent_surface() {
        QVERIFY(f.open_window());
        f.open_menu()->findChild<QMenu*>("communication")->popup(QPoint(10, 10));
        f.window->terminal_files().cmd_terminal_files();
        f.window->help().cmd_help();
        const auto check_windows = [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible()) continue;
                QVERIFY2(!w->testAttribute(Qt::WA_TranslucentBackground), w->metaObject()->className());
                QVERIFY2(!w->windowHandle() || !w->windowHandle()->requestedFormat().hasAlpha(),
                         w->metaObject()->className());
            }
        };
        check_windows();
        // The editor's lists open as popups of their own.
        test::with_modal([&] { f.window->cmd_edit(); },
                         [&](QWidget* d) {
                             auto* sheet = qobject_cast<CEditorSheet*>(d);
                             QVERIFY(sheet->showPage(kPageForm));
                             auto* list = test::control<QComboBox>(sheet->pageById(kPageForm), form_row_id(0, kColType));
                             QVERIFY(list);
                             list->showPopup();
                             QTRY_VERIFY(list->view()->window()->isVisible());
                             check_windows();
                             list->hidePopup();
                             test::control<QPushButton>(sheet, "IDCANCEL")->click();
                         });
    }

    void about_and_help() {
        QVERIFY(f.open_window());
        action(f.open_menu(), "about")->trigger();
        QCOMPARE(f.dialogs->shown.back().title, QStringLiteral("About Formwick"));
        QCOMPARE(f.dialogs->shown.back().text,
                 QStringLiteral("Formwick for R58 and KTM3300\nVersion: ") + QStringLiteral(FORMWICK_VERSION));
        QVERIFY(!find_user_guide().isEmpty());
        action(f.open_menu(), "help")->trigger();
        QVERIFY(f.window->help().window());
        QVERIFY(f.window->help().window()->isVisible());
        const QString text = f.window->help().window()->browser()->toPlainText();
        QVERIFY2(text.contains("Transmit Build Application"), qPrintable(text.left(200)));
        // The contents lead to their headings.
        QCOMPARE(heading_anchor("The road of one application"), QStringLiteral("the-road-of-one-application"));
        QTextBrowser* browser = f.window->help().window()->browser();
        browser->resize(500, 300);
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
        browser->setSource(QUrl("#where-formwick-keeps-its-files"));
        QVERIFY(browser->verticalScrollBar()->value() > 0);
        QVERIFY(browser->toPlainText().contains("Transmit Build Application")); // the same page
        // Code in a table cell shows its "|" without the escaping backslash.
        browser->setSource(QUrl("cli.md"));
        QVERIFY(browser->toPlainText().contains("formwick-cli show IN.(HIX|json)"));
        QVERIFY(!browser->toPlainText().contains("\\|"));
        browser->setSource(QUrl("transfer.md#messages"));
        QVERIFY(browser->toPlainText().startsWith("Sending an application to a terminal"));
        QVERIFY(browser->verticalScrollBar()->value() > 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
