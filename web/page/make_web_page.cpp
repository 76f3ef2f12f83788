/*
 * Builds a self-contained web page from a definition. It finds and reads the web module, converts
 * the definition to JSON, reads each requested file under its file name, renders the page and
 * writes it atomically. Any step that fails reports an error and returns false before anything is
 * written.
 */
#include "web/page/make_web_page.h"

#include "appfile/definition_file.h"
#include "appfile/definition_json.h"
#include "base/whole_file.h"
#include "model/file_names.h"
#include "model/text_codec.h"
#include "web/page/web_module_file.h"
#include "web/page/web_page.h"

#include <chrono>
#include <ctime>

namespace formwick::web {

std::string page_time_now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // localtime_r fills this local struct rather than a shared static one.
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The format yields 16 characters plus the terminator, well inside the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

bool make_web_page(const CParameters& definition, const WebPageRequest& request, MessageSink& messages) {
    const std::optional<std::filesystem::path> module = find_web_module(request.program);
    if (!module) {
        messages.error(web_module_missing_help());
        return false;
    }
    std::string script, why;
    if (!read_whole_file(*module, script, why)) {
        messages.error("cannot read the web terminal module " + module->string());
        return false;
    }
    PageContent content;
    content.application = request.application;
    content.madeAt = page_time_now();
    content.model = request.model;
    // definition_to_json reports its own messages on failure.
    if (!definition_to_json(definition, content.definitionJson, messages)) return false;
    for (const std::filesystem::path& path : request.files) {
        // Only the file name goes onto the RAM disk and the folder is dropped, so two paths with
        // the same file name give two entries with the same name.
        const std::string name = path.filename().string();
        // Names are checked as UTF-16 against the terminal's file name rule. An empty name, such
        // as one from a path ending in a separator, is refused too.
        if (name.empty() || !file_name_allowed(utf8_to_utf16(name))) {
            messages.error("\"" + name + "\" cannot be a file on the terminal: its name must be an 8.3 name of at most " +
                           "12 characters");
            return false;
        }
        std::string bytes;
        if (!read_whole_file(path, bytes, why)) {
            messages.error("cannot read " + path.string());
            return false;
        }
        content.files.push_back({name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    }
    std::string page, error;
    if (!render_web_page(content, script, page, error)) {
        messages.error(error);
        return false;
    }
    return write_file_atomically(request.output, page, messages);
}

} // namespace formwick::web
