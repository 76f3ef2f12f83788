// The main window's small command owners, each driven on a bare terminal
// window or a plain widget without the main window: the terminal's files
// (drops, lookup files offered), the current file read again, Help and
// About, and Share as Web Page refused.
#include "appfile/definition_file.h"
#include "model/file_names.h"
#include "shell/definition_document.h"
#include "shell/help_commands.h"
#include "shell/live_reload.h"
#include "shell/terminal_files_command.h"
#include "shell/web_page_command.h"
#include "shell_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace formwick;
using namespace formwick::test;

class CommandOwnersTest : public QObject {
    Q_OBJECT
    ShellFixture f;

private slots:
    void init() {
        f.reset();
        QVERIFY(f.open_terminal(TerminalModel::R58));
    }
    void cleanup() { f.close(); }

    // Dropped files go onto the RAM disk and the definition among them is
    // handed back; a lookup file beside a definition is offered once asked,
    // and a definition without one offers nothing.
    void terminal_files_take_drops_and_offer_lookup_files() {
        TerminalFilesCommands files(f.context());
        write_text(f.path("notes.txt"), "for the terminal\r\n");
        CollectingSink sink;
        QVERIFY(write_definition(f.path("app.HIX").toStdString(), *f.definition, DefinitionFormat::Hix, sink));
        QCOMPARE(files.take_files({f.path("notes.txt"), f.path("app.HIX")}), f.path("app.HIX"));
        QCOMPARE(read_text(f.ramdisk("notes.txt")), std::string("for the terminal\r\n"));
        QVERIFY(!QFileInfo::exists(f.ramdisk("app.HIX")));

        QVERIFY(!files.offer_lookup_files_in(f.folder->path(), QStringLiteral("app.HIX"))); // it looks nothing up
        f.definition->lookups[0].used = 1;
        set_file_and_index_name(f.definition->lookups[0].fileName, f.definition->lookups[0].indexName, u"ARTICLES.TXT");
        write_text(f.path("ARTICLES.TXT"), "8712345678913;Tea\r\n");
        f.dialogs->answers = {DialogAnswer::Yes};
        QVERIFY(files.offer_lookup_files_in(f.folder->path(), QStringLiteral("app.HIX")));
        QVERIFY2(f.shown("question").back().contains("They lie beside app.HIX."), qPrintable(f.shown("question").back()));
        QCOMPARE(read_text(f.ramdisk("ARTICLES.TXT")), std::string("8712345678913;Tea\r\n"));
    }

    // Read again when it changed on disk; a file that does not read keeps
    // the definition and says why in the notice, never in a box.
    void live_reload_reads_the_current_file_again_or_says_why_not() {
        LiveReload reload(*f.terminal, *f.document, *f.dialogs);
        QSignalSpy notices(&reload, &LiveReload::notice);
        CParameters p;
        set_prompt(p, "First");
        CollectingSink sink;
        QVERIFY(write_definition(f.path("live.json").toStdString(), p, DefinitionFormat::Json, sink));
        QVERIFY(f.document->load(f.path("live.json"), sink));
        set_prompt(p, "Second");
        QVERIFY(write_definition(f.path("live.json").toStdString(), p, DefinitionFormat::Json, sink));
        reload.reload();
        QCOMPARE(prompt(*f.definition), QStringLiteral("Second"));
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("live.json loaded again."));

        write_text(f.path("live.json"), "{\"format\": \"Formwick application definition\", \"version\": 2, \"forms\": [");
        reload.reload();
        QCOMPARE(prompt(*f.definition), QStringLiteral("Second"));
        QVERIFY2(notices.last().at(0).toString().startsWith(
                     "live.json was not loaded again; the terminal keeps running the definition it had.\n"),
                 qPrintable(notices.last().at(0).toString()));
        QVERIFY(f.dialogs->shown.empty());
    }

    // About names the program and its version; Help opens the guide once.
    void help_and_about() {
        QWidget owner;
        HelpCommands help(owner, *f.dialogs);
        help.cmd_about();
        QCOMPARE(f.dialogs->shown.back().title, QStringLiteral("About Formwick"));
        QCOMPARE(f.dialogs->shown.back().text,
                 QStringLiteral("Formwick for R58 and KTM3300\nVersion: " FORMWICK_VERSION));
        help.cmd_help();
        QVERIFY(help.window() && help.window()->isVisible());
        HelpWindow* first = help.window();
        help.cmd_help();
        QCOMPARE(help.window(), first);
        help.close();
        QTRY_VERIFY(!help.window());
    }

    // Cancelled it writes nothing; a page that cannot be written says so in
    // a box and the notice says nothing.
    void web_page_refused() {
        WebPageCommand web(f.context());
        QSignalSpy written(&web, &WebPageCommand::written);
        web.cmd_share_web();
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("save"));
        QVERIFY(f.shown("error").isEmpty());
        f.dialogs->fileNames = {f.path("missing/app.html")};
        web.cmd_share_web();
        QCOMPARE(f.shown("error").size(), 1);
        QVERIFY2(f.shown("error").front().startsWith("The web page was not written:\n"), qPrintable(f.shown("error").front()));
        QVERIFY(written.isEmpty());
        QVERIFY(!QFileInfo::exists(f.path("missing/app.html")));
    }
};

QTEST_MAIN(CommandOwnersTest)
#include "command_owners_test.moc"
