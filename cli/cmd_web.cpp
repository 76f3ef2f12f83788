// formwick-cli web DEFINITION [--file FILE]... [--model R58|KTM3300] -o
// PAGE.html: one HTML page that runs the definition on the model's face in
// a browser, with the files on its RAM disk.
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"
#include "cli/running_program.h"
#include "simulator/core/runner/key_script.h"
#include "web/page/make_web_page.h"

#include <cstdio>
#include <optional>
#include <string>

namespace formwick::cli {

namespace {

constexpr const char* kUsage = "DEFINITION [--file FILE]... [--model R58|KTM3300] -o PAGE.html";

// The definition's path is kept apart from the request because run_web loads it itself; the
// request carries the files, model, output, application name and program.
struct WebArgs {
    std::string definition;
    web::WebPageRequest request;
};

// The --model name is checked inside its callback, so an unknown model refuses during the parse.
// Without --model, request.model keeps its default value.
bool parse_args(const Args& args, WebArgs& web) {
    std::vector<std::string> definitions, files;
    std::string output;
    OptionParser parser("web", kUsage);
    parser.positional(definitions)
        .value("-o", output)
        .repeated("--file", files)
        .value("--model", [&](const std::string& v) {
            const std::optional<TerminalModel> model = terminal_model_by_name(v);
            if (!model) return parser.refuse("--model takes R58 or KTM3300, not " + v);
            web.request.model = *model;
            return true;
        });
    if (!parser.parse(args)) return false;
    if (definitions.size() > 1) return parser.refuse("one definition only, not also " + definitions[1]);
    if (definitions.empty()) return parser.refuse("names no definition");
    web.definition = definitions[0];
    // The --file paths are copied in the order given; whether they exist is not checked here.
    web.request.files.assign(files.begin(), files.end());
    web.request.output = output;
    // -o is checked last, so a missing or doubled definition is reported before a missing output.
    if (output.empty()) return parser.refuse("needs -o PAGE.html");
    return true;
}

int run_web(const Args& args) {
    WebArgs web;
    if (!parse_args(args, web)) return kExitUsage;
    CParameters parameters;
    if (!load_definition(web.definition, parameters)) return kExitRefused;
    // The application's name is the definition's file name without its extension, so
    // "stock/APP.hix" gives "APP".
    web.request.application = std::filesystem::path(web.definition).stem().string();
    web.request.program = running_program(); // the module is installed beside it
    StderrSink sink;
    // A failure is reported through the sink and gives exit status 1.
    return web::make_web_page(parameters, web.request, sink) ? kExitOk : kExitRefused;
}

const Registration reg({"web", kUsage,
                        "write one HTML page that runs the definition in a browser", 95, 1, 1000, run_web});

const HelpRegistration help("web",
                            "The page runs in any browser from a file, with no server and no network.\n"
                            "options:\n"
                            "  --file FILE     put FILE onto the terminal's RAM disk (a lookup file); repeatable\n"
                            "  --model M       the terminal's face: R58 or KTM3300 (default KTM3300)\n"
                            "  -o PAGE.html    the page to write (replaced atomically)\n"
                            "exit status: 0 written, 1 refused (nothing written; also when the web\n"
                            "terminal module is not built), 2 usage\n");

} // namespace

} // namespace formwick::cli
