// Several receiving PCs collecting into one server at once, each a process
// of its own: the same delivery is stored once, different ones all, and
// nothing is doubled or lost.
#include "collect/collector.h"
#include "tests/collect/postgres_test_store.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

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

namespace formwick::testing {

namespace {

// A store that pauses its delivery at its first row and runs `hook` there,
// with the delivery's transaction and locks held: a collector stopped in
// the middle, deterministically.
class PausedStore final : public ForwardingStore {
public:
    PausedStore(CollectionStore& inner, std::function<void()> hook) : ForwardingStore(inner), hook_(std::move(hook)) {}
    bool add_row(const std::vector<std::string>& values, long long line) override {
        if (hook_) std::exchange(hook_, nullptr)();
        return ForwardingStore::add_row(values, line);
    }

private:
    std::function<void()> hook_;
};

} // namespace

// Collectors of different terminals add their tails to one table at the
// same time; the same terminal, and a whole delivery (checked against every
// terminal's), wait for the one adding. Nothing is doubled.
TEST(PostgresStoreConcurrency, LocksPerTableAndTerminal) {
    FORMWICK_NEED_POSTGRES(server);
    struct Case {
        const char* name;
        int heldTerminal, heldRecords;   // the paused collector: terminal k's file of n records
        int otherTerminal, otherRecords; // the one collecting meanwhile
        bool otherGoesOn;                // else it gives up with "locked" until the paused one is done
    };
    // T1 and T2 delivered 2 records each before; T3 nothing yet.
    const Case cases[] = {
        {"tails of two terminals at once", 1, 4, 2, 4, true},
        {"the same terminal waits", 1, 4, 1, 5, false},
        {"a first delivery waits for a tail", 1, 4, 3, 2, false},
        {"a tail waits for a first delivery", 3, 2, 2, 4, false},
    };
    const RecordDecoder decoder(counts_layout());
    const DataTable table{"Counts", record_table_columns(decoder), ""};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir{"formwick-pg-locks"};
        const TestSchema schema(*server, "locks");
        auto file = [&](int terminal, int n) {
            const auto path = dir / ("T" + std::to_string(terminal) + "-" + std::to_string(n)) / "Counts.txt";
            std::filesystem::create_directories(path.parent_path());
            write_file(path, records(terminal, n));
            return path;
        };
        auto collect = [&](CollectionStore& store, int terminal, int n) {
            Delivery delivery;
            delivery.path = file(terminal, n);
            delivery.terminal = "T" + std::to_string(terminal);
            delivery.terminalKnown = TerminalKnown::named;
            CollectingSink misfits;
            return collect_delivery(store, decoder, table, DeliveryMode::keepsAll, delivery, misfits);
        };
        std::string error;
        auto first = schema.open("", error);
        ASSERT_TRUE(first) << error;
        for (int terminal : {1, 2}) ASSERT_EQ(collect(*first, terminal, 2).outcome, CollectResult::Outcome::added);

        PostgresStoreOptions options;
        options.schema = schema.name;
        options.patience = std::chrono::milliseconds(300);
        auto other = open_postgres_store(server->socket_uri(server->superuser()), error, options);
        ASSERT_TRUE(other) << error;
        CollectResult meanwhile;
        PausedStore paused(*first, [&] { meanwhile = collect(*other, c.otherTerminal, c.otherRecords); });
        const CollectResult held = collect(paused, c.heldTerminal, c.heldRecords);
        EXPECT_EQ(held.outcome, CollectResult::Outcome::added) << held.message;
        if (c.otherGoesOn) {
            EXPECT_EQ(meanwhile.outcome, CollectResult::Outcome::added) << meanwhile.message;
        } else {
            EXPECT_EQ(meanwhile.outcome, CollectResult::Outcome::failed) << meanwhile.message;
            EXPECT_NE(meanwhile.message.find("locked"), std::string::npos) << meanwhile.message;
            const CollectResult after = collect(*other, c.otherTerminal, c.otherRecords);
            EXPECT_EQ(after.outcome, CollectResult::Outcome::added) << after.message;
        }
        // Every terminal's records once: T1 and T2 up to their longest file.
        const int t1 = std::max({2, c.heldTerminal == 1 ? c.heldRecords : 0, c.otherTerminal == 1 ? c.otherRecords : 0});
        const int t2 = std::max({2, c.heldTerminal == 2 ? c.heldRecords : 0, c.otherTerminal == 2 ? c.otherRecords : 0});
        const int t3 = std::max({0, c.heldTerminal == 3 ? c.heldRecords : 0, c.otherTerminal == 3 ? c.otherRecords : 0});
        EXPECT_EQ(schema.count("Counts"), std::to_string(t1 + t2 + t3));
        EXPECT_EQ(server->admin_value("SELECT count(DISTINCT (terminal, \"Var 1\")) FROM " + schema.name + ".\"Counts\""),
                  std::to_string(t1 + t2 + t3));
    }
}

} // namespace formwick::testing
