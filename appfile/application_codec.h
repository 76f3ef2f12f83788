// Application files (".HIX") as bytes: a definition in, the file out; the
// file in, a definition or the reasons it is refused out. Reading and writing
// the file itself is definition_file's.
//
// The file is Intel HEX text (hex_records.h) holding the configuration image
// (image_map.h). Loading verifies the whole file before the model is
// touched: the end record, every record's digits and checksum, the address
// order, the header, that every data record lies inside one slot of the
// image, and that the custom font is complete. Only then are the blocks
// decoded in the order they are written; an empty block range stops the load
// there, keeping the blocks decoded before it.
#pragma once

#include "model/messages.h"
#include "model/parameters.h"

#include <string>
#include <string_view>

namespace formwick {

// Why a load refused the file. Some refusals carry no message for a person
// (the file is simply not taken); callers that must say something can tell
// them apart with this.
enum class AppFileFailure {
    None,
    NoEndRecord,    // the last line is not the end record
    Damaged,        // a record is damaged or out of place
    HeaderLength,   // the header range does not hold 29 bytes
    NotApplication, // the header names another kind of file
    OtherVersion,   // another configuration format version
    BlockMissing,   // a block range is empty; the model is partly loaded
};

// The application file of `parameters`: every block of the image, each
// assembled in a cleared work buffer and written with exactly its used
// length, in ascending address order, then the end record; every line ends
// in CR LF. The model is only read.
std::string build_application(const CParameters& parameters);

// Loads the application file `bytes` into `parameters`. Every refusal before
// the first block leaves the model unchanged; an empty block range stops the
// load with the blocks before it in the model. The messages a person should
// see go to `messages`.
AppFileFailure load_application(std::string_view bytes, CParameters& parameters, MessageSink& messages);

} // namespace formwick
