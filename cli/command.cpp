/*
 * Holds the command and help tables that static Registration and HelpRegistration objects fill
 * before main. From them it builds the ranked command list and each command's help text.
 */
#include "cli/command.h"

#include <algorithm>
#include <cstdio>

namespace formwick::cli {

namespace {

// A function-local static, so the vector already exists when a registration in another file's
// static initializer runs, whatever order those initializers take.
std::vector<Command>& table() {
    static std::vector<Command> commands; // filled before main by the registrations
    return commands;
}

std::vector<std::pair<std::string, std::string>>& help_table() {
    static std::vector<std::pair<std::string, std::string>> texts; // filled before main
    return texts;
}

} // namespace

HelpRegistration::HelpRegistration(const char* name, const char* text) { help_table().emplace_back(name, text); }

std::string command_help(const Command& command) {
    std::string out = std::string("usage: formwick-cli ") + command.name + " " + command.arguments + "\n\n" + command.summary + "\n";
    // Every text registered under this exact name is appended, in registration order; with none,
    // only the usage line and summary remain.
    for (const auto& [name, text] : help_table())
        if (name == command.name) out += "\n" + text;
    return out;
}

bool usage_error(const char* command, const char* arguments, const std::string& why) {
    std::fprintf(stderr, "%s: %s\nusage: formwick-cli %s %s\n", command, why.c_str(), command, arguments);
    return false;
}

Registration::Registration(const Command& command) { table().push_back(command); }

std::vector<Command> commands() {
    std::vector<Command> sorted = table();
    // Sorts a copy, leaving the table as registered. std::sort is not stable, so commands of equal
    // rank come out in no fixed order.
    std::sort(sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.rank < b.rank; });
    return sorted;
}

} // namespace formwick::cli
