// The transfer controller driven on a plain widget, without the main
// window: Transmit reaching lrzsz's rb over a socat pty pair, and the port
// that cannot be opened, asked for again until the user cancels.
#include "shell/definition_document.h"
#include "shell/serial_ports.h"
#include "shell/transfer_controller.h"
#include "shell_fixture.h"

#include "tests/support/files.h"
#include "tests/support/pty_peer.h"

#include <QSignalSpy>
#include <QtTest>

using namespace formwick;
using namespace formwick::test;

namespace {
constexpr int kPort = 62;
} // namespace

class TransferControllerTest : public QObject {
    Q_OBJECT
    ShellFixture f;
    QWidget owner; // where the controller's dialogs and windows belong
    std::unique_ptr<TransferController> transfers;
    QStringList portAsked; // why the port was asked for, each time

    // The controller on a plain widget; the port question takes `answers`
    // in turn, then cancels.
    void make_controller(std::vector<int> answers = {}) {
        f.document = std::make_unique<DefinitionDocument>(*f.definition, *f.settings);
        transfers = std::make_unique<TransferController>(owner, *f.document, *f.settings, *f.dialogs);
        transfers->set_port_question([this, answers](int, const QString& why) mutable -> std::optional<int> {
            portAsked << why;
            if (answers.empty()) return std::nullopt;
            const int port = answers.front();
            answers.erase(answers.begin());
            return port;
        });
    }

private slots:
    void init() {
        f.reset();
        portAsked.clear();
    }
    void cleanup() {
        transfers.reset();
        f.close();
        QDir(port_links_folder()).removeRecursively();
    }

    void transmit_sends_the_chosen_file_and_shows_its_progress() {
        test::PtyPeer peer;
        std::string why;
        if (test::find_ymodem_receiver().empty()) QSKIP("rb is not installed (Debian package lrzsz)");
        if (!peer.start(why)) QSKIP(why.c_str());
        QVERIFY2(peer.start_receiver({}, why), why.c_str());
        QVERIFY(link_port(kPort, QString::fromStdString(peer.sender_end())));
        make_controller();
        f.settings->choose_port(kPort);
        write_text(f.path("STOCK.HIX"), ":00000001FF\r\n");
        f.dialogs->fileNames = {f.path("STOCK.HIX")};
        transfers->cmd_transmit();
        QVERIFY(portAsked.isEmpty());
        QCOMPARE(f.dialogs->shown.back().title, QStringLiteral("Transmit Build Application"));
        QVERIFY(transfers->progress_window().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!transfers->driver().running(), 30000);
        QCOMPARE(formwick::testing::read_file(peer.received() / "STOCK.HIX"), read_text(f.path("STOCK.HIX")));
        QVERIFY(transfers->progress_window().text().contains("STOCK.HIX sent"));
        QVERIFY(transfers->progress_window().hide_timer_active());
    }

    // A chosen port that does not open brings the question with the reason,
    // again after each choice that fails; Cancel sends nothing. Receive asks
    // the same, after the folder was taken.
    void a_port_that_does_not_open_is_asked_for_until_cancelled() {
        make_controller({5});
        f.settings->choose_port(3);
        transfers->driver().set_device_folder(f.folder->path()); // no ttyS2 or ttyS4 there
        write_text(f.path("app.HIX"), ":00000001FF\r\n");
        f.dialogs->fileNames = {f.path("app.HIX")};
        QSignalSpy events(&transfers->driver(), &SerialTransferDriver::progress);
        transfers->cmd_transmit();
        QCOMPARE(portAsked.size(), 2);
        QVERIFY2(portAsked[0].contains("/ttyS2: "), qPrintable(portAsked[0]));
        QVERIFY2(portAsked[1].contains("/ttyS4: "), qPrintable(portAsked[1]));
        QCOMPARE(f.settings->port(), 5); // the choice was kept
        QVERIFY(events.isEmpty());
        QVERIFY(transfers->progress_window().isHidden());

        QDir(f.folder->path()).mkdir("inbox");
        f.dialogs->fileNames = {f.path("inbox")};
        QSignalSpy chosen(transfers.get(), &TransferController::receiveFolderChosen);
        transfers->cmd_receive_data_files();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(f.settings->chosen_receive_folder(), f.path("inbox"));
        QCOMPARE(portAsked.size(), 3);
        QVERIFY(events.isEmpty());
        QVERIFY(!transfers->received_files_window());
    }
};

QTEST_MAIN(TransferControllerTest)
#include "transfer_controller_test.moc"
