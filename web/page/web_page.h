// The page writer: one self-contained HTML page that runs a definition on
// the face of a terminal model in any browser, from a file, with no server
// and no network (its Content-Security-Policy allows nothing to be fetched).
#pragma once

#include "simulator/core/keys/key_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formwick::web {

struct PageFile {
    std::string name; // as on the terminal's RAM disk
    std::vector<std::uint8_t> bytes;
};

struct PageContent {
    std::string application;    // the name the page's title and caption show
    std::string madeAt;         // when the page was made, as the caption shows it
    std::string definitionJson; // the definition in the JSON text format
    std::vector<PageFile> files;
    TerminalModel model = TerminalModel::KTM3300;
};

// The page around `moduleScript` (the web terminal module). Every text of
// the content travels as JSON data the page's script reads and shows as
// text, never as HTML. False, with the reason in `error`, when the module
// cannot be embedded.
bool render_web_page(const PageContent& content, std::string_view moduleScript, std::string& page, std::string& error);

// The content's data as the page's script reads it: JSON safe to stand inside
// a <script> element (no "<" anywhere).
std::string page_data_json(const PageContent& content);

} // namespace formwick::web
