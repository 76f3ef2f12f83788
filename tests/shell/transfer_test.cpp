// Transmit from the main window: the port it opens first (the COM port
// dialog when none was chosen or it cannot be opened), the progress window
// that follows the transfer, and real transfers to lrzsz's rb over a socat
// pty pair; closing the window while a transfer runs asks first.
#include "appfile/definition_file.h"
#include "shell/serial_ports.h"
#include "shell_fixture.h"

#include "tests/support/pty_peer.h"
#include "tests/support/files.h"

#include <QPushButton>

#include <deque>
#include <optional>
#include <QSignalSpy>
#include <QtTest>

using namespace formwick;
using namespace formwick::test;

class TransferTest : public QObject {
    Q_OBJECT
    ShellFixture f;

    // Sends a built application from the window to rb. `size` bytes of
    // filler in place of a built application when not 0.
    void start_transfer_to_rb(test::PtyPeer& peer, const std::vector<std::string>& rb_options, std::size_t size = 0) {
        std::string why;
        if (test::find_ymodem_receiver().empty()) QSKIP("rb is not installed (Debian package lrzsz)");
        if (!peer.start(why)) QSKIP(why.c_str());
        QVERIFY2(peer.start_receiver(rb_options, why), why.c_str());
        QVERIFY(link_port(60, QString::fromStdString(peer.sender_end())));
        QVERIFY(f.open_window());
        f.settings->choose_port(60);
        set_prompt(*f.definition, "Sent");
        CollectingSink sink;
        if (size)
            write_text(f.path("STOCK.HIX"), std::string(size, 'x'));
        else
            QVERIFY(write_definition(f.path("STOCK.HIX").toStdString(), *f.definition, DefinitionFormat::Hix, sink));
        f.dialogs->fileNames = {f.path("STOCK.HIX")};
        action(f.open_menu(), "transmit")->trigger();
        QCOMPARE(QString::fromStdString(f.window->transfers().driver().device()), QDir(port_links_folder()).filePath("COM60"));
    }

    // The port questions asked, and the answers they get in turn (none left:
    // Cancel).
    struct PortQuestions {
        std::vector<std::pair<int, QString>> asked;
        std::deque<int> answers;
    };
    void script_port_question(PortQuestions& questions) {
        f.window->transfers().set_port_question([&questions](int current, const QString& why) -> std::optional<int> {
            questions.asked.emplace_back(current, why);
            if (questions.answers.empty()) return std::nullopt;
            const int port = questions.answers.front();
            questions.answers.pop_front();
            return port;
        });
    }

private slots:
    void init() { f.reset(); }
    void cleanup() {
        f.close();
        QDir(port_links_folder()).removeRecursively();
    }

    // A port nobody chose is asked for first, even when the stored default
    // exists; Cancel there sends nothing and shows no progress.
    void transmit_asks_for_a_port_never_chosen() {
        QVERIFY(f.open_window()); // COM=3, not chosen
        write_text(f.path("ttyS2"), "");
        f.window->transfers().driver().set_device_folder(f.folder->path());
        write_text(f.path("app.HIX"), ":00000001FF\r\n");
        PortQuestions questions;
        script_port_question(questions);
        f.dialogs->fileNames = {f.path("app.HIX")};
        QSignalSpy events(&f.window->transfers().driver(), &SerialTransferDriver::progress);
        action(f.open_menu(), "transmit")->trigger();
        QCOMPARE(questions.asked.size(), std::size_t(1));
        QCOMPARE(questions.asked[0].first, 3);
        QCOMPARE(questions.asked[0].second, QStringLiteral("Choose the serial port the terminal is connected to."));
        QVERIFY(events.isEmpty());
        QVERIFY(!f.window->transfers().driver().running());
        QVERIFY(f.window->transfers().progress_window().isHidden());
        QVERIFY(!f.settings->port_chosen());
    }

    // A chosen port that cannot be opened brings the dialog up with the
    // reason, again after each choice that fails, until the user cancels.
    void transmit_asks_again_while_the_port_cannot_be_opened() {
        QVERIFY(f.open_window());
        f.settings->choose_port(3);
        f.window->transfers().driver().set_device_folder(f.folder->path()); // no ttyS2 or ttyS4 there
        write_text(f.path("app.HIX"), ":00000001FF\r\n");
        PortQuestions questions;
        questions.answers = {5};
        script_port_question(questions);
        f.dialogs->fileNames = {f.path("app.HIX")};
        action(f.open_menu(), "transmit")->trigger();
        QCOMPARE(questions.asked.size(), std::size_t(2));
        QCOMPARE(questions.asked[0].first, 3);
        QVERIFY2(questions.asked[0].second.startsWith("Cannot open the serial port " + f.folder->path() + "/ttyS2: "),
                 qPrintable(questions.asked[0].second));
        QCOMPARE(questions.asked[1].first, 5); // the choice was kept
        QVERIFY(questions.asked[1].second.contains("/ttyS4: "));
        QCOMPARE(f.settings->port(), 5);
        QVERIFY(!f.window->transfers().driver().running());
        QVERIFY(f.window->transfers().progress_window().isHidden());
        // The COM port command remembers a choice too.
        f.settings->set_value("Communication/PortChosen", false);
        questions.answers = {7};
        action(f.open_menu(), "com-port")->trigger();
        QCOMPARE(questions.asked.back(), std::make_pair(5, QString()));
        QCOMPARE(f.settings->port(), 7);
        QVERIFY(f.settings->port_chosen());
    }

    // A transfer that fails after the port opened (here the file went away
    // after it was chosen) says so in the progress window, which stays up
    // with Close.
    void a_failed_transfer_says_so_and_offers_close() {
        test::PtyPeer peer;
        std::string why;
        if (!peer.start(why)) QSKIP(why.c_str());
        QVERIFY(link_port(60, QString::fromStdString(peer.sender_end())));
        QVERIFY(f.open_window());
        f.settings->choose_port(60);
        f.dialogs->fileNames = {f.path("gone.HIX")};
        action(f.open_menu(), "transmit")->trigger();
        QVERIFY(!f.window->transfers().driver().running());
        CProgressWnd& progress = f.window->transfers().progress_window();
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.windowTitle(), QStringLiteral("Transfer failed"));
        QVERIFY(progress.text().startsWith("Transfer failed.\nCannot read " + f.path("gone.HIX")));
        QCOMPARE(progress.cancel_button()->text(), QStringLiteral(" Close "));
        QVERIFY(!progress.hide_timer_active());
        QTest::mouseClick(progress.cancel_button(), Qt::LeftButton);
        QVERIFY(progress.isHidden());
        // The next transfer counts and cancels again.
        emit f.window->transfers().driver().progress(40, 2000, QStringLiteral("Waiting"));
        QCOMPARE(progress.windowTitle(), QStringLiteral("Progress [40%]"));
        QCOMPARE(progress.cancel_button()->text(), QStringLiteral(" Cancel "));
    }

    void transmit_reaches_the_receiver() {
        test::PtyPeer peer;
        start_transfer_to_rb(peer, {});
        QSignalSpy events(&f.window->transfers().driver(), &SerialTransferDriver::progress);
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->transfers().driver().running(), 30000);
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.last().at(1).toInt(), 1000);
        QCOMPARE(events.last().at(0).toInt(), 100);
        QCOMPARE(formwick::testing::read_file(peer.received() / "STOCK.HIX"), read_text(f.path("STOCK.HIX")));
        QVERIFY(f.window->transfers().progress_window().isVisible());
        QVERIFY(f.window->transfers().progress_window().hide_timer_active());
        QVERIFY(f.window->transfers().progress_window().text().contains("STOCK.HIX sent"));
    }

    void cancel_in_the_progress_window_reaches_the_receiver() {
        test::PtyPeer peer;
        // A file big enough to be under way when Cancel comes; rb would wait
        // a minute for a block, so only the cancel ends it sooner.
        start_transfer_to_rb(peer, {"--timeout", "600"}, 1 << 20);
        QTRY_VERIFY_WITH_TIMEOUT(f.window->transfers().progress_window().position() >= 5 || !f.window->transfers().driver().running(),
                                 30000);
        QVERIFY(f.window->transfers().driver().running());
        QTest::mouseClick(f.window->transfers().progress_window().cancel_button(), Qt::LeftButton);
        QSignalSpy events(&f.window->transfers().driver(), &SerialTransferDriver::progress);
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->transfers().driver().running(), 10000);
        QCOMPARE(events.last().at(1).toInt(), 1001);
        QCOMPARE(peer.receiver().wait(std::chrono::milliseconds(10000)) > 0, true);
        QVERIFY(peer.receiver_log().find("ancel") != std::string::npos);
    }

    // Closing the window while a transfer runs asks first; No keeps both.
    void closing_during_a_transfer_asks_first() {
        test::PtyPeer peer;
        start_transfer_to_rb(peer, {"--timeout", "600"}, 1 << 20);
        QVERIFY(f.window->transfers().driver().running());
        f.dialogs->answers = {DialogAnswer::No};
        QVERIFY(!f.window->close());
        QCOMPARE(f.shown("question").back(),
                 QStringLiteral("A transfer to the terminal is under way.\nStop it and close Formwick?"));
        QVERIFY(f.window->transfers().driver().running());
        f.dialogs->answers = {DialogAnswer::Yes};
        QVERIFY(f.window->close());
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->transfers().driver().running(), 10000);
    }

    void progress_hides_5s_after_the_end_not_while_under_way() {
        QVERIFY(f.open_window());
        CProgressWnd& progress = f.window->transfers().progress_window();
        emit f.window->transfers().driver().progress(40, 2000, QStringLiteral("Waiting"));
        QVERIFY(progress.isVisible());
        QVERIFY(!progress.hide_timer_active());
        QCOMPARE(progress.position(), 40);
        emit f.window->transfers().driver().progress(100, 1999, QStringLiteral("Done"));
        // Hidden by a single 5 s timer, not before: the timer itself is
        // checked, since waiting 4.5 s of real time races it on a loaded
        // machine.
        QVERIFY(progress.hide_timer_active());
        QCOMPARE(progress.hide_timer().interval(), kProgressHideMs);
        QVERIFY(progress.hide_timer().isSingleShot());
        QVERIFY(progress.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(progress.isHidden(), kProgressHideMs + 10000);
        // The next transfer's first event keeps the window up; a transfer that
        // ended well closes with the button too, its caption left as it was.
        emit f.window->transfers().driver().progress(100, 1000, QStringLiteral("Done"));
        QCOMPARE(progress.cancel_button()->text(), QStringLiteral(" Close "));
        QCOMPARE(progress.windowTitle(), QStringLiteral("Progress [100%]"));
        emit f.window->transfers().driver().progress(0, 2000, QStringLiteral("Waiting"));
        QVERIFY(!progress.hide_timer_active());
        QCOMPARE(progress.cancel_button()->text(), QStringLiteral(" Cancel "));
    }

    void progress_cancel_resets() {
        QVERIFY(f.open_window());
        CProgressWnd& progress = f.window->transfers().progress_window();
        emit f.window->transfers().driver().progress(30, 2001, QStringLiteral("Sending"));
        QTest::mouseClick(progress.cancel_button(), Qt::LeftButton);
        QVERIFY(progress.isHidden());
        QVERIFY(!progress.cancelled());
        QCOMPARE(progress.position(), 0);
        QCOMPARE(progress.text(), QString());
    }
};

QTEST_MAIN(TransferTest)
#include "transfer_test.moc"
