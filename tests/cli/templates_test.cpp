// formwick-cli new: the templates listed, one written out with its lookup
// file and tests that pass where it lands, and nothing overwritten.
#include "tests/cli/cli_runner.h"

#include <sstream>

namespace formwick::test {
namespace {

namespace fs = std::filesystem;

// The shared Cli fixture, unchanged.
class CliNew : public Cli {};

TEST_F(CliNew, ListsTheFiveTemplatesWithTheirDescriptions) {
    const Result r = run("new --list-templates");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        // The name is the text before the first blank.
        const std::size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        // The description must start past column 16, so even "goods-receiving" (15 characters) is
        // followed by blanks lining the descriptions up.
        EXPECT_GT(line.find_first_not_of(' ', blank), 16u) << "a description after the name: " << line;
        names.push_back(line.substr(0, blank));
    }
    // Compared as a list: the order of the listing counts as well as the names.
    EXPECT_EQ(names, (std::vector<std::string>{"stock-count", "goods-receiving", "picking", "asset-audit", "price-check"}));
}

TEST_F(CliNew, ATemplateLandsWithItsLookupAndTestsThatPass) {
    // The folder "work" is missing: it is made.
    const Result r = run_here("new --template goods-receiving work/receiving.json");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"receiving.json", "Orders.txt", "receiving-test1.keys", "receiving-test2.keys"})
        EXPECT_TRUE(fs::exists(dir / "work" / name)) << name;
    // The test scripts name the definition by its bare file name, so they find it in the folder
    // they land in.
    EXPECT_NE(read_file(dir / "work" / "receiving-test1.keys").find("\nDEFINITION \"receiving.json\"\n"),
              std::string::npos);
    EXPECT_EQ(read_file(dir / "work" / "receiving.json").rfind("{\n", 0), 0u) << "a .json name gets JSON";
    // "test work" runs the two written scripts from beside the definition.
    const Result tested = run_here("test work");
    EXPECT_EQ(tested.status, 0) << tested.out << tested.err;
    EXPECT_NE(tested.out.find("2 passed, 0 failed"), std::string::npos) << tested.out;

    // A second time nothing is overwritten, not even the definition.
    formwick::testing::write_file(dir / "work" / "receiving.json", "mine");
    // Another template into the same names: a test script is already there, so nothing is written,
    // the hand-edited definition included.
    const Result again = run_here("new --template picking work/receiving.json");
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("receiving-test1.keys is already there; nothing was written"), std::string::npos)
        << again.err;
    EXPECT_EQ(read_file(dir / "work" / "receiving.json"), "mine");

    const Result unknown = run("new --template pizza " + at("x.json"));
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no template \"pizza\"; there are stock-count, goods-receiving"), std::string::npos)
        << unknown.err;
    // No file name to write: a usage error.
    EXPECT_EQ(run("new --template pizza").status, 2);
}

TEST_F(CliNew, TheNameChoosesJsonOrAnApplicationFile) {
    ASSERT_EQ(run("new " + at("fresh.json")).status, 0);
    // The suffix is matched in upper case too, and the two missing folders are made.
    ASSERT_EQ(run("new " + at("two/levels/fresh.HIX")).status, 0);
    EXPECT_EQ(read_file(dir / "fresh.json").rfind("{\n", 0), 0u);
    // An application file, unlike JSON, starts with ':'.
    EXPECT_EQ(read_file(dir / "two" / "levels" / "fresh.HIX").rfind(":", 0), 0u);

    // A file where the folder would go: said, and nothing is written.
    const Result blocked = run("new --template picking " + at("fresh.json/picking.json"));
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("cannot make the folder"), std::string::npos) << blocked.err;
    // The file in the way keeps its JSON content.
    EXPECT_EQ(read_file(dir / "fresh.json").rfind("{\n", 0), 0u);
}

} // namespace
} // namespace formwick::test
