// Where the collection is: a file through the (scripted) file dialogs, and,
// against the tests' private PostgreSQL server, the store location dialog's
// "Test connection" (connected or not, the
// tables there or not, the rights enough or not), the server remembered
// without its password while the password stays for the session only, and
// Add to Collection into the server from the Received Data Files window.
#include "collect/server_address.h"
#include "shell/received_files_window.h"
#include "shell/store_location_dialog.h"
#include "shell_fixture.h"
#include "tests/support/postgres_test_server.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

using namespace formwick;
using namespace formwick::test;
using formwick::testing::PostgresTestServer;

namespace {

// Two CRLF-ended records of 30 bytes each (60 in all, matching the ReceivedFile size below); their
// leading text fields land in column "Var 1" as "A;b" and "Soap".
constexpr const char* kRecords = "A;b   00122026/12/1314:05:09\r\n"
                                 "Soap  00032026/12/1314:06:00\r\n";

// Looks a field up by object name; the names used in this file must match the ones the dialog
// gives its fields, or the result is null and is dereferenced.
QLineEdit* edit(QWidget& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }

// Fills the dialog's server part as a user types it.
void type_server(StoreLocationDialog& dialog, const PostgresTestServer& server, const QString& user,
                 const QString& password, const QString& schema) {
    // The server radio button is checked first, so a later click on choose-store yields a server
    // location instead of opening a file dialog.
    dialog.findChild<QRadioButton*>("store-server")->setChecked(true);
    edit(dialog, "host")->setText("127.0.0.1");
    // The private server listens on its own port, so the port is always taken from it.
    edit(dialog, "port")->setText(QString::number(server.port()));
    // The usable answers quote this database name: "Connected to database \"postgres\"".
    edit(dialog, "database")->setText("postgres");
    edit(dialog, "user")->setText(user);
    edit(dialog, "password")->setText(password);
    edit(dialog, "schema")->setText(schema);
}

// The label where test_connection() writes what it found.
QString answer(StoreLocationDialog& dialog) { return dialog.findChild<QLabel*>("connection-answer")->text(); }

// Every file under `folder` that holds `secret`.
QStringList files_holding(const QString& folder, const QString& secret) {
    QStringList out;
    // Hidden files and subfolders are searched too, so a dot-file or a nested settings file
    // holding the secret is not missed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Files that cannot be opened are skipped; the match is on the UTF-8 bytes, so only a
        // plain-text copy of the secret counts.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret.toUtf8())) out << file.fileName();
    }
    return out;
}

} // namespace

class StoreLocationTest : public QObject {
    Q_OBJECT
    ShellFixture f;
    // Null when no private PostgreSQL server was found; `why` then carries the reason that the
    // server tests pass to QSKIP.
    PostgresTestServer* server = nullptr;
    std::string why; // why there is no server

    QString password() const { return QString::fromStdString(server->superuser_password()); }
    QString superuser() const { return QString::fromStdString(server->superuser()); }

private slots:
    // Runs before each test slot, so each slot gets a fresh fixture, and the server is looked up
    // again each time.
    void init() {
        f.reset();
        server = PostgresTestServer::find(why);
    }

    // A store file: the dialog's first choice hands over to the file
    // dialogs, suggesting the receive folder's Collection.sqlite, then the
    // last store; a cancelled file dialog leaves the question open.
    void a_file_is_chosen_through_the_file_dialogs() {
        // The cases share one fixture, so each case's choice is kept in the settings and moves the
        // next case's starting point. Case two starts at counts.sqlite, which case one stored.
        // Case three starts at that store's folder.
        struct Case {
            StorePurpose purpose;
            QString kind, startsAt;
        };
        const QString store = f.path("counts.sqlite");
        const Case cases[] = {
            {StorePurpose::addTo, "add-to", f.path("inbox") + "/Collection.sqlite"},
            {StorePurpose::addTo, "add-to", store},
            {StorePurpose::open, "open", f.folder->path()},
        };
        for (const Case& c : cases) {
            StoreLocationDialog dialog(c.purpose, *f.dialogs, *f.settings, f.path("inbox"));
            QVERIFY(dialog.findChild<QRadioButton*>("store-file")->isChecked());
            QCOMPARE(dialog.findChild<QPushButton*>("choose-store")->text(), QStringLiteral("Choose File..."));
            // An empty answer list stands for a cancelled file dialog; the location must then stay
            // empty.
            f.dialogs->fileNames.clear(); // cancelled
            dialog.findChild<QPushButton*>("choose-store")->click();
            QVERIFY(!dialog.location());
            f.dialogs->fileNames = {store};
            dialog.findChild<QPushButton*>("choose-store")->click();
            const CScriptedDialogs::Shown& shown = f.dialogs->shown.back();
            QCOMPARE(shown.kind, c.kind);
            // An open dialog is checked by the folder it starts in, a save (add-to) dialog by the
            // file name it suggests.
            QCOMPARE(c.kind == "open" ? shown.folder : shown.text, c.startsAt);
            QVERIFY(dialog.location());
            QCOMPARE(dialog.location()->file, store);
            // A chosen file is written to the settings at once, without any further confirmation.
            QCOMPARE(f.settings->collection_store(), store);
        }
    }

    // "Test connection" says plainly what it found, in each situation.
    void test_connection_says_what_it_found() {
        if (!server) QSKIP(why.c_str());
        const std::string reader = PostgresTestServer::unique_name("reader");
        const std::string schema = PostgresTestServer::unique_name("shared");
        // The reader role gets USAGE on the schema and SELECT on its one table, so it can read an
        // existing collection but not add to it. admin() must return empty text for the setup to
        // count as done.
        QCOMPARE(QString::fromStdString(server->admin("CREATE ROLE " + reader + " LOGIN PASSWORD 'r-secret'; CREATE SCHEMA " +
                                                      schema + "; CREATE TABLE " + schema + ".batches (id int); GRANT "
                                                      "USAGE ON SCHEMA " + schema + " TO " + reader + "; GRANT SELECT "
                                                      "ON " + schema + ".batches TO " + reader)),
                 QString());
        // This schema is never created, so it stands for "no collection yet".
        const QString fresh = QString::fromStdString(PostgresTestServer::unique_name("fresh"));
        struct Case {
            const char* name;
            QString user, password, schema;
            StorePurpose purpose;
            bool usable;
            QString says;
        };
        const Case cases[] = {
            {"a wrong password", superuser(), "not-the-password", fresh, StorePurpose::addTo, false,
             "Could not connect to the server: "},
            {"no collection yet, may make one", superuser(), password(), fresh, StorePurpose::addTo, true,
             "There is no collection in schema \"" + fresh + "\" yet; the first Add to Collection makes its tables."},
            {"no collection to open", superuser(), password(), fresh, StorePurpose::open, false,
             "There is no collection in schema \"" + fresh + "\" yet."},
            {"tables there, may only read", QString::fromStdString(reader), "r-secret", QString::fromStdString(schema),
             StorePurpose::addTo, false, "may not add to the store"},
            {"tables there, reading is enough to open", QString::fromStdString(reader), "r-secret",
             QString::fromStdString(schema), StorePurpose::open, true, "may read them."},
        };
        for (const Case& c : cases) {
            StoreLocationDialog dialog(c.purpose, *f.dialogs, *f.settings, f.path("inbox"));
            type_server(dialog, *server, c.user, c.password, c.schema);
            QCOMPARE(dialog.test_connection(), c.usable);
            // The answer is matched with contains() because the connection-failure text carries
            // the driver's own words; the failure message names the case and shows the actual
            // answer.
            QVERIFY2(answer(dialog).contains(c.says), qPrintable(QString(c.name) + ": " + answer(dialog)));
            // Whatever the case, the typed password must never be echoed in the answer.
            QVERIFY2(!answer(dialog).contains(c.password), c.name);
            if (c.usable) QVERIFY2(answer(dialog).startsWith("Connected to database \"postgres\" as user \""), c.name);
        }
    }

    // The server chosen is remembered without its password; the password
    // stays in memory for this session and fills the next dialog.
    void the_server_is_remembered_without_its_password() {
        if (!server) QSKIP(why.c_str());
        // Unique schema names keep runs on the shared server apart.
        const QString schema = QString::fromStdString(PostgresTestServer::unique_name("kept"));
        {
            StoreLocationDialog dialog(StorePurpose::addTo, *f.dialogs, *f.settings, f.path("inbox"));
            QVERIFY(dialog.findChild<QRadioButton*>("store-file")->isChecked());
            type_server(dialog, *server, superuser(), password(), schema);
            dialog.findChild<QPushButton*>("choose-store")->click();
            QVERIFY(dialog.location());
            QCOMPARE(dialog.location()->password, password());
            // shown() is the form meant for display; it leaves the password out.
            QVERIFY(!dialog.location()->shown().contains(password()));
        }
        const QString kept = f.settings->collection_store();
        // The remembered URL holds user, host, port and database, but neither the password nor the
        // schema. The schema is still restored below, so it is kept somewhere other than this URL.
        QCOMPARE(kept, QStringLiteral("postgresql://%1@127.0.0.1:%2/postgres").arg(superuser()).arg(server->port()));
        QVERIFY(QSettings(QStringLiteral("Formwick"), QStringLiteral("Formwick")).fileName().size() > 0);
        // Scans the folder of the real QSettings file for the Formwick organisation and
        // application. The size check above ensures there is a path to take the folder of.
        QCOMPARE(files_holding(QFileInfo(QSettings(QStringLiteral("Formwick"), QStringLiteral("Formwick")).fileName()).absolutePath(),
                               password()),
                 QStringList());
        QCOMPARE(files_holding(f.folder->path(), password()), QStringList());

        // A new dialog, even one for opening, comes up in server mode from the settings. Its
        // password comes from memory kept for this session.
        StoreLocationDialog again(StorePurpose::open, *f.dialogs, *f.settings, f.path("inbox"));
        QVERIFY(again.findChild<QRadioButton*>("store-server")->isChecked());
        QCOMPARE(edit(again, "host")->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(edit(again, "user")->text(), superuser());
        QCOMPARE(edit(again, "schema")->text(), schema);
        QCOMPARE(edit(again, "password")->text(), password());
        // The restored password is filled in but kept masked.
        QCOMPARE(edit(again, "password")->echoMode(), QLineEdit::Password);
    }

    // Add to Collection into the server: the rows there, the message
    // without the password.
    void adds_received_files_to_the_server() {
        if (!server) QSKIP(why.c_str());
        const QString schema = QString::fromStdString(PostgresTestServer::unique_name("window"));
        *f.definition = fixed_layout();
        QDir(f.folder->path()).mkdir("inbox");
        write_text(f.path("inbox") + "/Data1.txt", kRecords);
        ReceivedFilesWindow w(*f.definition, *f.dialogs, *f.settings);
        // Every batch is attributed to terminal "shelf-3", which then fills the terminal column in
        // the rows.
        w.set_terminal_chooser([](QWidget*, const QStringList&, const QString&, const QString&) { return QStringLiteral("shelf-3"); });
        // Stands in for the store question. It fills the dialog and accepts it without showing it,
        // and passes an empty receive folder.
        w.set_store_asker([&](QWidget* parent, StorePurpose purpose) {
            StoreLocationDialog dialog(purpose, *f.dialogs, *f.settings, QString(), parent);
            type_server(dialog, *server, superuser(), password(), schema);
            dialog.findChild<QPushButton*>("choose-store")->click();
            return dialog.location();
        });
        ReceivedFile file;
        file.name = file.stored = "Data1.txt";
        file.size = file.received = 60;
        file.state = ReceivedFile::State::Complete;
        w.show_batch({f.path("inbox"), {file}, "1 file received", "/dev/ttyS6"});
        w.findChild<QPushButton*>("add-to-collection")->click();
        const QString status = w.status_line()->text();
        // "(new)" because the first add into this schema creates the Data1 table.
        QVERIFY2(status.contains("Data1.txt: 2 records added to Data1 from shelf-3 (new)"), qPrintable(status));
        QVERIFY2(status.startsWith(QStringLiteral("Added to postgresql://%1@127.0.0.1:").arg(superuser())), qPrintable(status));
        QVERIFY(!status.contains(password()));
        QCOMPARE(f.shown("error"), QStringList());
        // Rows are joined in line order, so the expected text also checks the order: "A;b|shelf-3
        // Soap|shelf-3".
        QCOMPARE(server->admin_value("SELECT string_agg(\"Var 1\" || '|' || terminal, ' ' ORDER BY line) FROM " +
                                     schema.toStdString() + ".\"Data1\""),
                 std::string("A;b|shelf-3 Soap|shelf-3"));
        // The same again adds nothing.
        w.findChild<QPushButton*>("add-to-collection")->click();
        // Adding the same batch again is recognised as a duplicate, and the row count stays at 2.
        QVERIFY2(w.status_line()->text().contains("already collected"), qPrintable(w.status_line()->text()));
        QCOMPARE(server->admin_value("SELECT count(*) FROM " + schema.toStdString() + ".\"Data1\""), std::string("2"));
    }
};

// Builds a main() that runs each private slot, with init() before each.
QTEST_MAIN(StoreLocationTest)
#include "store_location_test.moc"
