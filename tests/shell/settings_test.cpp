// The shell's stored settings, folders, single-instance guard, serial port
// list and dialog, and the progress window.
#include "shell/com_select_dialog.h"
#include "shell/instance_checker.h"
#include "shell/program_folders.h"
#include "shell/progress_window.h"
#include "shell/serial_ports.h"
#include "shell_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace formwick;
using namespace formwick::test;

class SettingsTest : public QObject {
    Q_OBJECT
    ShellFixture f;

private slots:
    // Each test starts from a reset fixture, so stored settings and files written by one test are
    // not seen by the next.
    void init() { f.reset(); }
    void cleanup() {
        f.close();
        // The port links folder sits outside the fixture's folder, so links made by
        // links_number_other_devices are removed here or they would change later port lookups.
        QDir(port_links_folder()).removeRecursively();
    }

    // ------------------------------------------------------------ settings
    void settings_file_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("terminal");
        QTest::newRow("no file") << QByteArray() << 1 << 1;
        QTest::newRow("COM 4, no TERMINAL") << QByteArray("[GLOBAL]\r\nCOM=4\r\n") << 4 << 1;
        QTest::newRow("not a number reads 0") << QByteArray("[GLOBAL]\nCOM=abc\nTERMINAL=R58\n") << 0 << 0;
        QTest::newRow("empty value keeps default") << QByteArray("[GLOBAL]\nCOM=\nTERMINAL=0\n") << 1 << 0;
        // Section and key names match in any case, and spaces around the key and value are
        // trimmed, so " com = 12 " reads as port 12.
        QTest::newRow("names in either case") << QByteArray("[global]\n com = 12 \nterminal=0\n") << 12 << 0;
        QTest::newRow("other section ignored") << QByteArray("[OTHER]\nCOM=9\n[GLOBAL]\nTERMINAL=0\n") << 1 << 0;
    }
    void settings_file() {
        QFETCH(QByteArray, text);
        QFETCH(int, port);
        QFETCH(int, terminal);
        // The "no file" row writes nothing, so load has to cope with a missing file and leave the
        // defaults.
        if (!text.isEmpty()) write_text(f.path("Formwick.CFG"), text.toStdString());
        f.config->load(f.path("Formwick.CFG").toStdString());
        QCOMPARE(f.settings->port(), port);
        QCOMPARE(f.config->terminal(), terminal);
        QCOMPARE(f.settings->terminal_model(), terminal == 0 ? TerminalModel::R58 : TerminalModel::KTM3300);
    }

    void settings_written_as_decimal_keeping_the_rest() {
        // The file mixes a comment, sections before and after GLOBAL, CRLF line ends and a blank
        // line, so the expected text below checks that writing touches only the GLOBAL keys.
        write_text(f.path("Formwick.CFG"), "; mine\r\n[OTHER]\r\nA=1\r\n[GLOBAL]\r\nCOM=2\r\n\r\n[LAST]\r\nB=x\r\n");
        f.config->load(f.path("Formwick.CFG").toStdString());
        f.settings->set_terminal_model(TerminalModel::R58);
        f.settings->set_port(-5);
        // COM is rewritten in place as a signed decimal and TERMINAL, absent before, is inserted
        // at the end of GLOBAL, ahead of its blank line; every other byte stays as it was.
        QCOMPARE(read_text(f.path("Formwick.CFG")),
                 std::string("; mine\r\n[OTHER]\r\nA=1\r\n[GLOBAL]\r\nCOM=-5\r\nTERMINAL=0\r\n\r\n[LAST]\r\nB=x\r\n"));
        // A missing file is made with the section.
        CFormwickConfig fresh;
        fresh.load(f.path("new.CFG").toStdString());
        // Loading a missing file is not an error, and the first write creates the file with a
        // GLOBAL section holding only the key that was set.
        StoredSettings(fresh).set_terminal_model(TerminalModel::KTM3300);
        QCOMPARE(read_text(f.path("new.CFG")), std::string("[GLOBAL]\r\nTERMINAL=1\r\n"));
    }

    void profile_values_through_the_one_owner() {
        StoredSettings& s = *f.settings;
        QCOMPARE(s.zoom(), 100);
        s.set_zoom(300);
        QCOMPARE(s.zoom(), 300);
        // The zoom is stored as a whole multiple of 100 %, so 300 % is kept as 3.
        QCOMPARE(s.value("Window/Zoom").toInt(), 3);
        s.set_value("Window/Zoom", 7); // out of range reads as 100 %
        QCOMPARE(s.zoom(), 100);
        // 140 % is kept as 1 time, which older versions read as 100 %, and
        // as percent beside it.
        s.set_zoom(140);
        // 140 % is not a whole multiple, so the multiple key holds 1 and the exact percentage goes
        // under a separate key.
        QCOMPARE(s.value("Window/Zoom").toInt(), 1);
        QCOMPARE(s.zoom(), 140);
        s.set_value("Window/Zoom", 2); // an older version chose 200 % since
        // When the multiple key no longer agrees with the stored percentage, the multiple wins, so
        // a 2 written straight into the key reads as 200 %.
        QCOMPARE(s.zoom(), 200);
        s.set_zoom(200);
        // A whole multiple needs no percentage, so setting 200 % removes the percentage key.
        QCOMPARE(s.value("Window/ZoomPercent"), QVariant());
        s.set_zoom(125); // not offered: nothing changes
        QCOMPARE(s.zoom(), 200);
        QCOMPARE(s.last_folder(), QDir::homePath());
        s.set_last_folder_of(f.path("x.json"));
        // Only the folder of the file is kept, made absolute; the file itself need not exist.
        QCOMPARE(s.last_folder(), QFileInfo(f.folder->path()).absoluteFilePath());
        s.set_last_folder_of(f.path("gone/x.json")); // a folder that is not there
        // A folder that does not exist is not kept; the last folder falls back to the home folder.
        QCOMPARE(s.last_folder(), QDir::homePath());
        QVERIFY(!s.progress_position());
        s.set_progress_position(QPoint(-3, 40));
        // A position off the left edge is stored as given; the window decides what to do with it
        // when it opens.
        QCOMPARE(*s.progress_position(), QPoint(-3, 40));
        // Only a port the user picked counts as chosen; a stored "COM" does not.
        QVERIFY(!s.port_chosen());
        s.set_port(4);
        QVERIFY(!s.port_chosen());
        s.choose_port(5);
        QVERIFY(s.port_chosen());
        QCOMPARE(s.port(), 5);
        QCOMPARE(s.receive_folder(), QDir::homePath());
        s.set_receive_folder(f.path("in"));
        QCOMPARE(s.receive_folder(), f.path("in"));
        // A key of another command's own.
        s.set_value("Tests/LastScript", "stock.keys");
        QCOMPARE(s.value("Tests/LastScript").toString(), QStringLiteral("stock.keys"));
    }

    void recent_files_most_recent_first_eight_at_most() {
        StoredSettings& s = *f.settings;
        // Ten files are added, 1 to 10, so only the newest eight, 10 down to 3, remain.
        for (int i = 1; i <= 10; ++i) s.add_recent_file(f.path(qPrintable(QStringLiteral("%1.json").arg(i))));
        // Adding 5 again moves it to the top instead of listing it twice, giving 5, 10, 9, 8, 7,
        // 6, 4, 3; 2 was already dropped by the cap.
        s.add_recent_file(f.path("5.json")); // again: to the top, not twice
        const QStringList recent = s.recent_files();
        QCOMPARE(recent.size(), 8);
        QCOMPARE(recent.front(), f.path("5.json"));
        QCOMPARE(recent[1], f.path("10.json"));
        QCOMPARE(recent.count(f.path("5.json")), 1);
        QVERIFY(!recent.contains(f.path("2.json")));
        s.remove_recent_file(f.path("5.json"));
        QCOMPARE(s.recent_files().front(), f.path("10.json"));
    }

    // ------------------------------------------------------------- folders
    void folders_beside_the_program_or_in_the_users_folders() {
        // With the flag set, the settings file and RAM disk folder sit beside the program folder.
        const ProgramFolders beside = program_folders(QStringLiteral("/opt/fw"), true);
        QCOMPARE(QString::fromStdString(beside.settings_file.string()), QStringLiteral("/opt/fw/Formwick.CFG"));
        QCOMPARE(QString::fromStdString(beside.ramdisk.string()), QStringLiteral("/opt/fw/RAM_DISK"));
        // Without it, they go under the user's standard config and data locations, each in a
        // Formwick folder, whatever the program folder is.
        const ProgramFolders user = program_folders(QStringLiteral("/usr/bin"), false);
        QCOMPARE(QString::fromStdString(user.settings_file.string()),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Formwick/Formwick.CFG");
        QCOMPARE(QString::fromStdString(user.ramdisk.string()),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Formwick/RAM_DISK");
    }

    void ram_disk_that_cannot_be_made() {
        write_text(f.path("file"), "x");
        // Making a folder fails, returning false, when a parent on the path is a plain file.
        QVERIFY(!make_folder(f.path("file").toStdString() + "/RAM_DISK"));
        // Missing parents are made along the way, so a/b/RAM_DISK needs neither a nor b to exist
        // first.
        QVERIFY(make_folder(f.path("a/b/RAM_DISK").toStdString()));
        QVERIFY(QFileInfo(f.path("a/b/RAM_DISK")).isDir());
    }

    // ------------------------------------------------------ single instance
    void second_instance_raises_the_first_or_hands_its_file_over() {
        // The process id keeps the name unique, so tests running at the same time do not find each
        // other's instance.
        const QString name = QStringLiteral("formwick-test-%1").arg(QCoreApplication::applicationPid());
        CInstanceChecker first(name);
        QSignalSpy raised(&first, &CInstanceChecker::raiseRequested);
        QSignalSpy opened(&first, &CInstanceChecker::openRequested);
        QVERIFY(!first.another_instance_running());
        QVERIFY(first.listening());
        // The first checker's own listening socket must not count as another instance when it asks
        // a second time.
        QVERIFY(!first.another_instance_running()); // asked again: still the only one
        CInstanceChecker second(name);
        QVERIFY(second.another_instance_running());
        QVERIFY(!second.listening());
        // A second start with no file makes the first instance raise its window; QTRY waits
        // because the message arrives through the event loop.
        QTRY_COMPARE(raised.count(), 1);
        // A file with a space and a non-ASCII letter arrives whole.
        CInstanceChecker third(name);
        QVERIFY(third.another_instance_running(QStringLiteral("/home/me/Stock Ä/stock.json")));
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.front().front().toString(), QStringLiteral("/home/me/Stock Ä/stock.json"));
        // Handing a file over emits openRequested only; the raise count stays at the one from the
        // second start.
        QCOMPARE(raised.count(), 1);
    }

    void stale_socket_does_not_stop_the_start() {
        const QString name = QStringLiteral("formwick-stale-%1").arg(QCoreApplication::applicationPid());
        // What a crashed copy leaves: a socket file nobody listens on.
        const QByteArray file = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
        // Binding a Unix socket creates its file, and closing it without listening leaves that
        // file behind with nobody answering.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, file.constData(), sizeof address.sun_path - 1);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(file)));
        CInstanceChecker next(name);
        // Connecting to the stale socket fails, so the new checker reports no other instance and
        // starts listening under the same name.
        QVERIFY(!next.another_instance_running());
        QVERIFY(next.listening());
    }

    // ----------------------------------------------------------- serial ports
    void port_numbers_of_devices_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("number");
        // Each device family has its own block of 100 numbers and adds 1 to the device index: ttyS
        // from 1, ttyUSB from 101, ttyACM from 201, ttyAMA from 301, rfcomm from 401; ttyACM3
        // gives 200 + 3 + 1 = 204.
        QTest::newRow("ttyS0") << "ttyS0" << 1;
        QTest::newRow("/dev/ttyS2") << "/dev/ttyS2" << 3;
        QTest::newRow("ttyUSB0") << "ttyUSB0" << 101;
        QTest::newRow("ttyACM3") << "ttyACM3" << 204;
        QTest::newRow("ttyAMA1") << "ttyAMA1" << 302;
        QTest::newRow("rfcomm0") << "rfcomm0" << 401;
        // ttyS99 is the last index that fits its block, giving 100; ttyS100 would run into the
        // ttyUSB block, so it gets no number.
        QTest::newRow("ttyS99") << "ttyS99" << 100;
        QTest::newRow("ttyS100 has none") << "ttyS100" << 0;
        QTest::newRow("pts has none") << "pts/3" << 0;
        QTest::newRow("ttyXYZ0 has none") << "ttyXYZ0" << 0;
    }
    void port_numbers_of_devices() {
        QFETCH(QString, device);
        QFETCH(int, number);
        QCOMPARE(port_number_for_device(device), number);
        // A numbered device must round-trip: the device path built from the number maps back to
        // that same number.
        if (number) QCOMPARE(port_number_for_device(device_for_port(number)), number);
    }

    void port_list_sorted_with_friendly_names() {
        const auto entries =
            serial_port_entries({{"ttyS2", ""}, {"pts7", ""}, {"ttyUSB0", "FT232R USB UART"}, {"ttyS0", ""}});
        // pts devices get no number, so they are left out of the list, and the remaining entries
        // are sorted by number.
        QCOMPARE(entries.size(), std::size_t(3));
        QStringList shown;
        for (const SerialPortEntry& e : entries) shown << port_entry_text(e);
        // An unnamed device shows only its COM number; a named one shows the name with the number
        // and the device path in brackets.
        QCOMPARE(shown, QStringList({"COM1", "COM3", "FT232R USB UART (COM101, /dev/ttyUSB0)"}));
        QCOMPARE(device_for_port(3), QStringLiteral("/dev/ttyS2"));
        QCOMPARE(device_for_port(0), QString());
    }

    void links_number_other_devices() {
        QVERIFY(link_port(50, QStringLiteral("/dev/pts/77")));
        QVERIFY(link_port(3, QStringLiteral("/dev/serial/by-id/usb-cradle")));
        // A stray file in the links folder is not a COM link and must not be listed.
        QFile(QDir(port_links_folder()).filePath("notes.txt")).open(QIODevice::WriteOnly);
        const auto entries = linked_port_entries(port_links_folder());
        QCOMPARE(entries.size(), std::size_t(2));
        // Entries come back sorted by number, so COM3 comes before COM50 even though it was linked
        // second.
        QCOMPARE(port_entry_text(entries[0]), QStringLiteral("COM3 (/dev/serial/by-id/usb-cradle)"));
        QCOMPARE(entries[1].number, 50);
        QCOMPARE(device_for_port(50), QDir(port_links_folder()).filePath("COM50"));
        // A link takes priority over the built-in device for that number, so port 3 now opens the
        // link rather than ttyS2.
        QCOMPARE(device_for_port(3), QDir(port_links_folder()).filePath("COM3")); // in place of ttyS2
        // Numbers without a link still map to the built-in device.
        QCOMPARE(device_for_port(4), QStringLiteral("/dev/ttyS3"));
        const auto all = enumerate_serial_ports();
        // The full list holds port 3 once, from the link, not again from ttyS2.
        QCOMPARE(std::count_if(all.begin(), all.end(), [](const SerialPortEntry& e) { return e.number == 3; }), 1);
    }

    void port_dialog_selects_the_current_port() {
        const std::vector<SerialPortEntry> ports{{1, ""}, {10, ""}, {101, "USB (COM101, /dev/ttyUSB0)"}};
        {
            CDlgComSelect dialog(ports, 10, nullptr);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Serial port selection dialog"));
            auto* list = dialog.findChild<QComboBox*>("1294");
            QVERIFY(list);
            // Selection matches the port number exactly, not by the start of the text, so COM1 is
            // not picked for port 10.
            QCOMPARE(list->currentText(), QStringLiteral("COM10")); // not COM1, whose text begins "COM10"
            QCOMPARE(dialog.port(), 10);
            list->setCurrentIndex(2);
            QCOMPARE(dialog.port(), 101);
        }
        {
            CDlgComSelect dialog(ports, 101, nullptr);
            // Port 101 is found by its number although its entry shows a name, not plain COM text.
            QCOMPARE(dialog.findChild<QComboBox*>("1294")->currentIndex(), 2); // listed under its name
        }
    }

    // A stored port that is not listed now (its adapter unplugged) stays
    // chosen: OK keeps it, until the user picks another.
    void port_dialog_keeps_a_stored_port_that_is_not_listed() {
        const std::vector<SerialPortEntry> ports{{1, ""}, {3, ""}};
        {
            CDlgComSelect dialog(ports, 5, nullptr);
            auto* list = dialog.findChild<QComboBox*>("1294");
            // The stored port is added as a third entry marked as not found, and it is the one
            // selected.
            QCOMPARE(list->count(), 3);
            QCOMPARE(list->currentText(), QStringLiteral("COM5 (not found now)"));
            QCOMPARE(dialog.port(), 5);
            list->setCurrentIndex(2);
            // Index 2 is still COM3, so the added entry sits ahead of COM3.
            QCOMPARE(dialog.port(), 3);
        }
        {
            // Even with no ports listed, the stored port is still offered and returned.
            CDlgComSelect dialog({}, 7, nullptr);
            QCOMPARE(dialog.findChild<QComboBox*>("1294")->currentText(), QStringLiteral("COM7 (not found now)"));
            QCOMPARE(dialog.port(), 7);
        }
    }

    // -------------------------------------------------------- progress window
    void progress_caption_and_reset() {
        CProgressWnd progress;
        QVERIFY(progress.isHidden());
        progress.set_text(QStringLiteral("Sending"));
        // set_pos returns the previous position, 0 here, and the first call also shows the window.
        QCOMPARE(progress.set_pos(50), 0);
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.windowTitle(), QStringLiteral("Progress [50%]"));
        progress.setWindowTitle(QStringLiteral("changed"));
        // The caption is rewritten only when the percentage changes, so a caption set by hand
        // survives a repeat of 50.
        QCOMPARE(progress.set_pos(50), 50);
        QCOMPARE(progress.windowTitle(), QStringLiteral("changed")); // same percentage: caption left alone
        progress.set_pos(100);
        QCOMPARE(progress.windowTitle(), QStringLiteral("Progress [100%]"));
        QCOMPARE(progress.findChild<QLabel*>("11")->text(), QStringLiteral("Sending"));
        QSignalSpy cancelled(&progress, &CProgressWnd::cancelRequested);
        // Cancel emits cancelRequested, marks the window as cancelled and hides it.
        QTest::mouseClick(progress.findChild<QPushButton*>("10"), Qt::LeftButton);
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(progress.cancelled());
        QVERIFY(progress.isHidden());
        // reset clears the cancelled mark, the position and the text, ready for the next job.
        progress.reset();
        QVERIFY(!progress.cancelled());
        QCOMPARE(progress.position(), 0);
        QCOMPARE(progress.text(), QString());
    }

    void progress_position_remembered_or_centred() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        {
            CProgressWnd progress(nullptr, f.settings.get());
            // The move is relative to the available area, so the expected numbers hold on any
            // screen layout.
            progress.move(screen.topLeft() + QPoint(30, 40));
        } // remembered when destroyed
        // The position is written to the Formwick settings under Settings/X and Settings/Y when
        // the window is destroyed.
        QSettings settings("Formwick", "Formwick");
        QCOMPARE(settings.value("Settings/X").toInt(), screen.left() + 30);
        QCOMPARE(settings.value("Settings/Y").toInt(), screen.top() + 40);
        {
            CProgressWnd progress(nullptr, f.settings.get());
            QCOMPARE(progress.pos(), screen.topLeft() + QPoint(30, 40));
        }
        // A position far off every screen is not used; the window is centred on the screen
        // instead.
        f.settings->set_progress_position(QPoint(-20000, 5));
        CProgressWnd progress(nullptr, f.settings.get());
        // Dividing both centres by 4 lets them differ by a few pixels of rounding and still
        // compare equal.
        QCOMPARE(progress.geometry().center().x() / 4, screen.center().x() / 4);
    }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
