// Transmit from the main window: the port number, the progress window that
// follows the transfer, and real transfers to lrzsz's rb over a socat pty
// pair; closing the window while a transfer runs asks first.
#include "appfile/definition_file.h"
#include "shell/serial_ports.h"
#include "shell_fixture.h"

#include "tests/support/pty_peer.h"
#include "tests/support/files.h"

#include <QPushButton>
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
        f.settings->set_port(60);
        set_prompt(*f.definition, "Sent");
        CollectingSink sink;
        if (size)
            write_text(f.path("STOCK.HIX"), std::string(size, 'x'));
        else
            QVERIFY(write_definition(f.path("STOCK.HIX").toStdString(), *f.definition, DefinitionFormat::Hix, sink));
        f.dialogs->fileNames = {f.path("STOCK.HIX")};
        action(f.open_menu(), "transmit")->trigger();
        QCOMPARE(QString::fromStdString(f.window->transmitter().device()), QDir(port_links_folder()).filePath("COM60"));
    }

private slots:
    void init() { f.reset(); }
    void cleanup() {
        f.close();
        QDir(port_links_folder()).removeRecursively();
    }

    void transmit_uses_the_port_number_and_shows_failures() {
        QVERIFY(f.open_window()); // COM=3
        write_text(f.path("app.HIX"), ":00000001FF\r\n");
        f.window->transmitter().set_device_folder(f.folder->path());
        f.dialogs->fileNames = {f.path("app.HIX")};
        QSignalSpy events(&f.window->transmitter(), &Transmitter::progress);
        action(f.open_menu(), "transmit")->trigger();
        QCOMPARE(QString::fromStdString(f.window->transmitter().device()), f.folder->path() + "/ttyS2");
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.last().at(1).toInt(), 3001);
        CProgressWnd& progress = f.window->progress_window();
        QVERIFY(progress.isVisible());
        QVERIFY(progress.text().contains("ttyS2"));
        QVERIFY(!progress.hide_timer_active()); // a failure stays up to be read
    }

    void transmit_reaches_the_receiver() {
        test::PtyPeer peer;
        start_transfer_to_rb(peer, {});
        QSignalSpy events(&f.window->transmitter(), &Transmitter::progress);
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->transmitter().running(), 30000);
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.last().at(1).toInt(), 1000);
        QCOMPARE(events.last().at(0).toInt(), 100);
        QCOMPARE(formwick::testing::read_file(peer.received() / "STOCK.HIX"), read_text(f.path("STOCK.HIX")));
        QVERIFY(f.window->progress_window().isVisible());
        QVERIFY(f.window->progress_window().hide_timer_active());
        QVERIFY(f.window->progress_window().text().contains("STOCK.HIX sent"));
    }

    void cancel_in_the_progress_window_reaches_the_receiver() {
        test::PtyPeer peer;
        // A file big enough to be under way when Cancel comes; rb would wait
        // a minute for a block, so only the cancel ends it sooner.
        start_transfer_to_rb(peer, {"--timeout", "600"}, 1 << 20);
        QTRY_VERIFY_WITH_TIMEOUT(f.window->progress_window().position() >= 5 || !f.window->transmitter().running(),
                                 30000);
        QVERIFY(f.window->transmitter().running());
        QTest::mouseClick(f.window->progress_window().cancel_button(), Qt::LeftButton);
        QSignalSpy events(&f.window->transmitter(), &Transmitter::progress);
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->transmitter().running(), 10000);
        QCOMPARE(events.last().at(1).toInt(), 1001);
        QCOMPARE(peer.receiver().wait(std::chrono::milliseconds(10000)) > 0, true);
        QVERIFY(peer.receiver_log().find("ancel") != std::string::npos);
    }

    // Closing the window while a transfer runs asks first; No keeps both.
    void closing_during_a_transfer_asks_first() {
        test::PtyPeer peer;
        start_transfer_to_rb(peer, {"--timeout", "600"}, 1 << 20);
        QVERIFY(f.window->transmitter().running());
        f.dialogs->answers = {DialogAnswer::No};
        QVERIFY(!f.window->close());
        QCOMPARE(f.shown("question").back(),
                 QStringLiteral("A transfer to the terminal is under way.\nStop it and close Formwick?"));
        QVERIFY(f.window->transmitter().running());
        f.dialogs->answers = {DialogAnswer::Yes};
        QVERIFY(f.window->close());
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->transmitter().running(), 10000);
    }

    void progress_hides_5s_after_the_end_not_while_under_way() {
        QVERIFY(f.open_window());
        CProgressWnd& progress = f.window->progress_window();
        emit f.window->transmitter().progress(40, 2000, QStringLiteral("Waiting"));
        QVERIFY(progress.isVisible());
        QVERIFY(!progress.hide_timer_active());
        QCOMPARE(progress.position(), 40);
        emit f.window->transmitter().progress(100, 1999, QStringLiteral("Done"));
        QVERIFY(progress.hide_timer_active());
        QTest::qWait(4500);
        QVERIFY(progress.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(progress.isHidden(), 2000);
        // The next transfer's first event keeps the window up.
        emit f.window->transmitter().progress(100, 1000, QStringLiteral("Done"));
        emit f.window->transmitter().progress(0, 2000, QStringLiteral("Waiting"));
        QVERIFY(!progress.hide_timer_active());
    }

    void progress_cancel_resets() {
        QVERIFY(f.open_window());
        CProgressWnd& progress = f.window->progress_window();
        emit f.window->transmitter().progress(30, 2001, QStringLiteral("Sending"));
        QTest::mouseClick(progress.cancel_button(), Qt::LeftButton);
        QVERIFY(progress.isHidden());
        QVERIFY(!progress.cancelled());
        QCOMPARE(progress.position(), 0);
        QCOMPARE(progress.text(), QString());
    }
};

QTEST_MAIN(TransferTest)
#include "transfer_test.moc"
