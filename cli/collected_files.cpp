#include "cli/collected_files.h"

#include "cli/definition_files.h"
#include "collect/collector.h"
#include "collect/data_file_names.h"
#include "collect/sqlite_store.h"

#include <cstdio>
#include <filesystem>

namespace formwick::cli {

int data_file_of(const CParameters& definition, const std::vector<std::string>& files, int option,
                 const char* command) {
    if (option >= 1 && option <= kDataFileCount) return option - 1;
    int found = -1;
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).filename().string();
        const int index = data_file_index(definition, name);
        if (index < 0) {
            std::fprintf(stderr, "%s: %s is none of the definition's data files (%s); say which with --data N\n",
                         command, file.c_str(), data_file_names(definition).c_str());
            return -1;
        }
        if (found >= 0 && index != found) {
            std::fprintf(stderr, "%s: %s is data file %d, the files before it data file %d: one table takes the files of one data file\n",
                         command, file.c_str(), index + 1, found + 1);
            return -1;
        }
        found = index;
    }
    return found;
}

int parse_data_option(const std::string& value, const char* command) {
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '3') return value[0] - '0';
    std::fprintf(stderr, "%s: --data takes 1, 2 or 3, not '%s'\n", command, value.c_str());
    return 0;
}

bool collect_files(const CParameters& definition, const std::string& store, const std::vector<std::string>& files,
                   int option, const std::string& terminal, const char* command) {
    std::string error;
    const auto opened = open_sqlite_store(store, error);
    if (!opened) {
        std::fprintf(stderr, "%s: %s: %s; nothing was added\n", command, store.c_str(), error.c_str());
        return false;
    }
    bool all = true;
    StderrSink misfits;
    for (const std::string& file : files) {
        const int index = data_file_of(definition, {file}, option, command);
        if (index < 0) {
            all = false;
            continue;
        }
        const std::filesystem::path path(file);
        const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
        const CollectResult r = collect_data_file(*opened, definition, index, path,
                                                  terminal.empty() ? folder.filename().string() : terminal, misfits);
        const bool ok = r.outcome != CollectResult::Outcome::failed;
        std::fprintf(ok ? stdout : stderr, "%s\n", r.message.c_str());
        all = all && ok && r.misfits == 0;
    }
    return all;
}

} // namespace formwick::cli
