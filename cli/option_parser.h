// The option parser every command of formwick-cli reads its arguments with.
//
// A command declares its options (a flag, an option with a value, an option
// that may be repeated) and where its other arguments go, then parses:
//
//   OptionParser parser("records", kUsage);
//   parser.flag("--bom", r.table.bom).value("-o", r.out).positional(files);
//   if (!parser.parse(args)) return kExitUsage;
//
// "--opt value" and "--opt=value" both work, and a one-letter option takes
// its value attached as well ("-j4"). "-" is an argument, not an option, and
// after "--" every argument is. An unknown option, a missing value or a
// refused value stops the parse with the reason and the command's usage line
// on stderr:
//
//   records: unknown option --colour
//   usage: formwick-cli records DEFINITION DATAFILE... [options]
#pragma once

#include "cli/command.h"

#include <functional>
#include <string>
#include <vector>

namespace formwick::cli {

class OptionParser {
  public:
    // Takes the value of an option; false refuses it, the reason said (by
    // refuse() or another message on stderr).
    using Take = std::function<bool(const std::string& value)>;

    // `usage` is the command's arguments as its usage line shows them;
    // nullptr for a command whose errors show no usage line.
    OptionParser(const char* command, const char* usage);

    OptionParser& flag(const std::string& name, bool& set);
    OptionParser& flag(const std::string& name, std::function<bool()> seen);
    OptionParser& value(const std::string& name, std::string& into);
    OptionParser& value(const std::string& name, Take take);
    OptionParser& repeated(const std::string& name, std::vector<std::string>& into);
    // Where the arguments that are not options go; without it any is refused.
    OptionParser& positional(std::vector<std::string>& into);

    // Reads `args` in order; false when refused, the reason said.
    bool parse(const Args& args) const;

    // Says why the arguments were refused, with the usage line; always false.
    bool refuse(const std::string& why) const;
    // The same, for a command that stops there: kExitUsage.
    int exit_usage(const std::string& why) const;

  private:
    struct Option {
        std::string name;
        bool takesValue = false;
        std::function<bool()> seen; // a flag
        Take take;                  // an option with a value
    };
    const Option* find(const std::string& name) const;

    const char* command_;
    const char* usage_;
    std::vector<Option> options_;
    std::vector<std::string>* positional_ = nullptr;
};

} // namespace formwick::cli
