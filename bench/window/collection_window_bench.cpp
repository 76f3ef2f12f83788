// The Collection window on a store of a million records: the time to open
// it and show the first rows, to scroll to the last record, to page down
// through the table, and to sort it by a click; wall and processor time
// with the load average, as one line per measure.
//
//   bench_collection_window [STORE]   (made when missing: 20 terminals x 50
//                                      days x 1000 records)
// Run on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen:configfile=tests/support/offscreen-screen.json
#include "collect/sqlite_reader.h"
#include "shell/collection_record_model.h"
#include "shell/collection_window.h"
#include "shell/sample_collection.h"
#include "shell/settings_file.h"
#include "shell/stored_settings.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace formwick;

namespace {

// Returns the 1-, 5- and 15-minute load averages, the first three fields of /proc/loadavg; the
// fields are empty strings if the file cannot be read.
std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Wall time comes from steady_clock and processor time from std::clock; ticks become milliseconds
// as 1000 * ticks / CLOCKS_PER_SEC, so 250000 ticks at 1000000 per second print 250 ms.
void measure(const char* what, const std::function<void()>& run) {
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    run();
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    std::printf("%-44s wall %8.1f ms  cpu %8.1f ms  load %s\n", what, wallMs, cpuMs, load_average().c_str());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The default store sits in the temporary folder and is made only when missing, so later runs
    // reuse it and skip the slow build.
    const std::filesystem::path store = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "formwick-million.sqlite";
    if (!std::filesystem::exists(store)) {
        std::string error;
        // 20 terminals × 50 days × 1000 records gives 1,000,000 records; on failure the error is
        // printed and main returns 1.
        measure("make the store (1,000,000 records)", [&] {
            if (!make_sample_collection(store, {20, 50, 1000}, error)) std::fprintf(stderr, "%s\n", error.c_str());
        });
        if (!error.empty()) return 1;
    }
    CFormwickConfig config;
    StoredSettings settings(config);
    CScriptedDialogs dialogs;
    CParameters definition;
    std::unique_ptr<CollectionWindow> window;
    // The timed work covers opening the reader, building and showing the window, a synchronous
    // repaint and one pass of the event loop, so the first rows are painted when timing stops.
    measure("open the window, first rows shown", [&] {
        std::string error;
        auto reader = open_sqlite_reader(store, error);
        if (!reader) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        window = std::make_unique<CollectionWindow>(std::move(reader), definition, QString(), dialogs, settings);
        window->resize(900, 640);
        window->show();
        window->repaint();
        QApplication::processEvents();
    });
    QTableView* view = window->records();
    // Prints the number of rows the table's model reports, as a check on the other measures.
    std::printf("rows %d\n", view->model()->rowCount());
    measure("scroll to the last record", [&] {
        view->scrollToBottom();
        view->viewport()->repaint();
        QApplication::processEvents();
    });
    const int frames = 200;
    double worst = 0;
    measure("200 pages down from the middle (each painted)", [&] {
        // Paging starts from half the scroll bar's maximum, the middle of the table.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        for (int i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            // Each page step is followed by a synchronous repaint and timed on its own, and the
            // slowest one is kept in worst.
            view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            view->viewport()->repaint();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    });
    std::printf("%-44s %8.1f ms\n", "slowest page of those", worst);
    measure("sort by Quantity (a header click)", [&] {
        // Sorts column 1 in ascending order, the same call a header click makes, and then paints
        // the result.
        view->sortByColumn(1, Qt::AscendingOrder);
        view->viewport()->repaint();
    });
    measure("filter by one terminal", [&] {
        RowFilter filter;
        filter.terminal = "shelf-7";
        std::string error;
        // The filter keeps only the records of one terminal; the time covers setting it and the
        // repaint that follows.
        window->record_model()->set_filter(filter, error);
        view->viewport()->repaint();
    });
    measure("charts and counted against expected", [&] { window->summary(); });
    return 0;
}
