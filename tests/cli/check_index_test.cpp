// formwick-cli check-index over an index the database layer built.
#include "runtime/db/database.h"
#include "runtime/run/terminal_calls.h"
#include "simulator/core/ramdisk/ram_disk.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace formwick;
namespace fs = std::filesystem;

namespace {

// Every test starts from a three-record data file and an index that db_open built for it through a
// RAM disk over the test folder.
class CheckIndex : public ::testing::Test {
protected:
    CheckIndex() {
        std::ofstream(dir / "ART.TXT", std::ios::binary) << "A1;Apple\r\nB2;Pear\r\nC3;Plum\r\n";
        CRamDisk disk(dir);
        // Only the disk slot of the terminal is set, and the database calls below run while these
        // services are in scope.
        ScopedServices services(Terminal{nullptr, nullptr, nullptr, nullptr, nullptr, &disk});
        DatabaseDescriptor d;
        db_set_names(d, "ART.TXT", "ART.IDX");
        // Keyed records with ';' between fields, the same separator the tests pass to check-index.
        d.flags = DB_KEYED | DB_SEPARATED;
        d.record_length = 100;
        d.separator = ';';
        DatabaseHandle handle;
        EXPECT_EQ(db_open(d, handle), 0); // builds the missing index
        EXPECT_EQ(db_close(handle), 0);
    }
    struct Result {
        int status;
        std::string out; // stdout and stderr
    };
    Result run(const std::string& options) {
        const auto r = formwick::testing::run_command(std::string(FORMWICK_CLI) + " check-index " + (dir / "ART.TXT").string() +
                                                          " " + (dir / "ART.IDX").string() + " " + options,
                                                      dir);
        // Standard output and error are joined, so a test can find a message wherever it was
        // printed.
        return {r.status, r.out + r.err};
    }

    formwick::testing::TempDir folder{"formwick-check"};
    const fs::path dir = folder.path();
};

TEST_F(CheckIndex, SoundIndexExitsWith0) {
    Result r = run("--separator ';'");
    EXPECT_EQ(r.status, 0) << r.out;
    // Three records give three keys.
    EXPECT_NE(r.out.find("sound, 3 keys"), std::string::npos) << r.out;
}

TEST_F(CheckIndex, FindingsExitWith1) {
    // Each case must make check-index report a key problem with status 1.
    struct Case { const char* why; const char* options; const char* data; } cases[] = {
        {"another key field than the index was built on", "--separator ';' --key-field 1", nullptr},
        {"a record whose key changed behind the index", "--separator ';'", "A1;Apple\r\nB9;Pear\r\nC3;Plum\r\n"},
    };
    for (auto c : cases) {
        // Rewriting the data without rebuilding the index leaves the index out of step, with B2
        // now B9.
        if (c.data) std::ofstream(dir / "ART.TXT", std::ios::binary) << c.data;
        Result r = run(c.options);
        EXPECT_EQ(r.status, 1) << c.why << "\n" << r.out;
        EXPECT_NE(r.out.find("key"), std::string::npos) << c.why << "\n" << r.out;
    }
}

TEST_F(CheckIndex, BadOptionsExitWith2) {
    // Each of these is refused with status 2, the same status as the usage errors of other
    // commands.
    for (const char* options : {"--bogus", "--field 3", "--lookup 1", "--key-field 12"}) {
        Result r = run(options);
        EXPECT_EQ(r.status, 2) << options << "\n" << r.out;
    }
}

} // namespace
