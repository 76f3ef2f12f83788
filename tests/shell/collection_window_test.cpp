// The Collection window offscreen, opened from the main window's menu on a
// small store of counts (tests/support/count_store.h): the deliveries, the
// records sorted and filtered, counted against expected with its known
// differences, and each export read back.
#include "shell/collection_charts_view.h"
#include "shell/chart_painter.h"
#include "shell/collection_record_model.h"
#include "shell/collection_window.h"
#include "shell/counted_view.h"
#include "shell/csv_choices.h"
#include "shell/store_location_dialog.h"
#include "shell_fixture.h"
#include "tests/support/command.h"
#include "tests/support/count_store.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <cstdlib>
#include <ctime>

using namespace formwick;
using namespace formwick::test;

namespace {

// The texts of the first column of each row of `view`, top down.
QStringList first_column(QTableView* view) {
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r) out << view->model()->index(r, 0).data().toString();
    return out;
}

// A click on the header of column `c`, as the user makes it.
void click_header(QTableView* view, int c) {
    QHeaderView* header = view->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
}

QStringList column_of(QTableView* view, int c) {
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r) out << view->model()->index(r, c).data().toString();
    return out;
}

} // namespace

class CollectionWindowTest : public QObject {
    Q_OBJECT
    ShellFixture f;
    CollectionWindow* window = nullptr;

    // The store location dialog answered "A file on this PC"; the file
    // dialog after it is the scripted one.
    void answer_with_a_file() {
        f.window->collections().set_store_asker([this](QWidget* parent, StorePurpose purpose) {
            StoreLocationDialog dialog(purpose, *f.dialogs, *f.settings, QString(), parent);
            dialog.findChild<QRadioButton*>("store-file")->setChecked(true);
            dialog.findChild<QPushButton*>("choose-store")->click();
            return dialog.location();
        });
    }

    // The store made and opened through Communication > Open Collection.
    bool open_collection() {
        std::string error;
        if (!testing::make_count_store(f.path("Counts.sqlite").toStdString(), error)) {
            qWarning() << error.c_str();
            return false;
        }
        if (!f.open_window()) return false;
        answer_with_a_file();
        f.dialogs->fileNames.push_back(f.path("Counts.sqlite"));
        QMenu* menu = f.open_menu();
        QAction* open = menu ? action(menu->findChild<QMenu*>("communication"), "open-collection") : nullptr;
        if (!open) return false;
        open->trigger();
        window = f.window->findChild<CollectionWindow*>();
        return window != nullptr;
    }

    void choose(QComboBox* box, const QString& text) {
        box->showPopup();
        box->hidePopup();
        const int at = box->findText(text);
        QVERIFY2(at >= 0, qPrintable(text));
        box->setCurrentIndex(at);
        emit box->activated(at);
    }

private slots:
    void initTestCase() {
        // The day a row without a date counts on is the local day of receipt.
        qputenv("TZ", "UTC");
        tzset();
    }
    void init() { f.reset(); }
    void cleanup() {
        window = nullptr;
        f.close();
    }

    void deliveries_are_listed_in_words() {
        QVERIFY(open_collection());
        QTableWidget* list = window->deliveries();
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(row(list, 0), QStringList({"T1", "Counts.txt", "2026-12-01 16:00:00", "2", "A new delivery: all its records"}));
        QCOMPARE(row(list, 1).last(), QStringLiteral("The records after the previous delivery"));
        QCOMPARE(row(list, 4), QStringList({"T3", "Counts.txt", "2026-12-03 18:00:00", "2", "The terminal's whole current count"}));
        QVERIFY(list->item(0, 3)->textAlignment() & Qt::AlignRight);
        // Escape closes the window, as it does the other tool windows.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void records_are_labelled_sorted_and_filtered() {
        QVERIFY(open_collection());
        QTableView* view = window->records();
        QCOMPARE(headers(view), QStringList({"Article", "Quantity", "date", "Terminal", "Received"}));
        QCOMPARE(view->model()->rowCount(), 9);
        QCOMPARE(window->findChild<QLabel*>("record-count")->text(), QStringLiteral("9 records"));
        QCOMPARE(view->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
        // The quantity that is no number is tinted as a line that does not fit.
        QVERIFY(view->model()->index(5, 1).data(Qt::BackgroundRole).isValid());
        QVERIFY(!view->model()->index(4, 1).data(Qt::BackgroundRole).isValid());

        // A click on Quantity sorts by value, a second click turns it round.
        click_header(view, 1);
        QCOMPARE(column_of(view, 1), QStringList({"1", "1", "2", "3", "4", "5", "7", "9", "x"}));
        click_header(view, 1);
        QCOMPARE(column_of(view, 1).first(), QStringLiteral("x"));

        // Terminal, day and text narrow it down, in the order sorted.
        choose(window->terminal_box(), "T1");
        QCOMPARE(column_of(view, 1), QStringList({"5", "3", "2", "1"}));
        QCOMPARE(window->findChild<QLabel*>("record-count")->text(), QStringLiteral("4 records shown"));
        choose(window->day_box(), "2026-12-02"); // 0009999 has no date: received that day
        QCOMPARE(first_column(view), QStringList({"0004711", "0009999"}));
        window->text_box()->setText(QStringLiteral("999"));
        emit window->text_box()->returnPressed();
        QCOMPARE(first_column(view), QStringList({"0009999"}));
        choose(window->terminal_box(), "All terminals");
        choose(window->day_box(), "All days");
        window->text_box()->setText(QStringLiteral("815"));
        emit window->text_box()->returnPressed();
        QCOMPARE(column_of(view, 3), QStringList({"T2", "T1"})); // x before 2, descending
    }

    void counted_against_expected_shows_the_known_differences() {
        QVERIFY(open_collection());
        window->tabs()->setCurrentIndex(3);
        CountedView* counted = window->counted_view();
        QCOMPARE(counted->counted_box()->currentText(), QStringLiteral("Quantity"));
        QCOMPARE(counted->expected_box()->currentText(), QStringLiteral("Ordered (Articles)"));
        // 0004711: 5 + 3 + 4 + T3's latest 1 = 13 of 12; 0000815: 2 (x is no number) of 4;
        // 0000042: T3's latest 7 of 7; 0000777 never counted; 0009999 never expected.
        QTableWidget* table = counted->table();
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(row(table, 0), QStringList({"0000777", "Saw", "2", "never counted", "-2"}));
        QCOMPARE(row(table, 1), QStringList({"0000815", "Nails", "4", "2", "-2"}));
        QCOMPARE(row(table, 2), QStringList({"0004711", "Hammer", "12", "13", "1"}));
        QCOMPARE(row(table, 3), QStringList({"0009999", "", "never expected", "1", "1"}));
        QCOMPARE(row(table, 4), QStringList({"0000042", "Glue", "7", "7", "0"}));
        QVERIFY2(counted->totals()->text().contains(QStringLiteral("Expected in all 25, counted in all 23. 4 keys differ")),
                 qPrintable(counted->totals()->text()));
        // The charts: records per day and terminal, and Quantity's total per day.
        QCOMPARE(window->charts_view()->charts().size(), 2);
        QCOMPARE(QString::fromStdString(window->charts_view()->charts()[0]->data().title), QStringLiteral("Records per day and terminal"));
        QCOMPARE(window->charts_view()->charts()[0]->data().series.size(), 3u);
        // Another expected field counts again: descriptions are no quantities.
        counted->expected_box()->setCurrentIndex(counted->expected_box()->findText(QStringLiteral("Description (Articles)")));
        QCOMPARE(counted->expected_box()->currentText(), QStringLiteral("Description (Articles)"));
        QCOMPARE(row(counted->table(), 0).mid(2), QStringList({"0", "13", "13"}));
    }

    void exports_read_back() {
        QVERIFY(open_collection());
        choose(window->terminal_box(), "T2");
        // CSV: the records shown, with the separator chosen.
        window->csv_choices()->set_options({TableFormat::csv, ';', false, true});
        f.dialogs->fileNames.push_back(f.path("T2.csv"));
        window->findChild<QPushButton*>("export-csv")->click();
        QCOMPARE(QString::fromStdString(read_text(f.path("T2.csv"))),
                 QStringLiteral("Article;Quantity;date;Terminal;Received\r\n"
                                "0004711;4;2026-12-02;T2;2026-12-02T17:00:00Z\r\n"
                                "0000815;x;2026-12-02;T2;2026-12-02T17:00:00Z\r\n"));
        QVERIFY2(window->status()->text().contains(QStringLiteral("2 records exported")), qPrintable(window->status()->text()));

        // The workbook: the records shown, and counted against expected.
        f.dialogs->fileNames.push_back(f.path("T2.xlsx"));
        window->findChild<QPushButton*>("export-workbook")->click();
        QVERIFY2(QFileInfo::exists(f.path("T2.xlsx")), qPrintable(f.dialogs->texts().join(u'\n')));
        const auto read = testing::run_command("/usr/bin/python3 -c 'import openpyxl'", f.folder->path().toStdString());
        if (read.status == 0) {
            const auto book = testing::run_command("/usr/bin/python3 " FORMWICK_READ_WORKBOOK " '" + f.path("T2.xlsx").toStdString() + "'",
                                                   f.folder->path().toStdString());
            QCOMPARE(book.status, 0);
            const QString text = QString::fromStdString(book.out);
            for (const char* line : {"sheet Counts", "A1 s Article", "E1 s Received", "A2 s 0004711", "B2 n 4", "C2 d 2026-12-02",
                                     "B3 s x", "D3 s T2", "sheet Counted against expected", "A2 s 0000777", "D2 s never counted",
                                     "C4 n 12", "D4 n 13", "E4 n 1"})
                QVERIFY2(text.contains(QString::fromLatin1(line)), qPrintable(QString::fromLatin1(line) + u'\n' + text));
        } else {
            qWarning("python3-openpyxl is missing: the workbook is not read back");
        }

        // The report: the page the report command writes, with its figures.
        f.dialogs->fileNames.push_back(f.path("Counts.html"));
        window->findChild<QPushButton*>("save-report")->click();
        const QString page = QString::fromStdString(read_text(f.path("Counts.html")));
        for (const char* figure : {"Records per day and terminal", "Counted against expected", "Ordered", "never counted",
                                   "<td class=\"n\">13</td>", "SQLite file"})
            QVERIFY2(page.contains(QString::fromLatin1(figure)), figure);
        QVERIFY(f.shown("error").isEmpty());
    }

    void a_write_that_fails_says_so_and_leaves_no_file() {
        QVERIFY(open_collection());
        QDir(f.folder->path()).mkdir(QStringLiteral("taken.csv"));
        f.dialogs->fileNames.push_back(f.path("taken.csv"));
        window->findChild<QPushButton*>("export-csv")->click();
        QCOMPARE(f.shown("error").size(), 1);
        QVERIFY(QFileInfo(f.path("taken.csv")).isDir());
    }

    void a_file_that_is_no_store_is_refused() {
        write_text(f.path("Notes.sqlite"), "not a store");
        QVERIFY(f.open_window());
        answer_with_a_file();
        f.dialogs->fileNames.push_back(f.path("Notes.sqlite"));
        f.window->collections().cmd_open_collection();
        QVERIFY(!f.window->findChild<CollectionWindow*>());
        QCOMPARE(f.shown("error").size(), 1);
    }
};

QTEST_MAIN(CollectionWindowTest)
#include "collection_window_test.moc"
