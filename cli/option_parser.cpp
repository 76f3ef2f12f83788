/*
 * Parses a command's arguments against the options declared on it. flag, value and repeated each
 * add an entry that ends in a callback, and positional names the vector for non-options. parse
 * walks the arguments once, calling each callback as its option appears. All declarations must
 * come before parse, and the variables bound by reference must outlive the parser.
 */
#include "cli/option_parser.h"

#include <cstdio>

namespace formwick::cli {

OptionParser::OptionParser(const char* command, const char* usage) : command_(command), usage_(usage) {}

OptionParser& OptionParser::flag(const std::string& name, bool& set) {
    // The lambda sets the bool and yields true, so a plain flag never refuses.
    return flag(name, [&set] { return set = true; });
}

OptionParser& OptionParser::flag(const std::string& name, std::function<bool()> seen) {
    options_.push_back({name, false, std::move(seen), {}});
    return *this;
}

OptionParser& OptionParser::value(const std::string& name, std::string& into) {
    return value(name, [&into](const std::string& v) {
        into = v;
        return true;
    });
}

OptionParser& OptionParser::value(const std::string& name, Take take) {
    options_.push_back({name, true, {}, std::move(take)});
    return *this;
}

OptionParser& OptionParser::repeated(const std::string& name, std::vector<std::string>& into) {
    // Each occurrence appends, so "--file a --file b" gives {a, b}; value() with a string would
    // keep only b.
    return value(name, [&into](const std::string& v) {
        into.push_back(v);
        return true;
    });
}

OptionParser& OptionParser::positional(std::vector<std::string>& into) {
    positional_ = &into;
    return *this;
}

const OptionParser::Option* OptionParser::find(const std::string& name) const {
    for (const Option& o : options_)
        if (o.name == name) return &o;
    return nullptr;
}

bool OptionParser::refuse(const std::string& why) const {
    // With a usage string the reason is printed together with the usage line; without one, only
    // the reason.
    if (usage_) return usage_error(command_, usage_, why);
    std::fprintf(stderr, "%s: %s\n", command_, why.c_str());
    return false;
}

int OptionParser::exit_usage(const std::string& why) const {
    refuse(why);
    return kExitUsage;
}

bool OptionParser::parse(const Args& args) const {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--" every argument is positional, and a lone "-" always is.
        if (optionsEnded || !a.starts_with("-") || a == "-") {
            if (!positional_) return refuse("unexpected argument " + a);
            positional_->push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value", "-xVALUE", or the name alone.
        std::string name = a, attached;
        bool hasAttached = false;
        if (const std::size_t equals = a.find('='); a.starts_with("--") && equals != std::string::npos) {
            name = a.substr(0, equals), attached = a.substr(equals + 1), hasAttached = true;
        } else if (!a.starts_with("--") && a.size() > 2 && !find(a)) {
            name = a.substr(0, 2), attached = a.substr(2), hasAttached = true;
        }
        const Option* option = find(name);
        // An attached value on a flag, as in "--bom=yes", is refused as an unknown option, and the
        // message quotes the whole argument.
        if (!option || (hasAttached && !option->takesValue)) return refuse("unknown option " + a);
        if (!option->takesValue) {
            if (!option->seen()) return false;
            continue;
        }
        if (!hasAttached && i + 1 == args.size()) return refuse(name + " needs a value");
        // ++i takes the next argument as the value even when it starts with "-", so "-o --bom"
        // sets -o to "--bom".
        if (!option->take(hasAttached ? attached : args[++i])) return false;
    }
    return true;
}

} // namespace formwick::cli
