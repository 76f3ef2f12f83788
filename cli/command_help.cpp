// The --help texts of the commands whose files say nothing more than their
// usage line; newer commands register theirs beside their code.
#include "cli/command.h"

namespace formwick::cli {

namespace {

// Registered under the command's exact name. A text whose name matches no Command.name is never
// shown, and a second registration for the same name is appended after the first. Each text
// follows the summary directly, uses "\n\n" between its paragraphs and ends with its exit-status
// line and a newline.
const HelpRegistration new_help("new", "Writes OUT (JSON for a .json name, an application file otherwise), replacing it only\n"
                                       "once the new file is complete.\n\n"
                                       "  --list-templates      the applications to start from: the name, then what it does\n"
                                       "  --template NAME OUT   that application as OUT, with its lookup file and its tests\n"
                                       "                        (OUT-test1.keys, ...) beside it; formwick-cli test there passes\n\n"
                                       "exit status: 0 written, 1 not written (the reason is on stderr), 2 usage\n");
// Only the two-paragraph form: what DEF may be, then the exit statuses. build has no options to
// list.
const HelpRegistration build_help("build", "DEF is a JSON definition or an application file.\n\n"
                                           "exit status: 0 built, 1 the definition was refused or OUT not written, 2 usage\n");
// Version 2 and --full are stated here for the user; nothing in this file enforces them.
const HelpRegistration export_help("export", "Writes the canonical JSON text (format version 2, the names of every choice): only\n"
                                             "the values that differ from a new definition's, or every value with --full.\n\n"
                                             "exit status: 0 written, 1 the input was refused, 2 usage\n");
// show has nothing beyond its usage and summary except its exit statuses.
const HelpRegistration show_help("show", "exit status: 0 shown, 1 the input was refused, 2 usage\n");
// The options column is aligned by hand with spaces. A description that runs on continues on an
// indented line, so a changed option name must keep that column in step.
const HelpRegistration run_help("run", "Without APP the script's DEFINITION line names the application (else the only\n"
                                       "definition beside the script); without --model its MODEL line names the model.\n\n"
                                       "options:\n"
                                       "  --script FILE        the key script (required)\n"
                                       "  --ramdisk DIR        the RAM disk folder (default: a fresh temporary one)\n"
                                       "  --file PATH          copy a file into the RAM disk before the run (repeat for more)\n"
                                       "  --png DIR            where SCREEN files and printed screens are saved as PNG\n"
                                       "  --model R58|KTM3300  the terminal's keypad (default: the script's MODEL, else KTM3300)\n"
                                       "  --pc-folder DIR      the PC's side of Communicate (network): Transmit delivers the\n"
                                       "                       data files into DIR as a receive would (\"Data1 (2).txt\" beside\n"
                                       "                       one there); Receive takes the files of DIR named as the\n"
                                       "                       definition's data or lookup files. Without it Communicate\n"
                                       "                       waits until cancelled, as on a PC without a terminal.\n\n"
                                       "exit status: 0 every expectation held, 1 refused input or a failed expectation, 2 usage\n");
// check-index passes its first argument as the name on its own line, because its text starts
// directly with the layout options, with no leading paragraph.
const HelpRegistration check_index_help("check-index",
                                        "layout options:\n"
                                        "  --definition APP --lookup N | --data N   the settings of Lookup N / Data N of APP\n"
                                        "  --separator C        fields divided by C (\",\", \";\", \"|\", \"tab\"); default \",\"\n"
                                        "  --fixed              fields at fixed positions\n"
                                        "  --record-length N    bytes of a record, CR LF included\n"
                                        "  --key-field N        the key field, 0-based\n"
                                        "  --field OFFSET:LENGTH  one field of a fixed record (repeat)\n"
                                        "  --duplicates         the index may hold a key more than once\n\n"
                                        "exit status: 0 the index is sound, 1 findings (one line each), 2 usage\n");
// summary documents a single exit status: it never reports refusal or a usage error through its
// status.
const HelpRegistration summary_help("summary", "exit status: 0\n");

} // namespace

} // namespace formwick::cli
