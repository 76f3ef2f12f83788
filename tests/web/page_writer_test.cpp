// The page writer: what the page holds, that no text of a definition can
// become HTML, and that nothing is written when something is missing.
#include "appfile/definition_file.h"
#include "appfile/definition_json.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "web/page/make_web_page.h"
#include "web/page/web_module_file.h"
#include "web/page/web_page.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace formwick::test {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// The JSON between the data element's tags.
nlohmann::json page_data(const std::string& page) {
    // Takes the text from after the first such opening tag to the next </script>; this split works
    // only because the JSON holds no '<', which the first test checks.
    const std::string open = "<script type=\"application/json\" id=\"formwick-data\">";
    const std::size_t from = page.find(open) + open.size();
    return nlohmann::json::parse(page.substr(from, page.find("</script>", from) - from));
}

TEST(WebPageData, DefinitionTextsStayDataWhateverMarkupTheyHold) {
    // Each text tries to end the data script early, open a comment, look like a template
    // placeholder, or add an element.
    const std::string hostile[] = {
        "</script><script>alert(1)</script>",
        "<!-- <script>",
        "/*@MODULE@*/ /*@DATA@*/",
        "<img src=x onerror=alert(1)>",
    };
    for (const std::string& text : hostile) {
        web::PageContent content;
        content.application = text;
        content.definitionJson = "{\"splash\": \"" + text + "\"}";
        // The file name is hostile too, and its bytes include '<', '>', a zero and 255 to exercise
        // binary content.
        content.files.push_back({text, {'<', '>', 0, 255}});
        std::string page, error;
        // The module holds no closing script tag, so rendering must succeed; only the definition's
        // texts are hostile.
        ASSERT_TRUE(web::render_web_page(content, "var FormwickTerminal = 1;", page, error)) << error;
        const std::string json = web::page_data_json(content);
        // With no '<' anywhere in the JSON, no text can close the script element or open another.
        EXPECT_EQ(json.find('<'), std::string::npos) << text;
        // The page has exactly the template's elements: the text added none.
        EXPECT_EQ(page.find("<img src=x"), std::string::npos) << text;
        // Reading the data back must give each text unchanged, so the escaping loses nothing.
        const nlohmann::json data = page_data(page);
        EXPECT_EQ(data["application"], text);
        EXPECT_EQ(data["definition"], content.definitionJson);
        EXPECT_EQ(data["files"][0]["name"], text);
        EXPECT_EQ(data["files"][0]["data"], "PD4A/w==");
    }
}

TEST(WebPageData, ThePageCarriesTheModelsFaceAndKeys) {
    // Each model must bring its own face pictures and exactly as many keys as key_list gives.
    for (TerminalModel model : {TerminalModel::R58, TerminalModel::KTM3300}) {
        web::PageContent content;
        content.model = model;
        const nlohmann::json data = nlohmann::json::parse(web::page_data_json(content));
        EXPECT_EQ(data["model"], model_name(model));
        for (const char* picture : {"picture", "pressed", "mask"})
            EXPECT_TRUE(data["face"][picture].get<std::string>().starts_with("data:image/png;base64,iVBOR")) << picture;
        EXPECT_EQ(data["keys"].size(), key_list(model).size());
        EXPECT_FALSE(data["keyboard"].empty());
    }
}

TEST(WebPage, ThePageForbidsEveryFetchAndRunsTheModuleWithoutOne) {
    std::string page, error;
    // An empty PageContent is enough to check the template around it.
    ASSERT_TRUE(web::render_web_page({}, "var FormwickTerminal = 1;", page, error)) << error;
    // The content security policy starts from refusing every source.
    EXPECT_NE(page.find("content=\"default-src 'none';"), std::string::npos);
    // The module text must follow the 'var fetch;' line exactly as given.
    EXPECT_NE(page.find("var fetch;\nvar FormwickTerminal = 1;"), std::string::npos);
    EXPECT_EQ(page.find("/*@"), std::string::npos) << "every placeholder is filled";
}

TEST(WebPage, AModuleThatWouldCloseItsScriptIsRefused) {
    // Closing tags in either case and with space before '>' are refused, and so is an empty
    // module.
    for (const char* module : {"x = '</script>';", "x = '</SCRIPT >';", ""}) {
        std::string page = "unchanged", error;
        EXPECT_FALSE(web::render_web_page({}, module, page, error)) << module;
        // A refused module leaves the output string as it was and gives an error.
        EXPECT_EQ(page, "unchanged");
        EXPECT_FALSE(error.empty());
    }
}

// make_web_page with the module named by FORMWICK_WEB_MODULE.
class MakeWebPage : public ::testing::Test {
protected:
    // temp is declared before dir, so it is built first and dir can copy its path.
    MakeWebPage() : temp("fw-webpage"), dir(temp.path()) {
        module = dir / "module.js";
        write_file(module, "var FormwickTerminal = function () {};");
        // setenv overwrites any value already set; the destructor unsets it so other tests do not
        // see it.
        setenv("FORMWICK_WEB_MODULE", module.c_str(), 1);
        CollectingSink sink;
        // The example definition and its data file come from the folder the build names in
        // FORMWICK_EXAMPLES.
        EXPECT_TRUE(read_definition(fs::path(FORMWICK_EXAMPLES) / "stock.json", definition, sink));
        request.application = "stock";
        request.files = {fs::path(FORMWICK_EXAMPLES) / "Articles.txt"};
        request.output = dir / "page.html";
    }
    ~MakeWebPage() override { unsetenv("FORMWICK_WEB_MODULE"); }

    testing::TempDir temp;
    fs::path dir, module;
    CParameters definition;
    web::WebPageRequest request;
};

TEST_F(MakeWebPage, ThePageHoldsTheDefinitionItsFilesAndTheModule) {
    CollectingSink sink;
    ASSERT_TRUE(web::make_web_page(definition, request, sink));
    const std::string page = read_file(request.output);
    EXPECT_NE(page.find("var FormwickTerminal = function () {};"), std::string::npos);
    const nlohmann::json data = page_data(page);
    EXPECT_EQ(data["files"][0]["name"], "Articles.txt");
    CParameters back;
    CollectingSink backSink;
    // The definition in the page must read back as a definition, so its text survives the trip
    // through JSON.
    EXPECT_TRUE(definition_from_json(data["definition"].get<std::string>(), back, backSink));
    EXPECT_EQ(data["model"], "KTM3300");
}

TEST_F(MakeWebPage, NothingIsWrittenWhenAPartIsMissing) {
    // Each case spoils one input and names the text the single error message must contain.
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"module", [this] { fs::remove(module); }, "install Emscripten (bash scripts/install-deps.sh web)"},
        {"file", [this] { request.files.push_back(dir / "Missing.txt"); }, "cannot read"},
        {"folder",
         [this] {
             fs::create_directories(dir / "Pictures");
             request.files.push_back(dir / "Pictures");
         },
         "cannot read"},
        {"name",
         [this] {
             write_file(dir / "Articles of 2026.txt", "x");
             request.files.push_back(dir / "Articles of 2026.txt");
         },
         "cannot be a file on the terminal"},
    };
    // The good file list is kept so each case starts from it and not from the last case's
    // additions.
    const std::vector<fs::path> files = request.files;
    for (const auto& c : cases) {
        // The module is written again each round because the first case deletes it.
        write_file(module, "var FormwickTerminal = function () {};");
        request.files = files;
        // An old page sits at the output so the test can see a failed run leaves it untouched.
        write_file(request.output, "the old page");
        c.spoil();
        CollectingSink sink;
        EXPECT_FALSE(web::make_web_page(definition, request, sink)) << c.what;
        // The failure is reported exactly once.
        ASSERT_EQ(sink.messages.size(), 1u) << c.what;
        EXPECT_NE(sink.messages[0].find(c.message), std::string::npos) << sink.messages[0];
        EXPECT_EQ(read_file(request.output), "the old page") << c.what;
    }
}

} // namespace
} // namespace formwick::test
