// The one definition-file API: the format told by content, one set of
// messages for refusals, and writes that never leave a half-written file or
// lose the old one.
#include "appfile/definition_file.h"

#include "test_support.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace formwick::testing {
namespace {

namespace fs = std::filesystem;

CParameters named_definition(const char* prompt) {
    CParameters p;
    set_text_bytes(p.startup.constants[0], prompt);
    return p;
}

std::string prompt_of(const CParameters& p) { return std::string(text_bytes(p.startup.constants[0])); }

// The names in `folder`, to see that no temporary file is left behind.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DefinitionFile, FormatIsToldByContent) {
    struct Row {
        std::string content;
        std::optional<DefinitionFormat> format;
    };
    const std::vector<Row> rows = {
        {"{\"format\": 1}", DefinitionFormat::Json},
        {" \r\n\t{", DefinitionFormat::Json},
        {":020000046011\r\n", DefinitionFormat::Hix},
        {"\n:00000001FF", DefinitionFormat::Hix},
        {"[GLOBAL]\r\nCOM=1", std::nullopt},
        {"", std::nullopt},
        {"   \n", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(detect_definition_format(row.content), row.format) << row.content;
    EXPECT_EQ(format_for_name("a/stock.fwk.JSON"), DefinitionFormat::Json);
    EXPECT_EQ(format_for_name("stock.hix"), DefinitionFormat::Hix);
    EXPECT_EQ(format_for_name("stock"), DefinitionFormat::Hix);
}

TEST(DefinitionFile, ReadsEitherFormatWhateverTheName) {
    TempDir dir;
    CollectingSink sink;
    // Each file carries the other format's extension: only the content counts.
    ASSERT_TRUE(write_definition(dir / "json.HIX", named_definition("From JSON"), DefinitionFormat::Json, sink));
    ASSERT_TRUE(write_definition(dir / "hix.json", named_definition("From HIX"), DefinitionFormat::Hix, sink));
    EXPECT_EQ(read_file(dir / "json.HIX").front(), '{');
    EXPECT_EQ(read_file(dir / "hix.json").front(), ':');
    for (const auto& [name, prompt, format] : {std::tuple{"json.HIX", "From JSON", DefinitionFormat::Json},
                                               std::tuple{"hix.json", "From HIX", DefinitionFormat::Hix}}) {
        CParameters p;
        DefinitionFormat found{};
        ASSERT_TRUE(read_definition(dir / name, p, sink, &found)) << name;
        EXPECT_EQ(prompt_of(p), prompt);
        EXPECT_EQ(found, format);
    }
    EXPECT_TRUE(sink.messages.empty());
    // The JSON written is the canonical text, the HIX the builder's file.
    EXPECT_EQ(read_file(dir / "json.HIX"), json_of(named_definition("From JSON")));
    ASSERT_TRUE(CBuildApplication(dir / "built.HIX", sink).build(named_definition("From HIX")));
    EXPECT_EQ(read_file(dir / "hix.json"), read_file(dir / "built.HIX"));
}

TEST(DefinitionFile, RefusalsNameTheReasonAndChangeNothing) {
    TempDir dir;
    write_file(dir / "settings.CFG", "[GLOBAL]\r\nCOM=1\r\n");
    write_file(dir / "bad.json", R"({"format": "Formwick application definition", "version": 1,
                                     "forms": [{"lines": [{"maximum": 150}]}]})");
    write_file(dir / "noend.HIX", ":020000046011" "89\r\n");
    struct Row {
        std::string name, message;
    };
    const std::vector<Row> rows = {
        {"missing.json", (dir / "missing.json").string() + ": No such file or directory"},
        {"settings.CFG", (dir / "settings.CFG").string() + ": not a definition or application file"},
        {"bad.json", "forms[0].lines[0].maximum: 150 is above 100"},
        {"noend.HIX", (dir / "noend.HIX").string() + ": not an application file: the last line is not the end record"},
    };
    for (const Row& row : rows) {
        CParameters p = named_definition("Mine");
        CollectingSink sink;
        EXPECT_FALSE(read_definition(dir / row.name, p, sink)) << row.name;
        ASSERT_EQ(sink.messages.size(), 1u) << row.name;
        EXPECT_EQ(sink.messages[0], row.message);
        EXPECT_EQ(json_of(p), json_of(named_definition("Mine"))) << row.name;
    }
}

TEST(DefinitionFile, WriteReplacesAndKeepsTheFilesMode) {
    TempDir dir;
    CollectingSink sink;
    write_file(dir / "stock.json", "old");
    ASSERT_EQ(::chmod((dir / "stock.json").c_str(), 0640), 0);
    ASSERT_TRUE(write_definition(dir / "stock.json", named_definition("New"), DefinitionFormat::Json, sink));
    EXPECT_EQ(read_file(dir / "stock.json"), json_of(named_definition("New")));
    struct stat st{};
    ASSERT_EQ(::stat((dir / "stock.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"stock.json"});
}

// Each failure leaves the old file whole, no temporary file, and a message
// that names the file and says why. (Tests may run as root, whom permission
// bits do not stop: the failures are made in ways that hold for root too.)
TEST(DefinitionFile, FailedWritesKeepTheOldFile) {
    TempDir dir;
    write_file(dir / "plain", "a file, not a folder");
    write_file(dir / "locked.HIX", "old locked");
    ASSERT_EQ(::chmod((dir / "locked.HIX").c_str(), 0444), 0);
    fs::create_directory(dir / "folder.json");
    struct Row {
        fs::path target;
        DefinitionFormat format;
        std::string why;
    };
    const std::vector<Row> rows = {
        {dir / "plain" / "x.json", DefinitionFormat::Json, "Not a directory"},
        {dir / "missing" / "x.HIX", DefinitionFormat::Hix, "No such file or directory"},
        {dir / "locked.HIX", DefinitionFormat::Hix, "read-only"},
        {dir / "locked.HIX", DefinitionFormat::Json, "read-only"},
        {dir / "folder.json", DefinitionFormat::Json, "is a folder"},
    };
    for (const Row& row : rows) {
        CollectingSink sink;
        EXPECT_FALSE(write_definition(row.target, named_definition("New"), row.format, sink)) << row.target;
        ASSERT_FALSE(sink.messages.empty());
        EXPECT_NE(sink.messages.back().find(row.target.string()), std::string::npos) << sink.messages.back();
        EXPECT_NE(sink.messages.back().find(row.why), std::string::npos) << sink.messages.back();
    }
    EXPECT_EQ(read_file(dir / "locked.HIX"), "old locked");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"folder.json", "locked.HIX", "plain"}));
}

// A disk that fills up while the new file is written: a child process whose
// file size limit is below the definition's size (the same error, EFBIG,
// as ENOSPC stops write() there).
TEST(DefinitionFile, FullDiskKeepsTheOldFile) {
    TempDir dir;
    for (DefinitionFormat format : {DefinitionFormat::Json, DefinitionFormat::Hix}) {
        const fs::path target = dir / (format == DefinitionFormat::Json ? "stock.json" : "stock.HIX");
        write_file(target, "the old definition");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{64, 64}; // less than either file of the definition
            setrlimit(RLIMIT_FSIZE, &limit);
            CollectingSink sink;
            const bool written = write_definition(target, named_definition("New"), format, sink);
            _exit(written ? 0 : sink.messages.empty() ? 2 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << target;
        EXPECT_EQ(read_file(target), "the old definition");
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"stock.HIX", "stock.json"}));
}

} // namespace
} // namespace formwick::testing
