// What the records, collect and receive commands share: which of the
// definition's data files the files given are, and adding them to a
// collection store.
#pragma once

#include "model/parameters.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick::cli {

class OptionParser;

// False, saying which on stderr, when one of `files` is a folder.
bool none_is_a_folder(const std::vector<std::string>& files, const char* command);

// Whether `a` and `b` name the same file (by any name: a link, another
// path), or would once created.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// The data file (0..2) that every file of `files` is: data file `option`
// (1..3) when one was given, else found by the files' names. -1, with the
// reason on stderr, when a file is a folder or none of them, or they are
// not all the same one.
int data_file_of(const CParameters& definition, const std::vector<std::string>& files, int option,
                 const char* command);

// "--data N": 1..3, or 0 with the reason on stderr.
int parse_data_option(const std::string& value, const char* command);

// How collect and receive add files to a store.
struct CollectOptions {
    std::string store;      // --into
    int data = 0;           // --data N (1..3), 0: each file by its name
    std::string terminal;   // --terminal NAME
    bool perFolder = false; // --terminal-per-folder: each file's folder names its terminal
    bool asNew = false;     // --as-new: add what the rules would ask about
    std::string schema;     // --schema NAME: the schema of a server store
};

// Declares --terminal NAME, --terminal-per-folder, --as-new and --schema NAME
// on `parser`, into `options`.
void add_terminal_options(OptionParser& parser, CollectOptions& options);

// After the parse: false (said with the usage line) when the terminal was
// named twice.
bool terminal_named_once(const OptionParser& parser, const CollectOptions& options);

// A file to add and, when it arrived by a transfer just now, that
// transfer's delivery id and time.
struct FileToCollect {
    std::string path;
    std::string deliveryId;
    std::string receivedAt;
};

// Adds the files to the collection store `options.store` (created when
// missing) in the order they arrived (the receiver's "(2)" suffixes, then
// their times), each as the delivery rules of its data file say. A store
// that is one of the files, or the definition, is refused before anything
// is written. Prints a line per file (stdout when added or collected
// before, stderr when not added) and every line left out on stderr. True
// when every file was added or collected before, whole.
bool collect_files(const CParameters& definition, const std::string& definitionPath, const CollectOptions& options,
                   const std::vector<FileToCollect>& files, const char* command);

} // namespace formwick::cli
