// Several receiving PCs collecting into one server at once, each a process
// of its own: the same delivery is stored once, different ones all, and
// nothing is doubled or lost.
#include "collect/collector.h"
#include "tests/collect/postgres_test_store.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace formwick::testing {

namespace {

CParamData counts_layout() {
    CParamData data;
    data.fixedSize = 0;
    data.useDelimiter = 1;
    data.fieldCount = 2;
    for (int i = 0; i < 2; ++i) data.fields[static_cast<std::size_t>(i)] = CDataRecord{i + 1, 0, 1, 10, 4};
    return data;
}

std::string records(int terminal, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "T" + std::to_string(terminal) + "-" + std::to_string(i) + "," + std::to_string(i % 97) + "\r\n";
    return text;
}

enum ChildExit { kAdded = 0, kAlready = 3, kOther = 1 };

// Runs `collectors` processes at once, process k collecting files[k] as
// terminals[k]; their exit codes.
std::vector<int> collect_at_once(const TestSchema& schema, const std::vector<std::filesystem::path>& files,
                                 const std::vector<std::string>& terminals) {
    std::vector<pid_t> children;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::string error;
            auto store = schema.open("", error);
            if (!store) _exit(kOther);
            const RecordDecoder decoder(counts_layout());
            Delivery delivery;
            delivery.path = files[k];
            delivery.terminal = terminals[k];
            delivery.terminalKnown = TerminalKnown::named;
            CollectingSink misfits;
            const CollectResult r = collect_delivery(*store, decoder, DataTable{"Counts", record_table_columns(decoder), ""},
                                                     DeliveryMode::keepsAll, delivery, misfits);
            if (r.outcome == CollectResult::Outcome::failed) std::fprintf(stderr, "collector %zu: %s\n", k, r.message.c_str());
            _exit(r.outcome == CollectResult::Outcome::added ? kAdded
                  : r.outcome == CollectResult::Outcome::alreadyCollected ? kAlready
                                                                          : kOther);
        }
        children.push_back(pid);
    }
    std::vector<int> codes;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

} // namespace

TEST(PostgresStoreConcurrency, SameAndDifferentDeliveriesAtOnce) {
    FORMWICK_NEED_POSTGRES(server);
    const int perFile = 20000;
    for (const int collectors : {2, 8}) {
        SCOPED_TRACE(std::to_string(collectors) + " collectors");
        TempDir dir{"formwick-pg-concurrency"};
        // The same delivery (one file, one terminal) collected by every PC.
        {
            const TestSchema schema(*server, "same");
            write_file(dir / "Counts.txt", records(1, perFile));
            const auto codes = collect_at_once(schema, std::vector<std::filesystem::path>(collectors, dir / "Counts.txt"),
                                               std::vector<std::string>(collectors, "T1"));
            EXPECT_EQ(std::count(codes.begin(), codes.end(), kAdded), 1);
            EXPECT_EQ(std::count(codes.begin(), codes.end(), kAlready), collectors - 1);
            EXPECT_EQ(schema.count("Counts"), std::to_string(perFile));
            EXPECT_EQ(schema.count("batches"), "1");
        }
        // A delivery of its own for each PC's terminal.
        {
            const TestSchema schema(*server, "different");
            std::vector<std::filesystem::path> files;
            std::vector<std::string> terminals;
            for (int k = 0; k < collectors; ++k) {
                files.push_back(dir / ("t" + std::to_string(k)) / "Counts.txt");
                std::filesystem::create_directories(files.back().parent_path());
                write_file(files.back(), records(k, perFile));
                terminals.push_back("T" + std::to_string(k));
            }
            const auto codes = collect_at_once(schema, files, terminals);
            EXPECT_EQ(std::count(codes.begin(), codes.end(), kAdded), collectors);
            EXPECT_EQ(schema.count("Counts"), std::to_string(perFile * collectors));
            EXPECT_EQ(server->admin_value("SELECT count(DISTINCT (terminal, \"Var 1\")) FROM " + schema.name + ".\"Counts\""),
                      std::to_string(perFile * collectors));
            EXPECT_EQ(schema.count("batches"), std::to_string(collectors));
        }
    }
}

} // namespace formwick::testing
