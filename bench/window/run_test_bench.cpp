// bench_run_test: start to result of Run Test in the window, playing
// examples/stock.keys against examples/stock.json (with Articles.txt put on
// the test's RAM disk by a FILE line, so the script passes). Runs offscreen;
// prints the median and the slowest of a few plays and the load.
#include "appfile/definition_json.h"
#include "shell/run_test_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

using namespace formwick;

namespace {

// Returns the whole file as bytes, or an empty string if it cannot be opened.
std::string read_text(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen is set only when QT_QPA_PLATFORM is unset or empty, so a platform the caller chose
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString examples = QStringLiteral(FORMWICK_SOURCE_DIR "/examples");
    CParameters definition;
    CollectingSink sink;
    if (!definition_from_json(read_text(examples + "/stock.json"), definition, sink)) {
        std::fprintf(stderr, "cannot read stock.json\n");
        return 1;
    }
    // The temporary folder and its copies are deleted when work goes out of scope at the end of
    // main.
    QTemporaryDir work;
    QFile::copy(examples + "/Articles.txt", work.filePath("Articles.txt"));
    // The FILE line is put first, so Articles.txt is on the test's RAM disk before any of the
    // script's own lines run.
    const std::string script = "FILE \"Articles.txt\"\n" + read_text(examples + "/stock.keys");
    {
        std::ofstream out(work.filePath("stock.keys").toStdString(), std::ios::binary);
        out << script;
    }

    const int plays = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> times;
    for (int i = 0; i < plays; ++i) {
        // A new window for each play means no state carries over from one play to the next.
        CTestRunWindow window;
        bool finished = false, passed = false;
        QObject::connect(&window, &CTestRunWindow::done, [&](bool ok) {
            finished = true;
            passed = ok;
        });
        QElapsedTimer t;
        t.start();
        window.play(definition, TerminalModel::KTM3300, work.filePath("stock.keys"));
        while (!finished && t.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // nsecsElapsed is used for precision finer than a millisecond.
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        if (!passed) {
            std::fprintf(stderr, "the play did not pass: %s\n",
                         qPrintable(window.findChild<QLabel*>("status")->text()));
            return 1;
        }
        times.push_back(ms);
    }
    // After sorting, index size/2 is the median, for example index 3 of 7 plays, and back() is the
    // slowest play.
    std::sort(times.begin(), times.end());
    std::printf("Run Test of stock.keys, start to result: median %.1f ms, slowest %.1f ms (n=%zu, load %s)\n",
                times[times.size() / 2], times.back(), times.size(), load_average().c_str());
    return 0;
}
