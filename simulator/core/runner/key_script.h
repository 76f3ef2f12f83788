// Key scripts: what a headless run types, scans and waits for.
//
// One command per line; "#" starts a comment (outside quotes); case does
// not matter except inside quotes. The commands:
//
//   ENTER, CLR, UP, DOWN, TRIGGER, BS, F1..F4, POINT, 0..9   press a key
//   DOWN x3                   press a key three times
//   ALPHA [ON|OFF]            toggle alpha mode, or set it
//   12.50                     digits and points, typed outside alpha mode
//   TYPE "Box 12"             text, typed through multi-tap
//   SCAN "4006381333931"      hold the trigger and read this barcode
//   WAIT 5                    let 5 seconds of terminal time pass (WAIT 0.5)
//   SCREEN                    print the text the screen shows
//   SCREEN PIXELS             print the screen pixel by pixel
//   SCREEN "menu.png"         save the screen (".png" as a picture, else text;
//                             SCREEN PIXELS "f.txt" saves the pixels)
//   CLOCK 2025-06-30 17:45:00 set the terminal's date and time
//   FILE "t1-files/Art.txt"   before the run, put this file (relative to the
//                             script's folder) onto the RAM disk as Art.txt
//   EXPECT SCREEN "Stock"     the screen shows this text, even wrapped over
//                             rows (EXPECT NO SCREEN: not)
//   EXPECT FILE "Counts.txt" LINE "a;1"   the RAM disk file holds this line
//   EXPECT FILE "Counts.txt" LINES 2      the file holds exactly 2 lines
//   EXPECT FILE "Counts.txt" BYTES "a;1\r\n"  the file holds exactly these bytes
//   EXPECT NO FILE "Counts.txt"           the RAM disk has no such file
//   EXPECT VAR 3 "12"         variable 3 holds this value
//   EXPECT VAR "Look 1-2" "Tea"           any field reference by its name
//   EXPECT BOX [INFORMATION|WARNING|ERROR|QUESTION] "text"
//                             a message box (of that kind) shows this text
//   EXPECT SCAN REFUSED       the SCAN before was refused by the terminal
//                             (longer than the read takes)
//   EXPECT SCAN NOT READ      no barcode read took the SCAN before; without
//                             these lines either is a warning of the player
//   DEFINITION "stock.json"   the definition the script tests (relative to
//                             the script's folder); once at most
//   MODEL R58                 the terminal model it runs on; once at most
//
// In quotes \" \\ \r \n \t and \xHH stand for one character each.
//
// The parser only checks the syntax; what needs the terminal model (keys the
// model lacks, characters no key types) is checked before a run starts.
#pragma once

#include "model/messages.h"
#include "runtime/services/records.h"
#include "simulator/core/keys/key_list.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formwick {

enum class ScriptOp {
    press, digits, type, scan, wait, screen, alpha, clock, file,
    expect_screen, expect_line, expect_lines, expect_variable,
    expect_no_file, expect_bytes, expect_box, expect_scan
};

// What became of a scanned barcode that did not reach the program as it was:
// the terminal refused it, or no barcode read took it.
enum class ScanMishap { none, refused, not_read };

struct ScriptCommand {
    int line = 0;
    ScriptOp op = ScriptOp::press;
    int key = 0;           // press: the key code
    int repeat = 1;        // press: how many times
    std::string text;      // digits, type, scan: the characters; screen: the file (empty: print);
                           // file: the path relative to the script's folder;
                           // expect: the text or value expected
    std::int64_t ms = 0;   // wait
    bool pixels = false;   // screen: the pixels rather than the text
    int alpha = -1;        // alpha: -1 toggle, 0 off, 1 on
    DateRecord date;       // clock
    TimeRecord time;       // clock
    bool absent = false;   // expect_screen: the text must not show
    std::string file;      // expect_line, expect_lines, expect_no_file, expect_bytes: the RAM disk file
    int number = 0;        // expect_lines: the line count; expect_variable: the field reference code
    int boxKind = -1;      // expect_box: a BoxKind, or -1 for any kind
    ScanMishap mishap = ScanMishap::none; // expect_scan: what the SCAN before met
};

struct KeyScript {
    std::vector<ScriptCommand> commands;
    // Where FILE paths start: the script file's folder (empty: the current one).
    std::filesystem::path folder;
    // DEFINITION: the definition's path as written (relative to `folder`
    // unless absolute); empty when the script names none.
    std::string definition;
    // MODEL: the terminal model the script runs on, when it names one.
    std::optional<TerminalModel> model;
};

// The definition a DEFINITION line names, as a path from the current
// folder; empty when the script names none.
std::filesystem::path script_definition_path(const KeyScript& script);

// Parses the whole text, reporting every bad line as "line N: ..." to
// `sink` (also an EXPECT SCAN with no SCAN before it); true when there was
// none.
bool parse_key_script(std::string_view text, KeyScript& script, MessageSink& sink);

// True for the commands that check rather than act (EXPECT ...).
bool script_op_checks(ScriptOp op);

// The host files the FILE lines put onto the RAM disk, in script order,
// each with its RAM disk name (the path's file name).
std::vector<std::filesystem::path> script_files(const KeyScript& script);

// The name of a command as written in scripts ("TYPE", "WAIT", ...).
const char* script_op_name(ScriptOp op);

// "line N: ", the start of every message about a command.
std::string at_line(const ScriptCommand& cmd);

} // namespace formwick
