// The one atomic writer: a replaced file is whole or untouched, keeps its
// permissions, and no temporary file outlives a write, not even one that was
// killed half-way. Tests may run as root, whom permission bits do not stop:
// every refusal is made in a way that holds for root too, or in a child
// process that gives up root first.
#include "base/atomic_file.h"

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace formwick::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned mode_of(const fs::path& path) {
    struct stat st{};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Runs `body` in a child process and gives its exit status (-1 when it did
// not exit).
int in_child(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(AtomicFile, ReplacesWholeAndKeepsTheOldFilesMode) {
    TempDir dir;
    write_file(dir / "stock.json", std::string(100000, 'x'));
    ASSERT_EQ(::chmod((dir / "stock.json").c_str(), 0640), 0);
    ASSERT_TRUE(replace_file(dir / "stock.json", "new"));
    EXPECT_EQ(read_file(dir / "stock.json"), "new");
    EXPECT_EQ(mode_of(dir / "stock.json"), 0640u);

    // A new file gets the process's usual mode.
    const mode_t old_mask = ::umask(027);
    const FileResult made = replace_file(dir / "new.txt", std::string("a\0b", 3));
    ::umask(old_mask);
    ASSERT_TRUE(made) << made.why;
    EXPECT_EQ(read_file(dir / "new.txt"), std::string("a\0b", 3));
    EXPECT_EQ(mode_of(dir / "new.txt"), 0640u);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"new.txt", "stock.json"}));
}

// Each refusal names why, leaves the old file as it was and no temporary.
TEST(AtomicFile, RefusalsKeepTheOldFile) {
    TempDir dir;
    write_file(dir / "plain", "a file, not a folder");
    write_file(dir / "locked.HIX", "old locked");
    ASSERT_EQ(::chmod((dir / "locked.HIX").c_str(), 0444), 0);
    fs::create_directory(dir / "folder.json");
    write_file(dir / "target.txt", "old target");
    write_file(dir / "outside.txt", "not to be touched");
    // A link where the writer's first temporary file goes.
    fs::create_symlink(dir / "outside.txt", dir / temporary_file_name("target.txt", 1));
    const std::vector<std::string> before = names_in(dir.path());

    struct Row {
        fs::path target;
        FileFault fault;
        std::string why;
    };
    const std::vector<Row> rows = {
        {dir / "locked.HIX", FileFault::ReadOnly, "the file is read-only"},
        {dir / "folder.json", FileFault::IsFolder, "is a folder"},
        {dir / "plain" / "x.json", FileFault::CannotCreate, "Not a directory"},
        {dir / "missing" / "x.json", FileFault::CannotCreate, "No such file or directory"},
        {dir / "target.txt", FileFault::CannotCreate, "a symbolic link is in the way at .target.txt.formwick-1.part"},
    };
    for (const Row& row : rows) {
        const FileResult result = replace_file(row.target, "new");
        EXPECT_EQ(result.fault, row.fault) << row.target;
        EXPECT_EQ(result.why, row.why) << row.target;
    }
    EXPECT_EQ(read_file(dir / "locked.HIX"), "old locked");
    EXPECT_EQ(read_file(dir / "target.txt"), "old target");
    EXPECT_EQ(read_file(dir / "outside.txt"), "not to be touched");
    EXPECT_EQ(names_in(dir.path()), before);
}

TEST(AtomicFile, FolderThatCannotBeWrittenIsRefused) {
    TempDir dir;
    fs::create_directory(dir / "shut");
    write_file(dir / "shut" / "a.txt", "old");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((dir / "shut").c_str(), 0555), 0);
    constexpr int kCannotDropRoot = 3;
    const int status = in_child([&] {
        // Root writes anywhere: the child becomes "nobody" first.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kCannotDropRoot;
        const FileResult result = replace_file(dir / "shut" / "a.txt", "new");
        return result.fault == FileFault::CannotCreate && result.why == "Permission denied" ? 0 : 1;
    });
    ::chmod((dir / "shut").c_str(), 0755);
    if (status == kCannotDropRoot) GTEST_SKIP() << "running as root without the right to become another user";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(dir / "shut" / "a.txt"), "old");
    EXPECT_EQ(names_in(dir / "shut"), std::vector<std::string>{"a.txt"});
}

// A disk that fills up while the new file is written: a child process whose
// file size limit is below the new content (write() fails there as it does
// on a full disk).
TEST(AtomicFile, FullDiskKeepsTheOldFile) {
    TempDir dir;
    write_file(dir / "big.txt", "the old content");
    const int status = in_child([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const FileResult result = replace_file(dir / "big.txt", std::string(10000, 'n'));
        return result.fault == FileFault::CannotWrite && result.why == "File too large" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(dir / "big.txt"), "the old content");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"big.txt"});
}

// Writes killed before their end leave their temporary files; the next
// write of the same target removes them, but not the one a running write
// holds, nor files that only look alike.
TEST(AtomicFile, StaleTemporariesGoButARunningWriteKeepsItsOwn) {
    TempDir dir;
    for (int killed = 0; killed < 3; ++killed)
        EXPECT_EQ(in_child([&] {
                      AtomicFile file;
                      if (!file.open(dir / "app.HIX") || !file.write("half")) return 1;
                      ::_exit(0); // no destructor runs, as under kill -9
                  }),
                  0);
    write_file(dir / ".app.HIX.formwick-1.partial", "a user's file");
    write_file(dir / ".other.formwick-1.part", "another target's");
    // Each killed write removed the one before it: one is left.
    EXPECT_EQ(names_in(dir.path()).size(), 1u + 2u);

    AtomicFile running;
    ASSERT_TRUE(running.open(dir / "app.HIX"));
    ASSERT_TRUE(running.write("first"));
    ASSERT_TRUE(replace_file(dir / "app.HIX", "second"));
    EXPECT_EQ(read_file(dir / "app.HIX"), "second");
    EXPECT_TRUE(fs::exists(running.temporary()));
    ASSERT_TRUE(running.commit());
    EXPECT_EQ(read_file(dir / "app.HIX"), "first");
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{".app.HIX.formwick-1.partial", ".other.formwick-1.part", "app.HIX"}));
}

TEST(AtomicFile, CommitNewNeverReplacesNorFollowsALink) {
    TempDir dir;
    write_file(dir / "Data1.txt", "old");
    write_file(dir / "outside.txt", "outside");
    fs::create_symlink(dir / "outside.txt", dir / "Data2.txt");
    AtomicFile file;
    ASSERT_TRUE(file.open(dir / "Data1.txt"));
    ASSERT_TRUE(file.write("new"));
    for (const char* taken : {"Data1.txt", "Data2.txt"}) {
        const FileResult result = file.commit_new(taken);
        EXPECT_EQ(result.fault, FileFault::Taken) << taken;
        EXPECT_TRUE(file.is_open()) << taken;
    }
    ASSERT_TRUE(file.commit_new("Data3.txt"));
    EXPECT_EQ(read_file(dir / "Data1.txt"), "old");
    EXPECT_EQ(read_file(dir / "outside.txt"), "outside");
    EXPECT_EQ(read_file(dir / "Data3.txt"), "new");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"Data1.txt", "Data2.txt", "Data3.txt", "outside.txt"}));
}

// The caller's own move (under its own lock) takes the flushed file, or the
// file goes when it refuses; an abandoned write leaves nothing either.
TEST(AtomicFile, CommitByTheCallersMoveOrAbandon) {
    TempDir dir;
    write_file(dir / "DATA1.TXT", "old");
    for (const bool placed : {false, true}) {
        AtomicFile file;
        ASSERT_TRUE(file.open(dir / "data1.txt"));
        ASSERT_TRUE(file.write("new"));
        const FileResult result = file.commit_by([&](const fs::path& temporary) {
            EXPECT_EQ(read_file(temporary), "new");
            return placed && ::rename(temporary.c_str(), (dir / "DATA1.TXT").c_str()) == 0;
        });
        EXPECT_EQ(bool(result), placed);
        EXPECT_EQ(read_file(dir / "DATA1.TXT"), placed ? "new" : "old");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"DATA1.TXT"});
    }
    AtomicFile dropped;
    ASSERT_TRUE(dropped.open(dir / "DATA1.TXT"));
    ASSERT_TRUE(dropped.write("never"));
    dropped.abandon();
    EXPECT_FALSE(dropped.is_open());
    EXPECT_EQ(read_file(dir / "DATA1.TXT"), "new");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"DATA1.TXT"});
}

// A link at the target stays a link: the file it leads to is replaced
// (through a chain, relative or absolute), or made when the link dangles,
// and the temporary file is made beside that file, not beside the link.
TEST(AtomicFile, ALinkAtTheTargetIsFollowedAndKept) {
    TempDir dir;
    fs::create_directories(dir / "kept");
    fs::create_directories(dir / "work");
    write_file(dir / "kept" / "stock.json", "old");
    ASSERT_EQ(::chmod((dir / "kept" / "stock.json").c_str(), 0640), 0);
    fs::create_symlink(dir / "kept" / "stock.json", dir / "work" / "absolute.json");
    fs::create_symlink("absolute.json", dir / "work" / "chain.json");
    fs::create_symlink("../kept/new.json", dir / "work" / "dangling.json");
    struct Case {
        const char* link;
        const char* file; // under kept/
    } const cases[] = {{"absolute.json", "stock.json"}, {"chain.json", "stock.json"}, {"dangling.json", "new.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string bytes = std::string("written through ") + c.link;
        AtomicFile file;
        ASSERT_TRUE(file.open(dir / "work" / c.link));
        EXPECT_FALSE(file.writes_through());
        EXPECT_TRUE(fs::equivalent(file.temporary().parent_path(), dir / "kept")) << file.temporary();
        ASSERT_TRUE(file.write(bytes));
        ASSERT_TRUE(file.commit());
        EXPECT_TRUE(fs::is_symlink(dir / "work" / c.link));
        EXPECT_EQ(read_file(dir / "kept" / c.file), bytes);
    }
    EXPECT_EQ(mode_of(dir / "kept" / "stock.json"), 0640u);
    EXPECT_EQ(names_in(dir / "kept"), (std::vector<std::string>{"new.json", "stock.json"}));
    EXPECT_EQ(names_in(dir / "work"), (std::vector<std::string>{"absolute.json", "chain.json", "dangling.json"}));

    // Links that lead round in a circle are refused.
    fs::create_symlink("loop-b", dir / "work" / "loop-a");
    fs::create_symlink("loop-a", dir / "work" / "loop-b");
    EXPECT_EQ(replace_file(dir / "work" / "loop-a", "x").fault, FileFault::CannotCreate);
    EXPECT_TRUE(fs::is_symlink(dir / "work" / "loop-a"));
}

// A FIFO (what a CI step reading a pipe names), also through a link, and a
// descriptor of the process named as a file (what /dev/stdout leads to) are
// written through: the reader gets the bytes and the FIFO stays a FIFO.
TEST(AtomicFile, PipesAreWrittenThroughNeverReplaced) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "report.fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "report.fifo", dir / "report.xml");
    for (const char* name : {"report.fifo", "report.xml"}) {
        SCOPED_TRACE(name);
        std::string got;
        std::thread reader([&] { got = read_file(dir / "report.fifo"); });
        const FileResult result = replace_file(dir / name, "<testsuites/>\n");
        reader.join();
        EXPECT_TRUE(result) << result.why;
        EXPECT_EQ(got, "<testsuites/>\n");
        struct stat st{};
        ASSERT_EQ(::lstat((dir / "report.fifo").c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string self = "/proc/self/fd/" + std::to_string(ends[1]);
    fs::create_symlink(self, dir / "stdout");
    for (const fs::path& target : {fs::path(dir / "stdout"), fs::path("/dev/fd/" + std::to_string(ends[1]))}) {
        SCOPED_TRACE(target.string());
        AtomicFile file;
        ASSERT_TRUE(file.open(target));
        EXPECT_TRUE(file.writes_through());
        ASSERT_TRUE(file.write("ok 1\n"));
        ASSERT_TRUE(file.commit());
        char buffer[16] = {};
        EXPECT_EQ(::read(ends[0], buffer, sizeof buffer), 5);
        EXPECT_EQ(std::string(buffer), "ok 1\n");
    }
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_TRUE(fs::is_symlink(dir / "stdout"));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"report.fifo", "report.xml", "stdout"}));
}

} // namespace
} // namespace formwick::testing
