// The terminal's files from the desktop: the Terminal Files window (list,
// Add, Remove, Save a Copy, the data table, CSV), files dropped on the face,
// the lookup files of a definition offered once, and the current JSON file
// followed on disk (live reload).
#include "appfile/definition_json.h"
#include "shell/csv_choices.h"
#include "shell/record_table_model.h"
#include "shell/definition_watcher.h"
#include "shell/terminal_files_window.h"
#include "shell_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace formwick;
using namespace formwick::test;
using namespace std::chrono_literals;

class FilesTest : public QObject {
    Q_OBJECT
    ShellFixture f;

    TerminalFilesWindow* files_window() {
        f.window->terminal_files().cmd_terminal_files();
        return f.window->terminal_files().window();
    }

    void copy_example(const char* name) {
        QFile::remove(f.path(name));
        QVERIFY(QFile::copy(QStringLiteral(FORMWICK_EXAMPLES "/") + name, f.path(name)));
    }

    // When the screen shows `prompt` and the run waits for keys there,
    // types `text` and presses Enter.
    bool answer_when(const char* prompt, const char* text) {
        TerminalSession& s = f.window->session();
        if (!QTest::qWaitFor([&] { return f.screen_shows(prompt) && s.wait_waiting(200ms); }, 20000)) return false;
        // As a person types: one key at a time, each taken before the next
        // (the terminal counts keys pressed in a burst once).
        for (const char* k = text; *k; ++k) {
            s.key_press(*k);
            if (!QTest::qWaitFor([&] { return s.host().queued_keys() == 0 && s.wait_waiting(200ms); }, 20000))
                return false;
        }
        s.key_press(KEY_ENTER);
        return true;
    }

private slots:
    void init() { f.reset(); }
    void cleanup() { f.close(); }

    void list_shows_size_time_and_lines() {
        write_text(f.ramdisk("b.txt"), "one\r\ntwo\r\nthree");
        write_text(f.ramdisk("A.TXT"), "x\n");
        write_text(f.ramdisk(".A.TXT.formwick-1.part"), "half"); // a copy under way is not shown
        QVERIFY(f.open_window());
        TerminalFilesWindow* w = files_window();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Terminal Files"));
        QCOMPARE(column(w->file_list(), 0), QStringList({"A.TXT", "b.txt"}));
        QCOMPARE(column(w->file_list(), 3), QStringList({"1", "3"})); // a last line without its end counts
        QCOMPARE(row(w->file_list(), 1)[1], QLocale().formattedDataSize(15, 1, QLocale::DataSizeTraditionalFormat));
        QVERIFY(row(w->file_list(), 0)[2].contains(QDate::currentDate().toString("yyyy-MM-dd")));
        // A file the terminal writes shows up without asking.
        write_text(f.ramdisk("c.txt"), "new\r\n");
        QTRY_COMPARE(column(w->file_list(), 0), QStringList({"A.TXT", "b.txt", "c.txt"}));
        QString opened;
        w->set_folder_opener([&](const QString& folder) { opened = folder; });
        w->findChild<QPushButton*>("open-folder")->click();
        QCOMPARE(opened, f.path("RAM_DISK"));
    }

    void add_refuses_names_the_terminal_cannot_use_and_asks_before_replacing() {
        write_text(f.path("long name.txt"), "x");
        write_text(f.path("Articles.txt"), "new articles\r\n");
        write_text(f.ramdisk("ARTICLES.TXT"), "old articles\r\n");
        QVERIFY(f.open_window());
        TerminalFilesWindow* w = files_window();
        f.dialogs->fileNames = {f.path("long name.txt")};
        f.dialogs->answers = {DialogAnswer::No}; // not under the name offered
        w->findChild<QPushButton*>("add")->click();
        QVERIFY(f.shown("question").back().startsWith("long name.txt cannot be used."));
        QVERIFY(!QFileInfo::exists(f.ramdisk("long name.txt")));
        QVERIFY(!QFileInfo::exists(f.ramdisk("longname.txt")));
        // Replace? No keeps it, Yes replaces the file under its own name.
        f.dialogs->fileNames = {f.path("Articles.txt")};
        f.dialogs->answers = {DialogAnswer::No};
        w->cmd_add();
        QCOMPARE(f.shown("question").back(), QStringLiteral("ARTICLES.TXT is already on the terminal.\nReplace it?"));
        QCOMPARE(read_text(f.ramdisk("ARTICLES.TXT")), std::string("old articles\r\n"));
        f.dialogs->fileNames = {f.path("Articles.txt")};
        f.dialogs->answers = {DialogAnswer::Yes};
        w->cmd_add();
        QCOMPARE(read_text(f.ramdisk("ARTICLES.TXT")), std::string("new articles\r\n"));
        QCOMPARE(QDir(f.path("RAM_DISK")).entryList(QDir::Files | QDir::Hidden), QStringList{"ARTICLES.TXT"});
        QCOMPARE(column(w->file_list(), 0), QStringList{"ARTICLES.TXT"});
    }

    void remove_asks_and_save_a_copy_writes_it_out() {
        write_text(f.ramdisk("Data1.txt"), "record\r\n");
        QVERIFY(f.open_window());
        TerminalFilesWindow* w = files_window();
        QVERIFY(w->select_file("DATA1.TXT"));
        f.dialogs->fileNames = {f.path("copy.txt")};
        w->findChild<QPushButton*>("save-copy")->click();
        QCOMPARE(read_text(f.path("copy.txt")), std::string("record\r\n"));
        f.dialogs->answers = {DialogAnswer::No};
        w->findChild<QPushButton*>("remove")->click();
        QCOMPARE(f.shown("question").back(), QStringLiteral("Remove Data1.txt from the terminal?"));
        QVERIFY(QFileInfo::exists(f.ramdisk("Data1.txt")));
        f.dialogs->answers = {DialogAnswer::Yes};
        w->cmd_remove();
        QVERIFY(!QFileInfo::exists(f.ramdisk("Data1.txt")));
        QCOMPARE(w->file_list()->rowCount(), 0);
    }

    // A file the runtime holds open is neither removed nor replaced; it says
    // so, and once closed the same commands work.
    void remove_and_replace_wait_while_the_runtime_holds_the_file() {
        write_text(f.ramdisk("Data1.txt"), "record 1\r\n");
        write_text(f.path("Data1.txt"), "from the desk\r\n");
        QVERIFY(f.open_window());
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Input"), 15000); // the runtime sits in its menu
        CRamDisk& disk = f.window->session().ramdisk();
        const int held = disk.open("Data1.txt", FILE_READ | FILE_WRITE); // as the runtime holds a data file
        QVERIFY(held >= 0);
        TerminalFilesWindow* w = files_window();
        QVERIFY(w->select_file("Data1.txt"));
        f.dialogs->answers = {DialogAnswer::Yes};
        w->cmd_remove();
        QVERIFY(f.shown("error").back().startsWith("Data1.txt is open in the running application"));
        f.dialogs->fileNames = {f.path("Data1.txt")};
        f.dialogs->answers = {DialogAnswer::Yes};
        w->cmd_add();
        QVERIFY(f.shown("error").back().startsWith("Data1.txt is open in the running application"));
        disk.seek(held, 0, FILE_SEEK_END);
        QCOMPARE(disk.write(held, "record 2\r\n", 10), 10LL);
        QCOMPARE(disk.close(held), 0);
        QCOMPARE(read_text(f.ramdisk("Data1.txt")), std::string("record 1\r\nrecord 2\r\n"));
        QCOMPARE(QDir(f.path("RAM_DISK")).entryList(QDir::Files | QDir::Hidden), QStringList{"Data1.txt"});
        f.dialogs->fileNames = {f.path("Data1.txt")};
        f.dialogs->answers = {DialogAnswer::Yes};
        w->cmd_add();
        QCOMPARE(read_text(f.ramdisk("Data1.txt")), std::string("from the desk\r\n"));
    }

    void records_split_by_the_layout_and_exported_as_csv() {
        *f.definition = fixed_layout();
        // Fields at their places; a comma and quotes inside a field.
        write_text(f.ramdisk("DATA1.TXT"), "A,\"b\" 00122026/12/1314:05:09\r\nshort\r\n");
        QVERIFY(f.open_window());
        TerminalFilesWindow* w = files_window();
        QVERIFY(w->select_file("Data1.txt"));
        QCOMPARE(w->record_title()->text(),
                 QStringLiteral("Data 1 (DATA1.TXT): 1 record, and 1 line that does not fit the Data page (marked)"));
        QTableView* t = w->record_table();
        QCOMPARE(headers(t), QStringList({"Var 1", "Var 2", "Date", "Time"}));
        QCOMPARE(row(t, 0), QStringList({"A,\"b\"", "0012", "2026-12-13", "14:05:09"}));
        // A line shorter than the layout: a row of its own, saying why.
        QCOMPARE(row(t, 1), QStringList({"Does not fit: too short: 5 characters where the record has 28", "", "", ""}));
        QCOMPARE(t->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
        f.dialogs->fileNames = {f.path("counts")};
        w->findChild<QPushButton*>("export-csv")->click();
        QCOMPARE(read_text(f.path("counts.csv")),
                 std::string("Var 1,Var 2,Date,Time,File,Line\r\n"
                             "\"A,\"\"b\"\"\",0012,2026-12-13,14:05:09,DATA1.TXT,1\r\n"));
        QCOMPARE(w->status_line()->text(),
                 QStringLiteral("1 record of DATA1.TXT exported to %1; 1 line left out, not fitting the Data page")
                     .arg(f.path("counts.csv")));
        // The separator and BOM chosen beside the button, as in Received Data Files.
        w->csv_choices()->separator_box()->setCurrentIndex(1);
        w->csv_choices()->bom_box()->setChecked(true);
        f.dialogs->fileNames = {f.path("counts")};
        w->findChild<QPushButton*>("export-csv")->click();
        QCOMPARE(read_text(f.path("counts.csv")),
                 std::string("\xEF\xBB\xBF"
                             "Var 1;Var 2;Date;Time;File;Line\r\n"
                             "\"A,\"\"b\"\"\";0012;2026-12-13;14:05:09;DATA1.TXT;1\r\n"));
        QCOMPARE(f.settings->csv_options().separator, ';');
        // Not a data file of this definition: no table, no export.
        write_text(f.ramdisk("notes.txt"), "x\r\n");
        w->refresh();
        QVERIFY(w->select_file("notes.txt"));
        QCOMPARE(w->record_table()->model()->rowCount(), 0);
        QVERIFY(!w->findChild<QPushButton*>("export-csv")->isEnabled());
    }

    // A lookup file of the definition shows as its table too, each field
    // labelled by the Lookup line that shows it, read by the lookup layout;
    // a line of too few fields is a marked row saying why.
    void a_lookup_file_shows_as_its_table() {
        CParameters& d = *f.definition;
        CParamLookup& l = d.lookups[0];
        l.used = 1;
        l.setFileName(u"Articles.txt");
        l.fileType = 1;  // separated
        l.delimiter = 1; // semicolon
        l.fieldCount = 3;
        l.keyField = 0;
        l.fields[0] = {0, 13};
        l.fields[1] = {0, 20};
        l.fields[2] = {0, 4};
        d.forms[0].lines[0].dataType = kLineText;
        d.forms[0].lines[0].setPromptText(u"Article:");
        d.forms[0].lines[0].variable = 1;
        d.forms[0].lines[0].lookupSource = 1;
        d.forms[0].lines[1].dataType = kLineLookup;
        d.forms[0].lines[1].setPromptText(u"Ordered:");
        d.forms[0].lines[1].more.matchDisplayField = 23; // Look 1-3
        write_text(f.ramdisk("ARTICLES.TXT"), "0004711;\"Nails; 100\";12\r\n0000815;Hammer\r\n");
        QVERIFY(f.open_window());
        TerminalFilesWindow* w = files_window();
        QVERIFY(w->select_file("ARTICLES.TXT"));
        QCOMPARE(w->record_title()->text(),
                 QStringLiteral("Lookup 1 (ARTICLES.TXT): 1 record, and 1 line that does not fit the Lookup page (marked)"));
        QTableView* t = w->record_table();
        QCOMPARE(headers(t), QStringList({"Article", "Look 1-2", "Ordered"}));
        QCOMPARE(row(t, 0), QStringList({"0004711", "Nails; 100", "12"}));
        QCOMPARE(row(t, 1), QStringList({"Does not fit: it has 2 fields, the lookup layout 3", "", ""}));
        QCOMPARE(t->model()->data(t->model()->index(1, 0), Qt::ToolTipRole).toString(),
                 QStringLiteral("Line 2 does not fit the Lookup page: it has 2 fields, the lookup layout 3"));
        QVERIFY(!w->findChild<QPushButton*>("export-csv")->isEnabled());
    }

    // Opened, the window shows the definition's data file at once (not the
    // first file of the list); Export as CSV starts beside the definition
    // and says where it wrote; Escape and Close close the window.
    void opens_on_the_data_file_exports_beside_the_definition_and_closes() {
        QVERIFY(QDir().mkpath(f.path("defs")));
        CollectingSink sink;
        QVERIFY(write_definition(f.path("defs/app.fwk.json").toStdString(), fixed_layout(), DefinitionFormat::Json, sink));
        QVERIFY(f.open_window());
        f.window->open_file(f.path("defs/app.fwk.json"));
        QVERIFY(f.window->session().wait_waiting(5s)); // the run has checked its files
        write_text(f.ramdisk("Articles.txt"), "8712345678913;Soap\r\n");
        write_text(f.ramdisk("DATA1.TXT"), "A     00122026/12/1314:05:09\r\n");
        TerminalFilesWindow* w = files_window();
        QCOMPARE(w->selected_file(), QStringLiteral("DATA1.TXT"));
        QCOMPARE(w->record_title()->text(), QStringLiteral("Data 1 (DATA1.TXT): 1 record"));
        QCOMPARE(w->record_table()->model()->rowCount(), 1);

        f.dialogs->fileNames = {f.path("defs/out")};
        w->findChild<QPushButton*>("export-csv")->click();
        QCOMPARE(f.dialogs->shown.back().text, f.path("defs") + QStringLiteral("/DATA1.csv"));
        QVERIFY(QFileInfo::exists(f.path("defs/out.csv")));
        QCOMPARE(w->status_line()->text(),
                 QStringLiteral("1 record of DATA1.TXT exported to ") + f.path("defs/out.csv"));

        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape); // the list has the focus
        QTRY_VERIFY(!f.window->terminal_files().window());
        w = files_window();
        QVERIFY(w);
        w->findChild<QPushButton*>("close")->click();
        QTRY_VERIFY(!f.window->terminal_files().window());
    }

    // A click on a header sorts the records (numbers by value) and the
    // list of files (sizes by bytes); the order stays while the file grows.
    void a_click_on_a_header_sorts() {
        CParameters p = fixed_layout();
        p.dataFiles[0].fields[1].isString = 0; // Var 2 is a number
        p.dataFiles[0].fields[1].alignment = 3;
        *f.definition = p;
        write_text(f.ramdisk("DATA1.TXT"), "B     01002026/12/1314:05:09\r\n"
                                           "A     00202026/12/1314:05:09\r\n"
                                           "C     00032026/12/1314:05:09\r\n");
        write_text(f.ramdisk("big.txt"), std::string(4000, 'x'));
        write_text(f.ramdisk("ZZ.txt"), "x");
        QVERIFY(f.open_window());
        TerminalFilesWindow* w = files_window();
        QVERIFY(w->select_file("DATA1.TXT"));
        QTableView* t = w->record_table();
        const auto first_column = [&] {
            QStringList texts;
            for (int r = 0; r < t->model()->rowCount(); ++r) texts << row(t, r).front();
            return texts;
        };
        const auto click_header = [](QHeaderView* header, int section) {
            const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        };
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        click_header(t->horizontalHeader(), 1);
        QCOMPARE(first_column(), QStringList({"C", "A", "B"})); // 3, 20, 100
        QCOMPARE(row(t, 0)[1], QStringLiteral("3"));
        click_header(t->horizontalHeader(), 1);
        QCOMPARE(first_column(), QStringList({"B", "A", "C"}));
        write_text(f.ramdisk("DATA1.TXT"), read_text(f.ramdisk("DATA1.TXT")) + "D     10002026/12/1314:05:09\r\n");
        w->refresh();
        QCOMPARE(first_column(), QStringList({"D", "B", "A", "C"}));

        QTableWidget* list = w->file_list();
        click_header(list->horizontalHeader(), 1);
        QCOMPARE(column(list, 0).last(), QStringLiteral("big.txt"));
        QCOMPARE(column(list, 0).first(), QStringLiteral("ZZ.txt"));
        QCOMPARE(w->selected_file(), QStringLiteral("DATA1.TXT"));
    }

    // A file whose name the terminal cannot take is offered under one it can.
    void add_offers_a_name_the_terminal_takes() {
        write_text(f.path("Stock count 2026.csv"), "8712345678913;Soap\r\n");
        QVERIFY(f.open_window());
        TerminalFilesWindow* w = files_window();
        f.dialogs->fileNames = {f.path("Stock count 2026.csv")};
        f.dialogs->answers = {DialogAnswer::Yes};
        w->cmd_add();
        QCOMPARE(f.shown("question").size(), 1);
        QVERIFY2(f.shown("question").front().endsWith("Add it to the terminal as Stockcou.csv?"),
                 qPrintable(f.shown("question").front()));
        QCOMPARE(read_text(f.ramdisk("Stockcou.csv")), std::string("8712345678913;Soap\r\n"));
        // Again, and said no to: nothing more on the terminal.
        f.dialogs->fileNames = {f.path("Stock count 2026.csv")};
        f.dialogs->answers = {DialogAnswer::No};
        w->cmd_add();
        QVERIFY2(f.shown("question").back().endsWith("as Stockc~1.csv?"), qPrintable(f.shown("question").back()));
        QVERIFY(!QFileInfo::exists(f.ramdisk("Stockc~1.csv")));
    }

    // The example from a folder of its own: its lookup file is offered once
    // and copied; the terminal then stores a counted article, and the
    // Terminal Files window shows the record as it arrives.
    void the_example_runs_from_its_folder_and_its_record_shows() {
        copy_example("stock.json");
        copy_example("Articles.txt");
        QVERIFY(f.open_window());
        TerminalFilesWindow* w = files_window();
        f.dialogs->answers = {DialogAnswer::Yes};
        f.window->open_file(f.path("stock.json"));
        QCOMPARE(f.shown("question"),
                 QStringList{"The application looks values up in files that are not on the terminal yet:\n"
                             "    Articles.txt\nThey lie beside stock.json. Copy them onto the terminal?"});
        QCOMPARE(read_text(f.ramdisk("Articles.txt")), read_text(f.path("Articles.txt")));
        // Loaded again: not asked again (and not needed).
        QFile::remove(f.ramdisk("Articles.txt"));
        f.window->open_file(f.path("stock.json"));
        QCOMPARE(f.shown("question").size(), 1);
        f.window->take_files({f.path("Articles.txt")}); // dropped on the face: onto the RAM disk
        QVERIFY(QFileInfo::exists(f.ramdisk("Articles.txt")));

        // Each step waits until the terminal waits for keys at its prompt: a
        // form may drop keys typed before it starts.
        QVERIFY(answer_when("Input", ""));
        QVERIFY(answer_when("Count stock", ""));
        QVERIFY(answer_when("Article:", "8712345678913"));
        QVERIFY(answer_when("Quantity:", "12"));
        QTRY_VERIFY_WITH_TIMEOUT(w->select_file("Counts.txt"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(w->record_table()->model()->rowCount(), 1, 20000);
        QCOMPARE(row(w->record_table(), 0).mid(0, 2), QStringList({"8712345678913", "12"}));
        QCOMPARE(headers(w->record_table()), QStringList({"Article", "Quantity"}));
    }

    void a_definition_dropped_on_the_face_is_loaded() {
        CParameters p;
        set_prompt(p, "Dropped");
        CollectingSink sink;
        QVERIFY(write_definition(f.path("dropped.HIX").toStdString(), p, DefinitionFormat::Hix, sink));
        write_text(f.path("notes.txt"), "for the terminal\r\n");
        QVERIFY(f.open_window());
        f.window->take_files({f.path("notes.txt"), f.path("dropped.HIX")});
        QCOMPARE(prompt(*f.definition), QStringLiteral("Dropped"));
        QCOMPARE(f.window->document().file().path, f.path("dropped.HIX"));
        QCOMPARE(read_text(f.ramdisk("notes.txt")), std::string("for the terminal\r\n"));
    }

    // Edited in a text editor that saves by writing a new file and renaming
    // it over the old one: loaded again, the run restarts on it. A file that
    // does not read keeps the running definition and says why; the next
    // change is tried again.
    void the_current_json_file_is_followed_on_disk() {
        CParameters p;
        set_prompt(p, "First");
        CollectingSink sink;
        QVERIFY(write_definition(f.path("live.json").toStdString(), p, DefinitionFormat::Json, sink));
        QVERIFY(f.open_window(0));
        f.window->open_file(f.path("live.json"));
        const auto save_by_rename = [&](const std::string& text) {
            write_text(f.path(".live.json.swp"), text);
            QVERIFY(QDir(f.folder->path()).rename(".live.json.swp", "live.json") ||
                    (QFile::remove(f.path("live.json")) && QFile::rename(f.path(".live.json.swp"), f.path("live.json"))));
        };
        std::string json;
        set_prompt(p, "Second");
        QVERIFY(definition_to_json(p, json, sink));
        save_by_rename(json);
        QTRY_COMPARE_WITH_TIMEOUT(prompt(*f.definition), QStringLiteral("Second"), 20000);
        QVERIFY(f.window->session().running());
        QCOMPARE(f.window->model(), TerminalModel::R58); // the model is kept

        save_by_rename("{\"format\": \"Formwick application definition\", \"version\": 2, \"forms\": [");
        QTRY_VERIFY_WITH_TIMEOUT(f.window->notice()->text().contains("was not loaded again"), 20000);
        QCOMPARE(prompt(*f.definition), QStringLiteral("Second"));
        QVERIFY(f.shown("error").isEmpty()); // a notice, not a box

        set_prompt(p, "Third");
        QVERIFY(definition_to_json(p, json, sink));
        write_text(f.path("live.json"), json); // written in place this time
        QTRY_COMPARE_WITH_TIMEOUT(prompt(*f.definition), QStringLiteral("Third"), 20000);

        // With changes in the window it asks; No keeps them.
        set_prompt(*f.definition, "Mine");
        f.window->document().set_dirty(true);
        f.dialogs->answers = {DialogAnswer::No};
        set_prompt(p, "Fourth");
        QVERIFY(definition_to_json(p, json, sink));
        save_by_rename(json);
        QTRY_VERIFY_WITH_TIMEOUT(!f.shown("question").isEmpty(), 20000);
        QCOMPARE(f.shown("question").back(),
                 QStringLiteral("live.json has changed on disk.\nLoad it and give up the changes made here?"));
        QCOMPARE(prompt(*f.definition), QStringLiteral("Mine"));
        QVERIFY(f.window->document().dirty());
        // Its own save is no change to follow.
        f.window->cmd_save();
        QTest::qWait(2 * DefinitionWatcher::kQuietMs + 200);
        QCOMPARE(f.shown("question").size(), 1);
        QCOMPARE(prompt(*f.definition), QStringLiteral("Mine"));
    }
};

QTEST_MAIN(FilesTest)
#include "files_test.moc"
