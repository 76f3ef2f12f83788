// formwick-cli records and collect on the example's data file: the tables
// they write read back with Python's csv and json modules and the sqlite3
// shell, and the store takes each file once.
#include "cli_runner.h"

#include <gtest/gtest.h>

using namespace formwick;
namespace fs = std::filesystem;

namespace {

using formwick::test::Cli;
using formwick::testing::read_file;
using formwick::testing::run_command;

class Records : public Cli {
protected:
    void SetUp() override {
        fs::create_directories(dir / "t1");
        fs::create_directories(dir / "t2");
        // Two terminals' counts; the second also holds a line that does not
        // fit the layout and a text in the terminal's code page.
        write("t1/Counts.txt", "8712345678913;000012\r\nA,\"B\";000003\r\n");
        write("t2/Counts (2).txt", "4006381333931;000007\r\n1;2;3\r\n\xE9t\xE9          ;000001\r\n");
    }
    std::string shell(const std::string& command) { return run_command("cd '" + dir.string() + "' && " + command + " 2>&1", dir).out; }
    const std::string files = at("t1/Counts.txt") + " '" + at("t2/Counts (2).txt") + "'";
};

} // namespace

TEST_F(Records, OneTableOfEveryFileReadsBackFieldByField) {
    const Result r = run("records " + example + " " + files + " --separator ';' --bom -o " + at("counts.csv"));
    EXPECT_EQ(r.status, 1); // a line was left out
    EXPECT_EQ(r.err, at("t2/Counts (2).txt") + ":2: does not fit the record layout: 3 fields where the record has 2\n");
    const std::string csv = read_file(dir / "counts.csv");
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(csv.find("\r\n"), std::string::npos);
    // The terminal's reader drops the quotes of A,"B"; the text of the
    // terminal's code page arrives as UTF-8.
    const std::string rows = shell("python3 -c 'import csv,sys; "
                                   "[print(\"|\".join(r)) for r in csv.reader(open(\"counts.csv\", encoding=\"utf-8-sig\", newline=\"\"), delimiter=\";\")]'");
    // Headers are the prompts that fill the columns; a number field loses its padding.
    EXPECT_EQ(rows, "Article|Quantity|File|Line\n"
                    "8712345678913|12|" + at("t1/Counts.txt") + "|1\n"
                    "A,B|3|" + at("t1/Counts.txt") + "|2\n"
                    "4006381333931|7|" + at("t2/Counts (2).txt") + "|1\n"
                    "\xC3\xA9t\xC3\xA9|1|" + at("t2/Counts (2).txt") + "|3\n");
}

TEST_F(Records, JsonLinesAndTheSqliteShellReadTheSameRecords) {
    ASSERT_EQ(run("records " + example + " " + at("t1/Counts.txt") + " --format jsonl -o " + at("counts.jsonl")).status, 0);
    EXPECT_EQ(shell("python3 -c 'import json; [print(json.loads(l)[\"Var 1\"], json.loads(l)[\"line\"]) for l in open(\"counts.jsonl\")]'"),
              "8712345678913 1\nA,B 2\n");
    // --header names gives the stable names the JSON lines keys use.
    ASSERT_EQ(run("records " + example + " " + at("t1/Counts.txt") + " --header names -o " + at("counts.csv")).status, 0);
    EXPECT_EQ(shell("sqlite3 " + at("check.db") + " '.import --csv counts.csv c' "
                    "'SELECT \"Var 1\" || \"/\" || \"Var 2\" FROM c ORDER BY line'"),
              "8712345678913/12\nA,B/3\n");
}

TEST_F(Records, UsageAndUnknownFiles) {
    write("notes.txt", "x\r\n");
    const struct {
        std::string args, err;
    } cases[] = {
        {example + " " + at("notes.txt"), "is none of the definition's data files (Counts.txt, Data2.txt, Data3.txt)"},
        {example + " " + files + " --format xml", "--format takes csv, tsv, jsonl or xlsx"},
        {example + " " + files + " --separator ab", "--separator takes one character"},
        {example + " " + files + " --data 4", "--data takes 1, 2 or 3"},
    };
    for (const auto& c : cases) {
        const Result r = run("records " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // --data takes any file as that data file.
    EXPECT_EQ(run("records " + example + " " + at("t1/Counts.txt") + " --data 1").status, 0);
}

TEST_F(Records, CollectAddsEachRecordOnceAndSaysSo) {
    const std::string store = at("store.sqlite");
    Result r = run("collect " + example + " --into " + store + " " + at("t1/Counts.txt") + " --terminal t1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Counts.txt: 2 records added to Counts from t1 (new)\n");
    // The same received file again, under no or another name: nothing.
    r = run("collect " + example + " --into " + store + " " + at("t1/Counts.txt") + " --terminal t2");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Counts.txt: already collected: the same received file was added on "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" as terminal t1; nothing added\n"), std::string::npos) << r.out;
    // A later delivery, given before the earlier one: taken in the order
    // they arrived, it adds its last record only.
    write("t1/Counts (2).txt", read_file(dir / "t1/Counts.txt") + "4006381333931;000007\r\n");
    r = run("collect " + example + " --into " + store + " '" + at("t1/Counts (2).txt") + "' " + at("t1/Counts.txt") +
            " --terminal-per-folder");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Counts.txt: already collected"), std::string::npos) << r.out;
    EXPECT_LT(r.out.find("Counts.txt: already collected"), r.out.find("Counts (2).txt: 1 record added to Counts from t1 (the records after \"Counts.txt\" of "))
        << r.out;
    // Without a terminal, a delivery that may be a later one of a terminal is refused.
    write("t2/Counts.txt", read_file(dir / "t1/Counts (2).txt") + "5000000000001;000001\r\n");
    r = run("collect " + example + " --into " + store + " " + at("t2/Counts.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--terminal NAME"), std::string::npos) << r.err;
    EXPECT_EQ(shell("sqlite3 " + store + " 'SELECT terminal, count(*) FROM Counts GROUP BY terminal' "
                    "'SELECT kind, terminal_known FROM batches ORDER BY id'"),
              "t1|3\nnew|named\ntail|folder\n");
    // A changed Data page: the store's table no longer fits; nothing is added.
    std::string definition = read_file(example);
    write("changed.json", definition.replace(definition.find("\"fieldCount\": 2"), 15, "\"fieldCount\": 1"));
    r = run("collect " + at("changed.json") + " --into " + store + " " + at("t2/Counts.txt") + " --terminal t9");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("only in the store: \"Var 2\""), std::string::npos) << r.err;
    EXPECT_EQ(shell("sqlite3 " + store + " 'SELECT count(*) FROM batches'"), "2\n");
}

// What cannot be collected is refused before anything is written.
TEST_F(Records, CollectRefusesWhatItCannotTake) {
    const std::string counts = read_file(dir / "t1/Counts.txt");
    Result r = run("collect " + example + " --into " + at("t1/Counts.txt") + " " + at("t1/Counts.txt") + " --terminal t1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is one of the data files to collect; nothing was added"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir / "t1/Counts.txt"), counts);
    r = run("collect " + example + " --into " + example + " " + at("t1/Counts.txt") + " --terminal t1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is the definition"), std::string::npos) << r.err;
    r = run("collect " + example + " --into " + at("store.sqlite") + " --data 1 " + at("t1") + " --terminal t1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(at("t1") + " is a folder, not a data file"), std::string::npos) << r.err;
    r = run("collect " + example + " --into " + at("t1") + " " + at("t1/Counts.txt") + " --terminal t1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("it is a folder, not a store file"), std::string::npos) << r.err;
    r = run("collect " + example + " --into " + at("store.sqlite") + " " + at("t1/Counts.txt") + " --terminal t1 --terminal-per-folder");
    EXPECT_EQ(r.status, 2);
}

// The whole loop without hardware: the simulated terminal counts three
// articles and transmits over Communicate into the PC folder (beside a file
// of the same name already there), deleting its data only then; records
// reads the three counts back from what arrived.
TEST_F(Records, TheSimulatorDeliversIntoThePcFolder) {
    std::string definition = read_file(example);
    definition.replace(definition.find("\"startup\": {"), 12,
                       "\"startup\": {\"protocol\": \"Ryvo\", \"deleteData\": \"Communication\",");
    write("ryvo.json", definition);
    fs::create_directories(dir / "pc");
    write("pc/Counts.txt", "kept\r\n");
    write("count.keys", "WAIT 6\nENTER\nENTER\n"
                        "TYPE \"8712345678913\"\nENTER\n12\nENTER\n"
                        "TYPE \"8712345678906\"\nENTER\n3\nENTER\n"
                        "TYPE \"999\"\nENTER\nEXPECT BOX WARNING \"search item not found\"\nENTER\n5\nENTER\n"
                        "CLR\nCLR\nEXPECT SCREEN \"Input\"\nDOWN\nEXPECT SCREEN \"Communicate\"\nENTER\nEXPECT SCREEN \"Transmit\"\nENTER\n"
                        "EXPECT SCREEN \"Communicate\"\nEXPECT NO FILE \"Counts.txt\"\n");
    Result r = run("run " + at("ryvo.json") + " --script " + at("count.keys") + " --file " +
                   std::string(FORMWICK_EXAMPLES) + "/Articles.txt --pc-folder " + at("pc"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("Counts.txt arrived as " + at("pc/Counts (2).txt")), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir / "pc/Counts.txt"), "kept\r\n");
    r = run("records " + at("ryvo.json") + " '" + at("pc/Counts (2).txt") + "' --format tsv");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string file = at("pc/Counts (2).txt");
    EXPECT_EQ(r.out, "Article\tQuantity\tFile\tLine\n8712345678913\t12\t" + file + "\t1\n8712345678906\t3\t" + file +
                         "\t2\n999\t5\t" + file + "\t3\n");
    // Receive (the only choice of a terminal without data) takes the PC
    // folder's files named as the definition's, and no others.
    write("pc/Articles.txt", "8712345678913;Tea\r\n");
    write("pc/Other.txt", "not the application's\r\n");
    fs::create_directories(dir / "ram");
    write("take.keys", "WAIT 6\nDOWN\nENTER\nENTER\nEXPECT SCREEN \"Communicate\"\n");
    r = run("run " + at("ryvo.json") + " --script " + at("take.keys") + " --ramdisk " + at("ram") + " --pc-folder " +
            at("pc"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(read_file(dir / "ram/Articles.txt"), "8712345678913;Tea\r\n");
    EXPECT_FALSE(fs::exists(dir / "ram/Other.txt"));
    EXPECT_NE(r.err.find("Articles.txt was taken from " + at("pc/Articles.txt")), std::string::npos) << r.err;
    // Without a PC folder Communicate waits as before, until cancelled.
    write("wait.keys", "WAIT 6\nDOWN\nENTER\nENTER\nWAIT 60\nEXPECT SCREEN \"Ryvo\"\n");
    r = run("run " + at("ryvo.json") + " --script " + at("wait.keys"));
    EXPECT_EQ(r.status, 0) << r.out;
}
