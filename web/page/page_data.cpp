#include "appfile/base64.h"
#include "runtime/services/keys.h"
#include "simulator/core/keys/pc_keyboard.h"
#include "web/page/page_resources.h"
#include "web/page/web_page.h"

#include <nlohmann/json.hpp>

namespace formwick::web {

namespace {

std::string data_uri(std::string_view png) {
    return "data:image/png;base64," + base64_encode(std::vector<std::uint8_t>(png.begin(), png.end()));
}

std::string face_prefix(TerminalModel model) { return model == TerminalModel::R58 ? "r58" : "ktm3300"; }

nlohmann::json key_table(TerminalModel model) {
    nlohmann::json keys = nlohmann::json::array();
    for (const KeyListEntry& entry : key_list(model)) {
        keys.push_back({{"colour", {entry.colour.red, entry.colour.green, entry.colour.blue}},
                        {"kind", entry.kind},
                        {"code", entry.code}});
    }
    return keys;
}

nlohmann::json keyboard_table() {
    nlohmann::json keys = nlohmann::json::array();
    for (const PcKeyName& key : pc_key_names()) keys.push_back({{"name", key.name}, {"code", key.code}});
    return keys;
}

// The page has no held keys: Space opens the barcode question instead.
nlohmann::json keyboard_help() {
    nlohmann::json lines = nlohmann::json::array();
    for (const PcKeyHelp& line : pc_keyboard_help()) {
        if (line.code == KEY_TRIGGER)
            lines.push_back({"Space", "Scan\u2026 (asks for the barcode)"});
        else
            lines.push_back({line.keys, line.does});
    }
    lines.push_back({"Click", "the keys on the face"});
    return lines;
}

// "<" only occurs inside JSON strings, where \u003c means the same; without
// it no "</script>" or "<!--" can end or change the element holding it.
std::string script_safe(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    for (char c : json) {
        if (c == '<')
            out += "\\u003c";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string page_data_json(const PageContent& content) {
    const std::string face = face_prefix(content.model);
    nlohmann::json files = nlohmann::json::array();
    for (const PageFile& file : content.files) files.push_back({{"name", file.name}, {"data", base64_encode(file.bytes)}});
    const nlohmann::json data = {
        {"application", content.application},
        {"madeAt", content.madeAt},
        {"model", model_name(content.model)},
        {"modelIndex", content.model == TerminalModel::R58 ? 0 : 1},
        {"definition", content.definitionJson},
        {"files", files},
        {"face",
         {{"picture", data_uri(page_resource(face + "_face.png"))},
          {"pressed", data_uri(page_resource(face + "_pressed.png"))},
          {"mask", data_uri(page_resource(face + "_mask.png"))}}},
        {"keys", key_table(content.model)},
        {"keyboard", keyboard_table()},
        {"keyboardHelp", keyboard_help()},
    };
    // Texts that are not UTF-8 are shown with replacement characters rather
    // than refused: the page shows them as the terminal would.
    return script_safe(data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace formwick::web
