// Formwick: the generator. One copy per user and display; the main window
// is the simulated terminal running the definition, with the commands in
// its right-click menu.
//
//   Formwick [DEFINITION] [--model R58|KTM3300] [--ramdisk DIR]
//            [--record OUT.keys]  record a test at once, saved when the window closes
//            [--first-frame]   print when the first frame is painted, then quit
//
// DEFINITION (JSON or ".HIX") is opened in place of a fresh one; when a copy
// already runs, the file is handed to it and this start ends (status 0);
// --model shows that model for this start without changing the settings;
// --ramdisk uses another RAM disk folder.
#include "appfile/definition_file.h"
#include "shell/main_window.h"
#include "shell/instance_checker.h"
#include "shell/program_folders.h"
#include "simulator/core/keys/key_list.h"
#include "simulator/window/display_widget.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

using namespace formwick;

namespace {

struct Options {
    QString definition;
    std::optional<TerminalModel> model;
    std::filesystem::path ramdisk;
    QString record;
    bool firstFrame = false;
};

int usage(const char* why) {
    std::fprintf(stderr, "Formwick: %s\nusage: Formwick [DEFINITION] [--model R58|KTM3300] [--ramdisk DIR] [--record OUT.keys]\n", why);
    return 2;
}

// The help text, also the source of the manual page (help2man reads it).
void print_help() {
    std::printf("Usage: Formwick [DEFINITION] [--model R58|KTM3300] [--ramdisk DIR] [--record OUT.keys]\n"
                "\n"
                "Opens the simulated terminal running the application DEFINITION, a JSON\n"
                "definition or an application file (.HIX), or a fresh application. The\n"
                "generator's commands are in the terminal's right-click menu. One copy runs\n"
                "per user and display: starting another brings the running one to the front,\n"
                "and a DEFINITION given to it is opened there.\n"
                "\n"
                "Options:\n"
                "  --model R58|KTM3300  the terminal model shown this time (default: the one\n"
                "                       chosen last in the program)\n"
                "  --ramdisk DIR        the folder that stands for the terminal's RAM disk\n"
                "                       (default RAM_DISK beside the program, or in the user's\n"
                "                       data folder when the program's folder is not writable)\n"
                "  --record OUT.keys    record a test of the application at once and save it\n"
                "                       to OUT.keys when the window closes\n"
                "  --first-frame        print when the first frame is painted, then quit\n"
                "  --help               show this text\n"
                "  --version            show the version\n");
}

// The resident memory in KiB, from /proc/self/status.
long resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// 0 when the options are read, else the exit status.
int read_options(const QStringList& args, Options& options) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--first-frame") {
            options.firstFrame = true;
        } else if (a == "--model" || a == "--ramdisk" || a == "--record") {
            if (i + 1 == args.size()) return usage("an option needs a value");
            const QString v = args[++i];
            if (a == "--record")
                options.record = QFileInfo(v).absoluteFilePath();
            else if (a == "--ramdisk")
                options.ramdisk = v.toStdString();
            else if (const std::optional<TerminalModel> model = terminal_model_by_name(v.toStdString()))
                options.model = *model;
            else
                return usage("--model takes R58 or KTM3300");
        } else if (a.startsWith("--")) {
            return usage("unknown option");
        } else if (options.definition.isEmpty()) {
            options.definition = a;
        } else {
            return usage("one definition only");
        }
    }
    return 0;
}

// The reasons a definition named on the command line is refused, each line
// naming the file.
bool read_start_definition(const QString& path, CParameters& definition, DefinitionFormat& format) {
    CollectingSink sink;
    if (read_definition(path.toStdString(), definition, sink, &format)) return true;
    const std::string file = path.toStdString();
    for (const std::string& m : sink.messages)
        std::fprintf(stderr, "%s: %s\n", file.c_str(), refused_reasons(path, {m}).toLocal8Bit().constData());
    return false;
}

// For the start-up benchmark: the wall-clock time of the first painted frame
// of the running application, and the memory then.
void report_first_frame(QApplication& app, CTerminalDialog& window) {
    QObject::connect(window.display_widget(), &DisplayWidget::framePainted, &app, [&app] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("first-frame %lld.%09ld rss-kib %ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec,
                    resident_kib());
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QApplication::quit);
    });
}

} // namespace

int main(int argc, char** argv) {
    // Answered before the window system is reached, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            print_help();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Formwick %s\n", FORMWICK_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Formwick");
    QApplication::setApplicationName("Formwick");
    // The desktop matches the window to the menu entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.formwick.Formwick"));

    Options options;
    if (const int status = read_options(QApplication::arguments().mid(1), options)) return status;

    // A copy that runs already takes the file (its own save question and
    // messages follow there).
    const QString file = options.definition.isEmpty() ? QString() : QFileInfo(options.definition).absoluteFilePath();
    CInstanceChecker guard;
    if (guard.another_instance_running(file)) return 0;

    // A file named on the command line that cannot be read ends the start
    // with the reason (exit status 1), so scripts and launchers see it.
    CParameters definition;
    DefinitionFormat format = DefinitionFormat::Json;
    if (!file.isEmpty() && !read_start_definition(file, definition, format)) return 1;

    CQtDialogs dialogs;
    const ProgramFolders folders = program_folders();
    make_folder(folders.settings_file.parent_path());
    CFormwickConfig config;
    config.load(folders.settings_file);
    StoredSettings settings(config);

    if (options.ramdisk.empty()) options.ramdisk = folders.ramdisk;
    // Without its RAM disk the simulated terminal cannot keep files, but
    // everything else works.
    if (!make_folder(options.ramdisk)) dialogs.error(nullptr, QString::fromLatin1(kRamDiskMessage));

    CFormwickDlg window(definition, settings, dialogs, options.ramdisk);
    QObject::connect(&guard, &CInstanceChecker::raiseRequested, &window, &CFormwickDlg::bring_to_front);
    QObject::connect(&guard, &CInstanceChecker::openRequested, &window, [&window](const QString& path) {
        window.bring_to_front();
        window.open_file(path);
    });
    if (!window.open(options.model.value_or(settings.terminal_model()))) {
        std::fprintf(stderr, "Formwick: the terminal pictures cannot be loaded\n");
        return 1;
    }
    if (options.firstFrame) {
        window.terminal_files().never_offer_lookup_files();
        report_first_frame(app, window);
    }
    window.show();
    if (!file.isEmpty()) window.started_with(file, format);
    // After the current file is known: the recording is named after it.
    if (!options.record.isEmpty()) window.recorder().start(options.record);
    return app.exec();
}
