// "Receive Data Files..." of the main window, offscreen, with lrzsz's sb as
// the terminal on a socat pty pair: the folder asked for and remembered, the
// progress window, the list of what arrived; and the progress window after
// Cancel, for Transmit and Receive alike.
#include "comm/loader_event.h"
#include "shell/data_files_receiver.h"
#include "shell/formwick_dlg.h"
#include "shell/receive_data_files.h"
#include "shell/serial_ports.h"
#include "shell/stored_settings.h"
#include "widgets/dialogs.h"

#include "pty_peer.h"
#include "read_whole_file.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fstream>

using namespace formwick;

namespace {

constexpr int kPort = 61;

QAction* action(QWidget* menu, const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); }

} // namespace

class ReceiveDataFilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<CParameters> definition;
    std::unique_ptr<CFormwickConfig> config;
    std::unique_ptr<StoredSettings> settings;
    std::unique_ptr<CScriptedDialogs> dialogs;
    std::unique_ptr<CFormwickDlg> window;

    QString path(const QString& name) const { return QDir(folder->path()).filePath(name); }

    void open_window() {
        std::ofstream(path("Formwick.CFG").toStdString()) << "[GLOBAL]\r\nCOM=" << kPort << "\r\nTERMINAL=1\r\n";
        config->load(path("Formwick.CFG").toStdString());
        settings = std::make_unique<StoredSettings>(*config);
        window = std::make_unique<CFormwickDlg>(*definition, *settings, *dialogs, path("RAM_DISK").toStdString());
        QVERIFY(window->open(model_of_setting(config->terminal())));
        window->show();
    }
    QMenu* open_menu() {
        window->show_context_menu(window->mapToGlobal(QPoint(100, 100)));
        return window->context_menu();
    }
    DataFilesReceiver* receiver() const { return window->findChild<DataFilesReceiver*>(); }

    // sb sending `files` (made in the peer's folder) to the port of the settings.
    bool start_sb(test::PtyPeer& peer, const std::vector<std::pair<std::string, std::size_t>>& files,
                  std::vector<std::string> options = {"-k"}) {
        std::string why;
        if (test::find_ymodem_sender().empty()) {
            QTest::qSkip("sb is not installed (Debian package lrzsz)", __FILE__, __LINE__);
            return false;
        }
        if (!peer.start(why)) {
            QTest::qSkip(why.c_str(), __FILE__, __LINE__);
            return false;
        }
        for (const auto& [name, size] : files) {
            std::string bytes(size, '\0');
            for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + size);
            std::ofstream(peer.folder() / name, std::ios::binary) << bytes;
            options.push_back(name);
        }
        QDir().mkpath(port_links_folder());
        const QString link = QDir(port_links_folder()).filePath(QStringLiteral("COM%1").arg(kPort));
        QFile::remove(link);
        if (!QFile::link(QString::fromStdString(peer.sender_end()), link)) return false;
        return peer.start_sender(options, why) && peer.hold_far_end(why);
    }

private slots:
    void message_lists_each_file_and_says_why_once() {
        QCOMPARE(received_files_message({"A.TXT arrived: 3 bytes", "B.TXT arrived as B (2).TXT: 0 bytes"},
                                        "2 files received into /x"),
                 QStringLiteral("A.TXT arrived: 3 bytes\nB.TXT arrived as B (2).TXT: 0 bytes\n\n2 files received into /x"));
        QCOMPARE(received_files_message({"A.TXT arrived: 3 bytes", "B.TXT did not arrive: The sender cancelled the transfer"},
                                        "The sender cancelled the transfer"),
                 QStringLiteral("A.TXT arrived: 3 bytes\nB.TXT did not arrive: The sender cancelled the transfer"));
        QCOMPARE(received_files_message({}, "0 files received into /x"), QStringLiteral("0 files received into /x"));
    }

    void init() {
        QSettings("Formwick", "Formwick").clear();
        folder = std::make_unique<QTemporaryDir>();
        QDir(folder->path()).mkdir("RAM_DISK");
        QDir(folder->path()).mkdir("inbox");
        definition = std::make_unique<CParameters>();
        config = std::make_unique<CFormwickConfig>();
        dialogs = std::make_unique<CScriptedDialogs>();
    }
    void cleanup() {
        window.reset();
        QDir(port_links_folder()).removeRecursively();
    }

    void menu_entry_follows_transmit_and_a_cancelled_folder_does_nothing() {
        open_window();
        QMenu* menu = open_menu();
        QMenu* communication = menu->findChild<QMenu*>("communication");
        QVERIFY(communication);
        QStringList texts;
        for (QAction* a : communication->actions()) texts << a->text();
        QCOMPARE(texts, QStringList({"COM port", "Transmit Build Application", "Receive Data Files..."}));
        action(menu, "receive")->trigger();
        QCOMPARE(dialogs->shown.size(), std::size_t(1));
        QCOMPARE(dialogs->shown[0].kind, QStringLiteral("folder"));
        QCOMPARE(dialogs->shown[0].title, QStringLiteral("Receive Data Files"));
        QCOMPARE(dialogs->shown[0].text, QDir::homePath()); // nothing remembered yet
        QVERIFY(!receiver()->running());
        QVERIFY(window->progress_window().isHidden());
    }

    void files_arrive_and_are_listed() {
        test::PtyPeer peer;
        if (!start_sb(peer, {{"Data1.txt", 2500}, {"Data2.txt", 0}})) return;
        open_window();
        std::ofstream(path("inbox/Data1.txt").toStdString()) << "kept";
        dialogs->fileNames = {path("inbox")};
        action(open_menu(), "receive")->trigger();
        QVERIFY(receiver()->running());
        QCOMPARE(QString::fromStdString(receiver()->device()), QDir(port_links_folder()).filePath("COM61"));
        QVERIFY(window->progress_window().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!receiver()->running(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(dialogs->shown.size() == 2, 10000);
        QCOMPARE(dialogs->shown[1].kind, QStringLiteral("information"));
        QCOMPARE(dialogs->shown[1].title, QStringLiteral("Receive Data Files"));
        QCOMPARE(dialogs->shown[1].text, "Data1.txt arrived as Data1 (2).txt: 2500 bytes\n"
                                         "Data2.txt arrived: 0 bytes\n\n"
                                         "2 files received into " + path("inbox"));
        QCOMPARE(test::read_file((path("inbox") + "/Data1 (2).txt").toStdString()),
                 test::read_file(peer.folder() / "Data1.txt"));
        QCOMPARE(test::read_file(path("inbox/Data1.txt").toStdString()), std::string("kept"));
        QVERIFY(window->progress_window().hide_timer_active());
        QVERIFY(window->progress_window().text().startsWith("2 files received"));
        // The folder is remembered for the next time.
        QCOMPARE(receive_folder(*settings), path("inbox"));
        action(open_menu(), "receive")->trigger();
        QCOMPARE(dialogs->shown.back().kind, QStringLiteral("folder"));
        QCOMPARE(dialogs->shown.back().text, path("inbox"));
    }

    void failures_stay_in_the_progress_window() {
        open_window(); // port 61 has no device
        dialogs->fileNames = {path("inbox")};
        action(open_menu(), "receive")->trigger();
        QVERIFY(!receiver()->running());
        QVERIFY(window->progress_window().isVisible());
        QVERIFY(window->progress_window().text().startsWith("Cannot open the serial port"));
        QVERIFY(!window->progress_window().hide_timer_active());
        QCOMPARE(dialogs->shown.size(), std::size_t(1)); // only the folder: no list of nothing
    }

    // The final "Aborted" event comes a moment after Cancel, once the other
    // side has stopped; it must not bring the window back.
    void aborted_after_cancel_keeps_the_window_hidden() {
        open_window();
        CProgressWnd& progress = window->progress_window();
        emit window->transmitter().progress(30, static_cast<int>(LoaderStatus::Sending), "Sending APP.HIX");
        QVERIFY(progress.isVisible());
        QTest::mouseClick(progress.cancel_button(), Qt::LeftButton);
        QVERIFY(progress.isHidden());
        emit window->transmitter().progress(30, static_cast<int>(LoaderStatus::Aborted), "Transfer aborted");
        QVERIFY(progress.isHidden());
        QVERIFY(!progress.hide_timer_active());
        // The next transfer shows it again.
        emit window->transmitter().progress(0, static_cast<int>(LoaderStatus::Waiting), "Waiting");
        QVERIFY(progress.isVisible());
    }

    void cancel_while_receiving_stops_the_sender_and_stays_hidden() {
        test::PtyPeer peer;
        if (!start_sb(peer, {{"BIG.DAT", 1 << 20}})) return;
        open_window();
        dialogs->fileNames = {path("inbox")};
        action(open_menu(), "receive")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(window->progress_window().position() >= 5 || !receiver()->running(), 60000);
        QVERIFY(receiver()->running());
        QVERIFY(window->progress_window().text().startsWith("Receiving BIG.DAT"));
        QTest::mouseClick(window->progress_window().cancel_button(), Qt::LeftButton);
        QSignalSpy events(receiver(), &DataFilesReceiver::progress);
        QTRY_VERIFY_WITH_TIMEOUT(!receiver()->running(), 20000);
        QCOMPARE(events.last().at(1).toInt(), static_cast<int>(LoaderStatus::Aborted));
        QVERIFY(window->progress_window().isHidden());
        QVERIFY(peer.sender().wait(std::chrono::milliseconds(20000)) > 0);
        QVERIFY(QDir(path("inbox")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        // Nothing arrived whole, and the user knows they cancelled: no message.
        QCoreApplication::processEvents(); // where a message would be posted
        QCOMPARE(dialogs->shown.size(), std::size_t(1));
        QCOMPARE(receiver()->results(), QStringList({"BIG.DAT did not arrive: Transfer aborted"}));
    }
};

QTEST_MAIN(ReceiveDataFilesTest)
#include "receive_data_files_test.moc"
