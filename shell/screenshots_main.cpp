// formwick-shell-shots OUTDIR [EXAMPLE.json]: grabs the shell's dialogs as
// PNG pictures for the user guide, from the real widgets: the serial port
// selection dialog (also as a transfer opens it, saying why), the progress
// window (under way and after a failure), the main window's menu, the help
// window, the Terminal Files window (with the example's counts as a table
// when EXAMPLE.json is given), the Received Data Files window (before and
// after Add to Collection, and where the collection is: a file or a
// server), the Collection window (its records, charts and counted against
// expected, on a made-up stock count), the terminal recording a test and the result
// of a test that failed. Run with
// QT_QPA_PLATFORM=offscreen:configfile=tests/support/offscreen-screen.json
// (a desktop-sized screen, as the tests have); QT_SCALE_FACTOR=2 gives the
// 200 % pictures. A shaped window is transparent outside its shape.
#include "shell/com_select_dialog.h"
#include "shell/main_window.h"
#include "appfile/definition_file.h"
#include "base/whole_file.h"
#include "shell/progress_window.h"
#include "shell/received_files_window.h"
#include "shell/run_test_window.h"
#include "shell/store_location_dialog.h"
#include "shell/collection_window.h"
#include "shell/sample_collection.h"
#include <QTabWidget>
#include "appfile/definition_json.h"
#include "runtime/services/keys.h"
#include "shell/template_chooser.h"
#include "shell/terminal_files_window.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QPainter>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <sstream>
#include <iostream>
#include <utility>
#include <vector>

using namespace formwick;

namespace {

std::string read_example(const char* name) {
    std::string text, why;
    if (!read_whole_file(std::string(FORMWICK_EXAMPLES) + "/" + name, text, why)) std::cerr << name << ": " << why << '\n';
    return text;
}

// A recorded test of the example, played against the example with its
// "Quantity:" prompt changed: it fails at the check of that prompt.
QWidget* failed_test(QWidget* parent, const QTemporaryDir& work) {
    const QDir dir(work.path());
    dir.mkpath("stock-test1-files");
    QFile::copy(QString::fromLatin1(FORMWICK_EXAMPLES "/Articles.txt"), dir.filePath("stock-test1-files/Articles.txt"));
    std::ofstream(dir.filePath("stock-test1.keys").toStdString())
        << "# A test of stock.json on the KTM3300, recorded 2026-12-13 10:30.\n"
           "CLOCK 2026-12-13 10:30:12\nFILE \"stock-test1-files/Articles.txt\"\nENTER\nENTER\n"
           "EXPECT SCREEN \"1 Count stock\"\nENTER\n8712345678913\nENTER\nEXPECT SCREEN \"Quantity:\"\n12\nENTER\n";
    std::string json = read_example("stock.json");
    json.replace(json.find("\"Quantity:\""), 11, "\"Amount:\"");
    CParameters changed;
    CollectingSink sink;
    definition_from_json(json, changed, sink);
    auto* run = new CTestRunWindow(parent);
    QEventLoop wait;
    QObject::connect(run, &CTestRunWindow::done, &wait, &QEventLoop::quit);
    run->play(changed, TerminalModel::KTM3300, dir.filePath("stock-test1.keys"));
    if (run->running()) wait.exec();
    return run;
}

// The widget as the user sees it: a shaped window (the terminal's face) is
// transparent outside its shape, not the face's magenta.
QImage picture_of(QWidget* widget) {
    const QPixmap shot = widget->grab();
    if (widget->mask().isEmpty()) return shot.toImage();
    QImage image(shot.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(shot.devicePixelRatio());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRegion(widget->mask());
    painter.drawPixmap(0, 0, shot);
    return image;
}

// What a terminal sent into the folder "inbox" of `work`: its counts (kept
// beside an earlier file of the same name), a note, and a file that broke off.
ReceivedBatch received_batch(const QTemporaryDir& work) {
    const QDir dir(work.path());
    dir.mkpath("inbox");
    std::ofstream(dir.filePath("inbox/Counts (2).txt").toStdString(), std::ios::binary)
        << "8712345678913;000012\r\n8712345678906;000003\r\n8712345678937;000024\r\n8712345678944;000007\r\n";
    std::ofstream(dir.filePath("inbox/Notes.txt").toStdString(), std::ios::binary) << "Shelf 4 counted twice\r\n";
    auto file = [](const char* name, const char* stored, std::uint64_t size, const char* why = "") {
        ReceivedFile f;
        f.name = name;
        f.stored = stored;
        f.received = size;
        f.state = *why ? ReceivedFile::State::Broken : ReceivedFile::State::Complete;
        f.message = why;
        return f;
    };
    return {dir.filePath("inbox"),
            {file("Counts.txt", "Counts (2).txt", 88), file("Notes.txt", "Notes.txt", 23),
             file("Photo.bmp", "", 4096, "The sender cancelled the transfer")},
            "Not every file arrived: The sender cancelled the transfer",
            "/dev/ttyS0"};
}

} // namespace

int main(int argc, char** argv) {
    // Every grab starts from fresh settings, in a profile of its own, and
    // never changes the user's (a remembered CSV choice would show).
    QTemporaryDir profile;
    qputenv("XDG_CONFIG_HOME", QDir(profile.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(profile.path()).filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: formwick-shell-shots OUTDIR [EXAMPLE.json]\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString suffix = qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 2 ? "-2x.png" : ".png";

    CDlgComSelect ports({{1, ""}, {3, ""}, {101, "FT232R USB UART (COM101, /dev/ttyUSB0)"}}, 101);
    CDlgComSelect portsAsked({{1, ""}, {3, ""}}, 1);
    portsAsked.set_note("Cannot open the serial port /dev/ttyS0: Permission denied");
    CProgressWnd progress;
    progress.set_text("Sending STOCK.HIX: 45056 of 89174 bytes");
    progress.set_pos(51);
    CProgressWnd failedProgress;
    failedProgress.set_text("No answer from the receiver within 60 s: is it waiting for a file?");
    failedProgress.set_pos(0);
    failedProgress.show_ended(true);
    QTemporaryDir ramdisk;
    QTemporaryDir work;
    CParameters definition;
    if (argc == 3) {
        CollectingSink sink;
        if (!read_definition(argv[2], definition, sink)) {
            for (const std::string& m : sink.messages) std::cerr << m << '\n';
            return 1;
        }
        // What the example's terminal holds after a few counts.
        const std::filesystem::path disk = ramdisk.path().toStdString();
        std::ifstream articles(std::filesystem::path(argv[2]).parent_path() / "Articles.txt", std::ios::binary);
        std::ofstream(disk / "Articles.txt", std::ios::binary) << articles.rdbuf();
        std::ofstream(disk / "Counts.txt", std::ios::binary) << "8712345678913;000012\r\n"
                                                                 "8712345678906;000003\r\n"
                                                                 "8712345678937;000024\r\n"
                                                                 "8712345678944;000007\r\n";
    } else {
        CollectingSink sink;
        definition_from_json(read_example("stock.json"), definition, sink);
    }
    CFormwickConfig config;
    StoredSettings settings(config);
    CScriptedDialogs dialogs;
    CFormwickDlg window(definition, settings, dialogs, ramdisk.path().toStdString());
    window.open(TerminalModel::KTM3300);
    window.show();

    // The Collection window opened before, showing tab `tab`.
    const auto collection_tab = [&](int tab) -> QWidget* {
        auto* collection = window.findChild<CollectionWindow*>();
        if (collection) collection->tabs()->setCurrentIndex(tab);
        return collection;
    };
    // Each picture's window is made just before it is taken: the menu, a
    // popup, closes as soon as another window shows.
    const std::vector<std::pair<std::function<QWidget*()>, const char*>> pictures{
        {[&] { return &ports; }, "com-port-dialog"},
        {[&] { return &portsAsked; }, "com-port-dialog-why"},
        {[&] { return &progress; }, "progress-window"},
        {[&] { return &failedProgress; }, "progress-failed"},
        {[&]() -> QWidget* {
             window.show_context_menu(window.mapToGlobal(QPoint(80, 200)));
             return window.context_menu();
         },
         "main-menu"},
        {[&]() -> QWidget* {
             window.help().cmd_help();
             return window.help().window();
         },
         "help-window"},
        {[&]() -> QWidget* {
             window.terminal_files().cmd_terminal_files();
             window.terminal_files().window()->resize(560, 420);
             window.terminal_files().window()->select_file(QStringLiteral("Articles.txt"));
             return window.terminal_files().window();
         },
         "terminal-files"},
        {[&]() -> QWidget* {
             window.terminal_files().window()->select_file(QStringLiteral("Counts.txt"));
             return window.terminal_files().window();
         },
         "terminal-files-records"},
        {[&]() -> QWidget* {
             window.terminal_files().window()->close();
             window.transfers().show_received_files(received_batch(work));
             window.transfers().received_files_window()->resize(640, 500);
             return window.transfers().received_files_window();
         },
         "received-files"},
        {[&]() -> QWidget* {
             return new StoreLocationDialog(StorePurpose::addTo, dialogs, settings, QString(), window.transfers().received_files_window());
         },
         "store-location"},
        {[&]() -> QWidget* {
             // A server that is not there: the answer a user reads then.
             auto* dialog = new StoreLocationDialog(StorePurpose::addTo, dialogs, settings, QString(), window.transfers().received_files_window());
             dialog->findChild<QRadioButton*>("store-server")->setChecked(true);
             const std::pair<const char*, const char*> typed[] = {
                 {"host", "127.0.0.1"}, {"port", "1"}, {"database", "stock"}, {"user", "desk2"}, {"password", "secret"}};
             for (const auto& [name, text] : typed) dialog->findChild<QLineEdit*>(name)->setText(text);
             dialog->test_connection();
             return dialog;
         },
         "store-location-server"},
        {[&]() -> QWidget* {
             for (auto* d : window.transfers().received_files_window()->findChildren<StoreLocationDialog*>()) d->close();
             window.transfers().received_files_window()->set_store_asker([&work](QWidget*, StorePurpose) {
                 StoreLocation file;
                 file.file = QDir(work.path()).filePath("Collection.sqlite");
                 return std::optional<StoreLocation>(file);
             });
             dialogs.fileNames = {QDir(work.path()).filePath("Collection.sqlite")};
             window.transfers().received_files_window()->set_terminal_chooser(
                 [](QWidget*, const QStringList&, const QString&, const QString&) { return QStringLiteral("shelf-3"); });
             window.transfers().received_files_window()->cmd_add_to_collection();
             return window.transfers().received_files_window();
         },
         "received-files-added"},
        {[&]() -> QWidget* {
             window.transfers().received_files_window()->close();
             const QString store = QDir(work.path()).filePath("Stock.sqlite");
             std::string error;
             if (!make_sample_collection(store.toStdString(), {}, error)) std::cerr << error << '\n';
             window.collections().set_store_asker([store](QWidget*, StorePurpose) {
                 StoreLocation location;
                 location.file = store;
                 return std::optional<StoreLocation>(location);
             });
             window.collections().cmd_open_collection();
             return window.findChild<CollectionWindow*>();
         },
         "collection-records"},
        {[&] { return collection_tab(0); }, "collection-deliveries"},
        {[&] { return collection_tab(2); }, "collection-charts"},
        {[&] { return collection_tab(3); }, "collection-counted"},
        {[&]() -> QWidget* {
             window.findChild<CollectionWindow*>()->close();
             window.cmd_new_from_template();
             return window.findChild<TemplateChooser*>();
         },
         "new-from-template"},
        {[&]() -> QWidget* {
             if (auto* chooser = window.findChild<TemplateChooser*>()) chooser->reject();
             window.recorder().start();
             window.session().wait_waiting(std::chrono::seconds(10));
             window.session().key_press(KEY_ENTER); // past the start-up screen to the terminal's menu
             window.session().wait_waiting(std::chrono::seconds(10));
             return &window;
         },
         "recording"},
        {[&] { return failed_test(nullptr, work); }, "test-failed"},
    };
    int failed = 0;
    for (const auto& [make, name] : pictures) {
        QWidget* widget = make();
        const QString file = out.filePath(QString::fromLatin1(name) + suffix);
        if (widget) widget->show();
        QApplication::processEvents();
        if (!widget || !picture_of(widget).save(file)) {
            std::cerr << file.toStdString() << ": cannot be made\n";
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
