// Making a web page from a definition, for the command line and the window:
// the definition, the files for its RAM disk and the model go into one page,
// written atomically. Nothing is written when anything is missing.
#pragma once

#include "model/messages.h"
#include "model/parameters.h"
#include "simulator/core/keys/key_list.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick::web {

struct WebPageRequest {
    std::string application;                    // the name the page shows
    std::vector<std::filesystem::path> files;   // put onto the RAM disk, under their file names
    TerminalModel model = TerminalModel::KTM3300;
    std::filesystem::path output;               // the page
    std::filesystem::path program;              // the running program, to find the module beside it
};

bool make_web_page(const CParameters& definition, const WebPageRequest& request, MessageSink& messages);

// The local time now as the page's caption shows it: "2026-12-13 14:05".
std::string page_time_now();

} // namespace formwick::web
