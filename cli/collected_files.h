// What the records, collect and receive commands share: which of the
// definition's data files the files given are, and adding them to a
// collection store.
#pragma once

#include "model/parameters.h"

#include <string>
#include <vector>

namespace formwick::cli {

// The data file (0..2) that every file of `files` is: data file `option`
// (1..3) when one was given, else found by the files' names. -1, with the
// reason on stderr, when a file is none of them or they are not all the
// same one.
int data_file_of(const CParameters& definition, const std::vector<std::string>& files, int option,
                 const char* command);

// "--data N": 1..3, or 0 with the reason on stderr.
int parse_data_option(const std::string& value, const char* command);

// Adds each file to the collection store `store` (created when missing):
// the files of data file `option` (1..3), or each as its name says. The
// terminal of a file is `terminal`, or without one the name of the folder
// it lies in. Prints a line per file (stdout when added or collected
// before, stderr when not added) and every line left out on stderr.
// True when every file was added or collected before, whole.
bool collect_files(const CParameters& definition, const std::string& store, const std::vector<std::string>& files,
                   int option, const std::string& terminal, const char* command);

} // namespace formwick::cli
