// formwick-cli check-index DATAFILE INDEXFILE [layout]: checks an index
// file against its data file and prints what is wrong with it.
//
// The layout comes from options, or from a definition's lookup or data file:
//   --definition APP --lookup N | --data N   the settings of Lookup N / Data N
//   --separator C    fields divided by C (",", ";", "|", "tab"); default ","
//   --fixed          fields at fixed positions
//   --record-length N, --key-field N (0-based), --field OFFSET:LENGTH (repeat)
//   --duplicates     the index may hold a key more than once
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"
#include "runtime/app/descriptors.h"
#include "runtime/db/index_check.h"
#include "runtime/run/run_context.h"
#include "simulator/core/ramdisk/ram_disk.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace formwick::cli {

namespace {

namespace fs = std::filesystem;

bool parse_int(const std::string& text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 65535) return false;
    value = static_cast<int>(v);
    return true;
}

// The layout options as given.
struct LayoutArgs {
    std::vector<std::string> files; // DATAFILE INDEXFILE
    std::string definition;
    int lookup = 0, data = 0, fields = 0;
};

// Reads the files and the layout options into `a` and `d`; false (with the
// reason on stderr) when an option is not understood.
bool parse_args(const Args& args, LayoutArgs& a, DatabaseDescriptor& d) {
    d.flags = DB_KEYED | DB_SEPARATED;
    d.record_length = DB_LINE_MAX + 1;
    d.separator = ',';
    OptionParser parser("check-index", nullptr);
    // A number option in [low, high] into `value`.
    const auto number = [&parser](const char* name, int low, int high, int& value) {
        return [&parser, name, low, high, &value](const std::string& v) {
            int n = 0;
            if (!parse_int(v, n) || n < low || n > high) return parser.refuse(std::string("cannot use ") + name + " " + v);
            value = n;
            return true;
        };
    };
    int recordLength = d.record_length, keyField = d.key_field;
    parser.positional(a.files)
        .flag("--fixed",
              [&d] {
                  d.flags &= ~DB_SEPARATED; // until a later --separator
                  return true;
              })
        .flag("--duplicates",
              [&d] {
                  d.flags |= DB_DUPLICATES;
                  return true;
              })
        .value("--definition", a.definition)
        .value("--lookup", number("--lookup", 1, 3, a.lookup))
        .value("--data", number("--data", 1, 3, a.data))
        .value("--record-length", number("--record-length", 0, 65535, recordLength))
        .value("--key-field", number("--key-field", 0, DB_FIELDS - 1, keyField))
        .value("--separator",
               [&](const std::string& v) {
                   if (v != "tab" && v.size() != 1) return parser.refuse("cannot use --separator " + v);
                   d.separator = v == "tab" ? '\t' : v[0];
                   d.flags |= DB_SEPARATED;
                   return true;
               })
        .value("--field", [&](const std::string& v) {
            if (a.fields >= DB_FIELDS) return parser.refuse("cannot use --field " + v);
            std::size_t colon = v.find(':');
            int offset = 0, length = 0;
            if (colon == std::string::npos || !parse_int(v.substr(0, colon), offset) ||
                !parse_int(v.substr(colon + 1), length))
                return parser.refuse("--field takes OFFSET:LENGTH, not " + v);
            d.fields[a.fields].offset = static_cast<std::uint16_t>(offset);
            d.fields[a.fields].length = static_cast<std::uint16_t>(length);
            ++a.fields;
            return true;
        });
    if (!parser.parse(args)) return false;
    d.record_length = recordLength;
    d.key_field = keyField;
    if (a.files.size() != 2) return parser.refuse("needs DATAFILE and INDEXFILE");
    if (a.definition.empty() != (a.lookup == 0 && a.data == 0) || (a.lookup && a.data))
        return parser.refuse("--definition goes with one --lookup N or --data N");
    return true;
}

// The layout of the definition's lookup or data file, when one was named;
// false when the definition was refused.
bool layout_of_definition(const LayoutArgs& a, DatabaseDescriptor& d) {
    if (a.definition.empty()) return true;
    CParameters p;
    if (!load_definition(a.definition, p)) return false;
    std::string names[2] = {d.file_name, d.index_name};
    d = a.lookup ? lookup_descriptor(p.lookups[a.lookup - 1]) : data_descriptor(p.dataFiles[a.data - 1]);
    db_set_names(d, names[0].c_str(), names[1].c_str());
    return true;
}

int run_check_index(const Args& args) {
    LayoutArgs a;
    DatabaseDescriptor d;
    if (!parse_args(args, a, d)) return kExitUsage;
    fs::path data_path = a.files[0], index_path = a.files[1];
    fs::path folder = data_path.parent_path().empty() ? fs::path(".") : data_path.parent_path();
    fs::path index_folder = index_path.parent_path().empty() ? fs::path(".") : index_path.parent_path();
    std::error_code ec;
    if (!fs::equivalent(folder, index_folder, ec)) {
        std::fprintf(stderr, "check-index: the data file and the index file must be in one folder\n");
        return kExitUsage;
    }
    db_set_names(d, data_path.filename().string().c_str(), index_path.filename().string().c_str());
    if (!layout_of_definition(a, d)) return kExitRefused;

    CRamDisk disk(folder);
    CurrentRun run(Terminal{nullptr, nullptr, nullptr, nullptr, nullptr, &disk});
    if (ramdisk_file_size(d.file_name) < 0 || ramdisk_file_size(d.index_name) < 0) {
        std::fprintf(stderr, "check-index: cannot read %s or %s\n", data_path.string().c_str(),
                     index_path.string().c_str());
        return kExitRefused;
    }
    std::vector<std::string> findings = index_check(d);
    for (const std::string& f : findings) std::printf("%s\n", f.c_str());
    if (!findings.empty()) return kExitRefused;
    std::printf("%s: sound, %zu keys\n", index_path.string().c_str(), index_entries(d.index_name).size());
    return kExitOk;
}

const Registration reg({"check-index", "DATAFILE INDEXFILE [layout options]",
                        "check an index file against its data file", 60, 2, 40, run_check_index});

} // namespace

} // namespace formwick::cli
