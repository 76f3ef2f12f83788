// Which of a definition's data files a received file is, and the name of
// its table in a collection store.
#pragma once

#include "model/parameters.h"

#include <string>

namespace formwick {

// The data file (0..2) whose name `file` (a file name, no folder) is, in
// any case; a received file that arrived beside one of the same name
// ("Data1 (2).txt") counts as that file. -1 for none.
int data_file_index(const CParameters& definition, const std::string& file);

// "Data1 (2).txt" -> "Data1.txt": the name a receive gives a second file
// of one name, back to that name; any other name as it is.
std::string name_without_copy_number(const std::string& name);

// The definition's data file names, "Data1.txt, Data2.txt, Data3.txt".
std::string data_file_names(const CParameters& definition);

// The table of data file `index` (0..2): its file name without the
// extension ("Data1"), or the whole name when two data files of the
// definition share that stem.
std::string collection_table_name(const CParameters& definition, int index);

} // namespace formwick
