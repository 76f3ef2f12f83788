// bench_terminal_files_memory: the resident memory of the program around
// the Terminal Files window showing a large data file. Writes a data file
// of RECORDS records (default 200,000) in the layout of examples/stock.json
// onto a RAM disk, then prints the resident memory before the window
// opens, while it shows the file (the table drawn, scrolled to its end, and
// once sorted by a column) and after it is closed, with the time the file
// took to show. Runs offscreen.
//   usage: bench_terminal_files_memory [RECORDS]
#include "appfile/definition_json.h"
#include "shell/record_table_model.h"
#include "shell/settings_file.h"
#include "shell/stored_settings.h"
#include "shell/terminal_files_window.h"
#include "simulator/core/session/terminal_session.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace formwick;

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// VmRSS of this process in MiB.
double resident_mib() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long records = argc > 1 ? std::max(1L, std::atol(argv[1])) : 200000L;
    CParameters definition;
    CollectingSink sink;
    if (!definition_from_json(read_text(FORMWICK_SOURCE_DIR "/examples/stock.json"), definition, sink)) {
        std::fprintf(stderr, "cannot read stock.json\n");
        return 1;
    }
    QTemporaryDir work;
    const std::filesystem::path ramdisk = work.filePath("RAM_DISK").toStdString();
    std::filesystem::create_directories(ramdisk);
    {
        std::ofstream out(ramdisk / "Counts.txt", std::ios::binary);
        char line[64];
        for (long i = 0; i < records; ++i) {
            std::snprintf(line, sizeof line, "%-13lld;%06ld\r\n", 4000000000000LL + i, i % 1000000);
            out << line;
        }
    }
    TerminalSession session(ramdisk);
    CFormwickConfig config;
    StoredSettings settings(config);
    CScriptedDialogs dialogs;
    settle();
    const double before = resident_mib();

    QElapsedTimer t;
    t.start();
    QPointer<TerminalFilesWindow> window = new TerminalFilesWindow(session, definition, dialogs, settings);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->select_file(QStringLiteral("Counts.txt"));
    window->grab(); // drawn once, as on screen
    const double shownMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    while (!window->record_model()->counted()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double countedMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    window->record_table()->scrollToBottom();
    window->grab();
    const double shown = resident_mib();
    t.restart();
    window->record_table()->sortByColumn(1, Qt::DescendingOrder);
    window->grab();
    const double sortMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    const double sorted = resident_mib();
    const QString title = window->findChild<QLabel*>("record-title")->text();

    window->close();
    settle();
    if (window) {
        std::fprintf(stderr, "the window was not deleted on close\n");
        return 1;
    }
    const double after = resident_mib();

    std::printf("%ld records: %s\n", records, qPrintable(title));
    std::printf("  shown in %.0f ms, every line looked at after %.0f ms, sorted by a column in %.0f ms\n", shownMs,
                countedMs, sortMs);
    std::printf("  resident memory: %.1f MiB before the window, %.1f MiB showing the file, %.1f MiB sorted, "
                "%.1f MiB after closing it\n",
                before, shown, sorted, after);
    return 0;
}
