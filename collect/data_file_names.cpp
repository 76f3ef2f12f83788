/*
 * Matches received file names to a definition's data files, ignoring case and the " (N)" copy
 * number a receiver adds, and derives each data file's table name. The data file names are read as
 * UTF-16 and converted to UTF-8 on every use.
 */
#include "collect/data_file_names.h"

#include "model/text_codec.h"

#include <strings.h>

namespace formwick {

namespace {

std::string name_of(const CParameters& definition, int i) {
    return utf16_to_utf8(definition.dataFiles[static_cast<std::size_t>(i)].fileNameText());
}

std::string stem_of(const std::string& name) {
    const auto dot = name.rfind('.');
    // A name with no dot, or whose only dot is its first character, keeps its whole text as the
    // stem.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

std::string name_without_copy_number(const std::string& name) {
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    const auto open = stem.rfind(" (");
    // At least one character must sit between " (" and ")": "Data1 (2)" has open 5 and size 9, so
    // 8 > 8 is false and it passes, while "Data1 ()" fails.
    if (open == std::string::npos || stem.back() != ')' || open + 3 > stem.size() - 1) return name;
    for (std::size_t i = open + 2; i + 1 < stem.size(); ++i)
        if (stem[i] < '0' || stem[i] > '9') return name;
    return stem.substr(0, open) + ext;
}

int data_file_index(const CParameters& definition, const std::string& file) {
    // The exact name is tried against every data file before the stripped one, so a data file
    // really named "Data1 (2).txt" wins over Data1.txt; empty names never match.
    for (const std::string& candidate : {file, name_without_copy_number(file)})
        for (int i = 0; i < kDataFileCount; ++i) {
            const std::string name = name_of(definition, i);
            if (!name.empty() && ::strcasecmp(name.c_str(), candidate.c_str()) == 0) return i;
        }
    return -1;
}

std::string data_file_names(const CParameters& definition) {
    std::string out;
    for (int i = 0; i < kDataFileCount; ++i) out += (i ? ", " : "") + name_of(definition, i);
    return out;
}

std::string collection_table_name(const CParameters& definition, int index) {
    const std::string stem = stem_of(name_of(definition, index));
    for (int i = 0; i < kDataFileCount; ++i)
        if (i != index && ::strcasecmp(stem_of(name_of(definition, i)).c_str(), stem.c_str()) == 0)
            return name_of(definition, index);
    return stem;
}

} // namespace formwick
