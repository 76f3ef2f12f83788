// The delivery situations every store must get right, each a short day of
// work: the deliveries in the order they are collected, what each one
// does, and the rows the table holds at the end.
#include "tests/collect/store_contract.h"

#include "collect/collector.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <sys/stat.h>
#include <utime.h>

#include <sstream>

namespace formwick::testing {

namespace {

using Outcome = CollectResult::Outcome;

struct Step {
    const char* file;     // under the case's folder; the receiver's " (2)" suffix as it kept it
    const char* records;  // "1 2 3x": ART1,10 ART2,20 ART3,99 (x: changed); "=": the file as it is
    const char* terminal; // "" none named, "@" the file's folder, else --terminal
    Outcome outcome;
    long long added;
    const char* says = ""; // a part of the message
    bool asNew = false;
    const char* deliveryId = "";
};

struct Case {
    const char* name;
    DeliveryMode mode;
    std::vector<Step> steps;
    const char* rows; // "terminal|kind|line|Var 1" of every row, by batch and line
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"keeps all: a later delivery collected first, then the earlier, then the same again",
         DeliveryMode::keepsAll,
         {{"Counts (2).txt", "1 2 3", "T1", Outcome::added, 3},
          {"Counts.txt", "1 2", "T1", Outcome::alreadyCollected, 0, "begins with it"},
          {"Counts (2).txt", "=", "T1", Outcome::alreadyCollected, 0, "the same received file"},
          {"Counts (3).txt", "1 2 3 4", "T1", Outcome::added, 1, "the records after \"Counts (2).txt\""}},
         "T1|new|1|ART1 T1|new|2|ART2 T1|new|3|ART3 T1|tail|4|ART4"},
        {"keeps all: an empty first delivery, then two that grow",
         DeliveryMode::keepsAll,
         {{"a/Counts.txt", "", "T1", Outcome::added, 0},
          {"b/Counts.txt", "1 2", "T1", Outcome::added, 2},
          {"c/Counts.txt", "1 2 3", "T1", Outcome::added, 1}},
         "T1|tail|1|ART1 T1|tail|2|ART2 T1|tail|3|ART3"},
        {"keeps all: a record changed by hand is refused, then added as new when asked",
         DeliveryMode::keepsAll,
         {{"a/Counts.txt", "1 2 3", "T1", Outcome::added, 3},
          {"b/Counts.txt", "1 2 3x 4", "T1", Outcome::asked, 0, "line 3 differs"},
          {"b/Counts.txt", "=", "T1", Outcome::added, 4, "added as new when asked", true},
          {"c/Counts.txt", "1 2 3x 4 5", "T1", Outcome::added, 1}},
         "T1|new|1|ART1 T1|new|2|ART2 T1|new|3|ART3 T1|added as new when asked|1|ART1 "
         "T1|added as new when asked|2|ART2 T1|added as new when asked|3|ART3 T1|added as new when asked|4|ART4 "
         "T1|tail|5|ART5"},
        {"keeps all: a folder per terminal, two terminals through one cradle",
         DeliveryMode::keepsAll,
         {{"T1/Counts.txt", "1", "@", Outcome::added, 1},
          {"T2/Counts.txt", "1 5", "@", Outcome::added, 2},
          {"T1/Counts (2).txt", "1 2", "@", Outcome::added, 1}},
         "T1|new|1|ART1 T2|new|1|ART1 T2|new|2|ART5 T1|tail|2|ART2"},
        {"no terminal named: added where the rules need none, refused where they do",
         DeliveryMode::keepsAll,
         {{"in/Counts.txt", "1", "", Outcome::added, 1},
          {"in/Counts (2).txt", "1 5", "", Outcome::refused, 0, "--terminal NAME"},
          {"x/Counts.txt", "7 8", "", Outcome::added, 2},
          {"in/Counts (2).txt", "=", "T2", Outcome::asked, 0, "added without a terminal"},
          {"in/Counts (2).txt", "=", "T2", Outcome::added, 2, "", true}},
         "|new|1|ART1 |new|1|ART7 |new|2|ART8 T2|added as new when asked|1|ART1 T2|added as new when asked|2|ART5"},
        {"the same file under two terminal names, and its copy",
         DeliveryMode::keepsAll,
         {{"in/Counts.txt", "1 2", "T1", Outcome::added, 2},
          {"in/Counts.txt", "=", "T2", Outcome::alreadyCollected, 0, "as terminal T1"},
          {"copy/Counts.txt", "1 2", "T2", Outcome::asked, 0, "another terminal"}},
         "T1|new|1|ART1 T1|new|2|ART2"},
        {"deleted on communication over Ryvo: the same counts on two days",
         DeliveryMode::sinceTransmit,
         {{"d1/Counts.txt", "1 2", "T1", Outcome::added, 2},
          {"d2/Counts.txt", "3 4", "T1", Outcome::added, 2},
          {"d3/Counts.txt", "3 4", "T1", Outcome::asked, 0, "the same content as \"Counts.txt\""},
          {"d3/Counts.txt", "=", "T1", Outcome::added, 2, "", true},
          {"d4/Counts.txt", "3 4 5", "T1", Outcome::added, 1, "did not hear"}},
         "T1|new|1|ART1 T1|new|2|ART2 T1|new|1|ART3 T1|new|2|ART4 T1|added as new when asked|1|ART3 "
         "T1|added as new when asked|2|ART4 T1|tail|3|ART5"},
        {"one transfer added twice is known by its delivery id",
         DeliveryMode::sinceTransmit,
         {{"in/Counts.txt", "1 2", "T1", Outcome::added, 2, "", false, "d1"},
          {"window/Counts.txt", "1 2", "T1", Outcome::alreadyCollected, 0, "the same received file", false, "d1"},
          {"next/Counts.txt", "1 2", "T1", Outcome::asked, 0, "same content", false, "d2"}},
         "T1|new|1|ART1 T1|new|2|ART2"},
        {"deleted at start: tails of a series, then a new series",
         DeliveryMode::sinceStart,
         {{"a/Counts.txt", "1 2", "T1", Outcome::added, 2},
          {"b/Counts.txt", "1 2 3", "T1", Outcome::added, 1},
          {"c/Counts.txt", "7", "T1", Outcome::added, 1, "a new series"},
          {"d/Counts.txt", "7 8", "T1", Outcome::added, 1, "continues"}},
         "T1|new|1|ART1 T1|new|2|ART2 T1|tail|3|ART3 T1|new series|1|ART7 T1|tail|2|ART8"},
        {"update record (sorted): each delivery a snapshot, one updated in place",
         DeliveryMode::snapshot,
         {{"a/Counts.txt", "1 2 3", "T1", Outcome::added, 3},
          {"b/Counts.txt", "1 2x 3", "T1", Outcome::added, 3},
          {"c/Counts.txt", "1 2", "", Outcome::refused, 0, "--terminal-per-folder"}},
         "T1|snapshot|1|ART1 T1|snapshot|2|ART2 T1|snapshot|3|ART3 T1|snapshot|1|ART1 T1|snapshot|2|ART2 "
         "T1|snapshot|3|ART3"},
    };
    return all;
}

std::string records_text(const std::string& spec) {
    std::istringstream in(spec);
    std::string token, text;
    while (in >> token) {
        const bool changed = token.back() == 'x';
        const std::string n = changed ? token.substr(0, token.size() - 1) : token;
        text += "ART" + n + "," + (changed ? "99" : n + "0") + "\r\n";
    }
    return text;
}

CParamData counts_layout() {
    CParamData data;
    data.fixedSize = 0;
    data.useDelimiter = 1;
    data.fieldCount = 2;
    for (int i = 0; i < 2; ++i) data.fields[static_cast<std::size_t>(i)] = CDataRecord{i + 1, 0, 1, 10, 4};
    return data;
}

} // namespace

TEST_P(StoreContract, EachRecordOnceWhateverTheDelivery) {
    const StoreUnderTest& under = GetParam();
    const RecordDecoder decoder(counts_layout());
    const DataTable table{"Counts", record_table_columns(decoder), ""};
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir{"formwick-contract"};
        std::string error;
        auto store = under.open(dir / "store", error);
        ASSERT_TRUE(store) << error;
        DataTable snapshotTable = table;
        if (c.mode == DeliveryMode::snapshot) snapshotTable.keyColumn = "Var 1";
        long long minute = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(std::string(step.file) + " " + step.records);
            const auto path = dir / "received" / step.file;
            if (std::string(step.records) != "=") {
                std::filesystem::create_directories(path.parent_path());
                write_file(path, records_text(step.records));
                // The time the terminal sent: a minute after the one before.
                const utimbuf times{1765600000 + 60 * minute, 1765600000 + 60 * minute};
                ::utime(path.c_str(), &times);
                ++minute;
            }
            Delivery delivery;
            delivery.path = path;
            delivery.asNew = step.asNew;
            delivery.deliveryId = step.deliveryId;
            const std::string terminal = step.terminal;
            if (terminal == "@") {
                delivery.terminal = path.parent_path().filename().string();
                delivery.terminalKnown = TerminalKnown::folder;
            } else if (!terminal.empty()) {
                delivery.terminal = terminal;
                delivery.terminalKnown = TerminalKnown::named;
            }
            CollectingSink misfits;
            const CollectResult r = collect_delivery(*store, decoder, snapshotTable, c.mode, delivery, misfits);
            EXPECT_EQ(r.outcome, step.outcome) << r.message;
            EXPECT_EQ(r.records, step.added) << r.message;
            EXPECT_NE(r.message.find(step.says), std::string::npos) << r.message;
            EXPECT_TRUE(misfits.messages.empty());
        }
        store.reset();
        std::string rows;
        for (const std::string& row : under.rows(dir / "store", "Counts")) rows += (rows.empty() ? "" : " ") + row;
        EXPECT_EQ(rows, c.rows);
    }
}

} // namespace formwick::testing

namespace formwick::testing {

// The labels table keeps a label for every column: a column without one is
// kept under its name, in every store.
TEST_P(StoreContract, LabelsTableKeepsTheNameWhereThereIsNoLabel) {
    const StoreUnderTest& under = GetParam();
    TempDir dir{"formwick-contract"};
    std::string error;
    auto store = under.open(dir / "store", error);
    ASSERT_TRUE(store) << error;
    const DataTable table{"Counts", {{"Var 1", "", ColumnKind::text}, {"Var 2", "Quantity", ColumnKind::number}}, ""};
    write_file(dir / "Counts.txt", "ART1,10\r\n");
    Delivery delivery;
    delivery.path = dir / "Counts.txt";
    CollectingSink misfits;
    const CollectResult r = collect_delivery(*store, RecordDecoder(counts_layout()), table, DeliveryMode::keepsAll, delivery, misfits);
    ASSERT_EQ(r.outcome, CollectResult::Outcome::added) << r.message;
    store.reset();
    EXPECT_EQ(under.labels(dir / "store", "Counts"), (std::vector<std::string>{"Var 1|Var 1|text", "Var 2|Quantity|number"}));
}

} // namespace formwick::testing
