#include "web/page/web_page.h"

#include "web/page/page_resources.h"

#include <algorithm>
#include <cctype>

namespace formwick::web {

namespace {

bool contains_case_blind(std::string_view text, std::string_view what) {
    return std::search(text.begin(), text.end(), what.begin(), what.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// Replaces the one placeholder `mark` of `page` by `text`.
bool fill(std::string& page, std::string_view mark, std::string_view text) {
    const std::size_t at = page.find(mark);
    if (at == std::string::npos) return false;
    page.replace(at, mark.size(), text);
    return true;
}

} // namespace

bool render_web_page(const PageContent& content, std::string_view moduleScript, std::string& page, std::string& error) {
    if (moduleScript.empty()) {
        error = "the web terminal module is empty";
        return false;
    }
    // The module stands inside a <script> element, which its own text must
    // not be able to close.
    if (contains_case_blind(moduleScript, "</script")) {
        error = "the web terminal module cannot be embedded: it holds \"</script\"";
        return false;
    }
    // The module runs without fetch: it decodes the WebAssembly embedded in
    // it instead of asking the network for it.
    std::string module = "window.FormwickTerminal = (function () {\n  var fetch;\n";
    module += moduleScript;
    module += "\n  return FormwickTerminal;\n})();";

    std::string out(page_resource("page.html"));
    const std::string data = page_data_json(content);
    // The data goes in last, so nothing in it is ever taken for a placeholder.
    if (!fill(out, "/*@STYLE@*/", page_resource("page.css")) || !fill(out, "/*@SCRIPT@*/", page_resource("page.js")) ||
        !fill(out, "/*@MODULE@*/", module) || !fill(out, "/*@DATA@*/", data)) {
        error = "the page template lacks a placeholder";
        return false;
    }
    page = std::move(out);
    return true;
}

} // namespace formwick::web
