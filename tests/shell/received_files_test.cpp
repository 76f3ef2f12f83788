// The Received Data Files window, built from the files a transfer ended
// with (no serial port): the list, the record table of a data file of the
// definition, Add to Collection into a store read back with SQLite (once,
// then only what is new; a store of another layout refused), and Export
// as CSV with the separator and BOM chosen, kept for next time.
#include "collect/collection_store.h"
#include "shell/terminal_name_dialog.h"
#include "collect/collector.h"
#include "collect/sqlite_store.h"
#include "shell/csv_choices.h"
#include "shell/received_files_window.h"
#include "shell/store_location_dialog.h"
#include "shell_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <sqlite3.h>

using namespace formwick;
using namespace formwick::test;

namespace {

// Records of fixed_layout(): two fields (6 and 4 characters), the date and the time.
constexpr const char* kTwoRecords = "A;b   00122026/12/1314:05:09\r\n"
                                    "Soap  00032026/12/1314:06:00\r\n";
constexpr const char* kThirdRecord = "Tea   00072026/12/1415:00:00\r\n";

ReceivedFile arrived(const std::string& name, const std::string& stored, std::uint64_t size) {
    ReceivedFile f;
    f.name = name;
    f.stored = stored;
    f.size = size;
    f.received = size;
    f.state = ReceivedFile::State::Complete;
    return f;
}

ReceivedFile broken(const std::string& name, const std::string& why) {
    ReceivedFile f;
    f.name = name;
    f.state = ReceivedFile::State::Broken;
    f.message = why;
    return f;
}

// The rows of a store's table, each "Var 1|Var 2|terminal", in order.
QStringList store_rows(const QString& store, const char* table) {
    sqlite3* db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"cannot open"};
    }
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT \"Var 1\", \"Var 2\", terminal FROM \"") + table + "\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            rows << QStringLiteral("%1|%2|%3").arg(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                                   reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                                   reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    else
        rows << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

} // namespace

class ReceivedFilesTest : public QObject {
    Q_OBJECT
    ShellFixture f;
    std::unique_ptr<ReceivedFilesWindow> w;

    QString inbox() const { return f.path("inbox"); }
    // The terminal the scripted chooser names ("" cancels), and what it was offered each time.
    QString terminalAnswer = QStringLiteral("shelf-3");
    QStringList chooserShown;

    // A window over the files of inbox/ as a transfer from COM7 ended them.
    ReceivedFilesWindow* window_for(std::vector<ReceivedFile> files) {
        w = std::make_unique<ReceivedFilesWindow>(*f.definition, *f.dialogs, *f.settings);
        w->set_export_folder([this] { return inbox(); });
        w->set_terminal_chooser([this](QWidget*, const QStringList& known, const QString& suggested, const QString& files) {
            chooserShown << known.join(u',') + u'|' + suggested + u'|' + files;
            return terminalAnswer;
        });
        // The store location dialog answered "A file on this PC"; the file
        // dialog after it is the scripted one.
        w->set_store_asker([this](QWidget* parent, StorePurpose purpose) {
            StoreLocationDialog dialog(purpose, *f.dialogs, *f.settings, QString(), parent);
            dialog.findChild<QRadioButton*>("store-file")->setChecked(true);
            dialog.findChild<QPushButton*>("choose-store")->click();
            return dialog.location();
        });
        w->show_batch({inbox(), std::move(files), "3 files received into " + inbox(), "/dev/ttyS6"});
        return w.get();
    }

    QPushButton* push(const char* name) const { return w->findChild<QPushButton*>(name); }

private slots:
    void init() {
        f.reset();
        terminalAnswer = QStringLiteral("shelf-3");
        chooserShown.clear();
        *f.definition = fixed_layout();
        QDir(f.folder->path()).mkdir("inbox");
    }
    void cleanup() { w.reset(); }

    void lists_each_file_and_shows_records_of_a_data_file_only() {
        write_text(inbox() + "/Data1 (2).txt", kTwoRecords);
        write_text(inbox() + "/notes.txt", "x\r\n");
        window_for({arrived("notes.txt", "notes.txt", 3), arrived("Data1.txt", "Data1 (2).txt", 60),
                    broken("Data2.txt", "The sender cancelled the transfer")});
        QCOMPARE(w->summary()->text(), "3 files received into " + inbox());
        QTableWidget* list = w->file_list();
        QCOMPARE(column(list, 0), QStringList({"notes.txt", "Data1.txt", "Data2.txt"}));
        QCOMPARE(column(list, 1), QStringList({"notes.txt", "Data1 (2).txt", ""}));
        QCOMPARE(column(list, 3), QStringList({"Arrived", "Data file 1 of this application",
                                               "Did not arrive: The sender cancelled the transfer"}));
        QVERIFY(list->item(1, 2)->text().startsWith("60 "));
        // Opened on the data file, as the same table as Terminal Files.
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(w->record_title()->text(), QStringLiteral("Data 1 (Data1 (2).txt): 2 records"));
        QTableView* t = w->record_table();
        QCOMPARE(headers(t), QStringList({"Var 1", "Var 2", "Date", "Time"}));
        QCOMPARE(row(t, 0), QStringList({"A;b", "0012", "2026-12-13", "14:05:09"}));
        QCOMPARE(row(t, 1), QStringList({"Soap", "0003", "2026-12-13", "14:06:00"}));
        QVERIFY(push("add-to-collection")->isEnabled());
        QVERIFY(push("export-csv")->isEnabled());

        QVERIFY(w->select_file("notes.txt"));
        QCOMPARE(t->model()->rowCount(), 0);
        QCOMPARE(w->record_title()->text(),
                 QStringLiteral("notes.txt is not a data file of this application; its data files show their records here."));
        QVERIFY(w->select_file("Data2.txt"));
        QCOMPARE(t->model()->rowCount(), 0);
        QCOMPARE(w->record_title()->text(), QStringLiteral("Data2.txt did not arrive."));

        // A batch with no data file of the definition offers neither.
        window_for({arrived("notes.txt", "notes.txt", 3), broken("Data1.txt", "Transfer aborted")});
        QCOMPARE(w->file_list()->currentRow(), 0);
        QVERIFY(!push("add-to-collection")->isEnabled());
        QVERIFY(!push("export-csv")->isEnabled());
    }

    void adds_to_a_collection_once_then_only_what_is_new() {
        write_text(inbox() + "/Data1.txt", kTwoRecords);
        window_for({arrived("Data1.txt", "Data1.txt", 60), arrived("notes.txt", "notes.txt", 3)});
        f.dialogs->fileNames = {f.path("counts")};
        push("add-to-collection")->click();
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("add-to"));
        QCOMPARE(f.dialogs->shown.back().text, f.settings->receive_folder() + "/Collection.sqlite");
        const QString store = f.path("counts.sqlite");
        QCOMPARE(f.settings->collection_store(), store);
        // The terminal is asked for: nothing known yet, nothing suggested.
        QCOMPARE(chooserShown, QStringList({"||Data1.txt"}));
        QCOMPARE(w->status_line()->text(), "Added to " + store + ":\nData1.txt: 2 records added to Data1 from shelf-3 (new)");
        QCOMPARE(store_rows(store, "Data1"), QStringList({"A;b|0012|shelf-3", "Soap|0003|shelf-3"}));

        // The same again: the remembered store is offered, the terminal
        // named for the port suggested, and the delivery is known: nothing doubles.
        f.dialogs->fileNames = {store};
        push("add-to-collection")->click();
        QCOMPARE(f.dialogs->shown.back().text, store);
        QCOMPARE(chooserShown.back(), QStringLiteral("shelf-3|shelf-3|Data1.txt"));
        QVERIFY2(w->status_line()->text().contains("Data1.txt: already collected: the same received file"),
                 qPrintable(w->status_line()->text()));
        QCOMPARE(store_rows(store, "Data1").size(), 2);
        QVERIFY(f.shown("error").isEmpty());

        // The terminal kept its data and sent them again with a new record
        // (and a line cut short, which is named and left out).
        write_text(inbox() + "/Data1 (2).txt", std::string(kTwoRecords) + kThirdRecord + "cut\r\n");
        window_for({arrived("Data1.txt", "Data1 (2).txt", 95)});
        f.dialogs->fileNames = {store};
        push("add-to-collection")->click();
        const QString status = w->status_line()->text();
        QVERIFY2(status.startsWith("Added to " + store +
                                   ":\nData1 (2).txt: 1 record added to Data1 from shelf-3 (the records after \"Data1.txt\" of "),
                 qPrintable(status));
        QVERIFY2(status.contains("; 1 line left out\nLeft out, not fitting the Data page: Data1 (2).txt:4: does not fit"),
                 qPrintable(status));
        QCOMPARE(store_rows(store, "Data1").size(), 3);
        QCOMPARE(store_rows(store, "Data1").back(), QStringLiteral("Tea|0007|shelf-3"));
    }

    // The question for the terminal offers the known ones, suggests one,
    // takes a new name, and adds nothing without a name.
    void the_terminal_dialog_offers_known_names_and_takes_a_new_one() {
        TerminalNameDialog dialog({"shelf-1", "shelf-3"}, "shelf-3", "Data1.txt");
        QComboBox* names = dialog.names();
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->currentText(), QStringLiteral("shelf-3"));
        QPushButton* add = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(add->isEnabled());
        names->setCurrentText("  ");
        QVERIFY(!add->isEnabled());
        names->setCurrentText(" cradle-2 ");
        QVERIFY(add->isEnabled());
        QCOMPARE(dialog.terminal(), QStringLiteral("cradle-2"));
        QVERIFY(dialog.findChild<QLabel*>()->text().contains("Which terminal did Data1.txt come from?"));
    }

    // A delivery the rules cannot take on their own is asked about: No
    // adds nothing, Yes adds all its records as new. No terminal named adds nothing.
    void asks_before_adding_an_anomaly() {
        write_text(inbox() + "/Data1.txt", kTwoRecords);
        window_for({arrived("Data1.txt", "Data1.txt", 60)});
        const QString store = f.path("counts.sqlite");
        f.dialogs->fileNames = {store};
        push("add-to-collection")->click();
        QCOMPARE(store_rows(store, "Data1").size(), 2);

        // Soap's count changed by hand.
        write_text(inbox() + "/Data1 (2).txt", "A;b   00122026/12/1314:05:09\r\nSoap  00092026/12/1314:06:00\r\n" +
                                                   std::string(kThirdRecord));
        window_for({arrived("Data1.txt", "Data1 (2).txt", 90)});
        terminalAnswer = QString();
        f.dialogs->fileNames = {store};
        push("add-to-collection")->click();
        QCOMPARE(w->status_line()->text(), QStringLiteral("Nothing was added: no terminal was named."));
        QVERIFY(f.shown("question").isEmpty());

        terminalAnswer = QStringLiteral("shelf-3");
        f.dialogs->answers = {DialogAnswer::No};
        f.dialogs->fileNames = {store};
        push("add-to-collection")->click();
        QCOMPARE(f.shown("question").size(), 1);
        QVERIFY2(f.shown("question").back().contains("line 2 differs"), qPrintable(f.shown("question").back()));
        QVERIFY2(f.shown("question").back().endsWith("Add all its records to the collection as new records of shelf-3?"),
                 qPrintable(f.shown("question").back()));
        QVERIFY2(w->status_line()->text().contains("Data1 (2).txt: not added: it neither begins with"),
                 qPrintable(w->status_line()->text()));
        QCOMPARE(store_rows(store, "Data1").size(), 2);

        f.dialogs->answers = {DialogAnswer::Yes};
        f.dialogs->fileNames = {store};
        push("add-to-collection")->click();
        QVERIFY2(w->status_line()->text().contains("Data1 (2).txt: 3 records added to Data1 from shelf-3 (added as new when asked"),
                 qPrintable(w->status_line()->text()));
        QCOMPARE(store_rows(store, "Data1").size(), 5);
        QVERIFY(f.shown("error").isEmpty());
    }

    // A store the files cannot go into says why, adds nothing and leaves
    // the received files as they came.
    void a_refused_store_adds_nothing_and_keeps_the_files() {
        write_text(inbox() + "/Data1.txt", kTwoRecords);
        const QString store = f.path("counts.sqlite");
        // The store was filled while the Data page had three fields.
        *f.definition = fixed_layout(3);
        write_text(inbox() + "/Old.txt", "Old   0001abcd2026/12/0110:00:00\r\n");
        {
            std::string error;
            auto opened = open_sqlite_store(store.toStdString(), error);
            QVERIFY2(opened, error.c_str());
            CollectingSink misfits;
            Delivery old;
            old.path = (inbox() + "/Old.txt").toStdString();
            old.terminal = "shelf-3";
            QCOMPARE(collect_data_file(*opened, *f.definition, 0, old, misfits).outcome, CollectResult::Outcome::added);
        }
        *f.definition = fixed_layout(2);
        window_for({arrived("Data1.txt", "Data1.txt", 60)});
        f.dialogs->fileNames = {store};
        push("add-to-collection")->click();
        QCOMPARE(f.shown("error").size(), 1);
        const QString error = f.shown("error").back();
        QVERIFY2(error.startsWith("Data1.txt: not added: the store's table \"Data1\" has another layout"), qPrintable(error));
        QVERIFY2(error.contains("only in the store: \"Var 3\""), qPrintable(error));
        QVERIFY2(error.endsWith("The received files stay in " + inbox() + "."), qPrintable(error));
        QVERIFY(w->status_line()->text().contains("Data1.txt: not added"));
        QCOMPARE(store_rows(store, "Data1").size(), 1);
        QCOMPARE(read_text(inbox() + "/Data1.txt"), std::string(kTwoRecords));

        // Not a store at all: said once, the file untouched.
        write_text(f.path("notes.sqlite"), "these are my notes, not a database\n");
        f.dialogs->fileNames = {f.path("notes.sqlite")};
        push("add-to-collection")->click();
        QCOMPARE(f.shown("error").size(), 2);
        QVERIFY2(f.shown("error").back().contains("nothing was added.\n\nThe received files stay in " + inbox()),
                 qPrintable(f.shown("error").back()));
        QCOMPARE(read_text(f.path("notes.sqlite")), std::string("these are my notes, not a database\n"));
        QCOMPARE(read_text(inbox() + "/Data1.txt"), std::string(kTwoRecords));
    }

    // Two terminals' Data1.txt make one table, written with the separator
    // and BOM chosen; the choices are there again in the next window.
    void exports_the_data_files_as_one_csv_with_the_choices_kept() {
        write_text(inbox() + "/Data1.txt", kTwoRecords);
        write_text(inbox() + "/Data1 (2).txt", kThirdRecord);
        write_text(inbox() + "/notes.txt", "x\r\n");
        window_for({arrived("Data1.txt", "Data1.txt", 60), arrived("notes.txt", "notes.txt", 3),
                    arrived("Data1.txt", "Data1 (2).txt", 30)});
        CsvChoices* choices = w->csv_choices();
        QCOMPARE(choices->options().separator, ',');
        QVERIFY(!choices->options().bom);
        choices->separator_box()->setCurrentIndex(1);
        choices->bom_box()->setChecked(true);
        QVERIFY(w->select_file("notes.txt")); // the export still takes the data file
        f.dialogs->fileNames = {f.path("out")};
        push("export-csv")->click();
        QCOMPARE(f.dialogs->shown.back().text, inbox() + "/Data1.csv");
        QCOMPARE(read_text(f.path("out.csv")),
                 std::string("\xEF\xBB\xBF"
                             "Var 1;Var 2;Date;Time;File;Line\r\n"
                             "\"A;b\";0012;2026-12-13;14:05:09;Data1.txt;1\r\n"
                             "Soap;0003;2026-12-13;14:06:00;Data1.txt;2\r\n"
                             "Tea;0007;2026-12-14;15:00:00;Data1 (2).txt;1\r\n"));
        QCOMPARE(w->status_line()->text(),
                 "3 records of Data1.txt, Data1 (2).txt exported to " + f.path("out.csv"));

        const TableOptions kept = f.settings->csv_options();
        QCOMPARE(kept.separator, ';');
        QVERIFY(kept.bom);
        CsvChoices again(*f.settings);
        QCOMPARE(again.separator_box()->currentIndex(), 1);
        QVERIFY(again.bom_box()->isChecked());

        // A line that does not fit is named and left out; the rest is written.
        write_text(inbox() + "/Data1 (2).txt", "short\r\n");
        f.dialogs->fileNames = {f.path("out")};
        push("export-csv")->click();
        QVERIFY2(w->status_line()->text().startsWith("2 records of Data1.txt, Data1 (2).txt exported to "),
                 qPrintable(w->status_line()->text()));
        QVERIFY2(w->status_line()->text().contains("1 line left out"), qPrintable(w->status_line()->text()));
        QVERIFY2(w->status_line()->text().contains("Data1 (2).txt:1"), qPrintable(w->status_line()->text()));

        // A target that cannot be written says so and leaves no status behind.
        QDir(f.folder->path()).mkdir("taken.csv");
        f.dialogs->fileNames = {f.path("taken.csv")};
        push("export-csv")->click();
        QVERIFY2(f.shown("error").back().startsWith(f.path("taken.csv") + ": cannot be written"),
                 qPrintable(f.shown("error").back()));
        QVERIFY(w->status_line()->text().isEmpty());
    }
};

QTEST_MAIN(ReceivedFilesTest)
#include "received_files_test.moc"
