/*
 * Turns lookup and data-file settings into DatabaseDescriptor values used to open those files, and
 * turns database error codes into the runtime's messages. lookup_descriptor copies field offsets
 * straight from the lookup settings. data_descriptor takes offsets and widths from record_layout,
 * the same layout used to build records, so reading and writing agree on where each field lies.
 */
#include "runtime/app/descriptors.h"

#include "model/record_layout.h"
#include "runtime/app/app_state.h"
#include "runtime/ui/message.h"
#include "runtime/ui/texts.h"

#include <string>

namespace formwick {

namespace {

// Keeps the settings' field count within 0..DB_FIELDS so the loops never index past d.fields; for
// example, -3 gives 0.
int clamp_count(int n) { return n < 0 ? 0 : (n > DB_FIELDS ? DB_FIELDS : n); }

// The runtime text that translates a database code, or -1.
int text_id_for(int code) {
    switch (code) {
    case DB_CANNOT_OPEN: return MSG_CANNOT_OPEN_DATABASE;
    case DB_CANNOT_OPEN_INDEX: return MSG_CANNOT_OPEN_INDEX;
    case DB_DUPLICATE: return MSG_DUPLICATE_ITEM;
    case DB_NOT_FOUND: return MSG_ITEM_NOT_FOUND;
    case DB_CANNOT_READ: return MSG_CANNOT_READ_DATABASE;
    case DB_CANNOT_WRITE: return MSG_CANNOT_WRITE_DATABASE;
    case DB_INDEX_READ: return MSG_CANNOT_READ_INDEX;
    case DB_INDEX_WRITE: return MSG_CANNOT_WRITE_INDEX;
    case DB_FILE_MISSING: return MSG_FILE_DOES_NOT_EXIST;
    case DB_WRONG_FORMAT: return MSG_DATABASE_FORMAT;
    default: return -1;
    }
}

} // namespace

DatabaseDescriptor lookup_descriptor(const CParamLookup& lookup) {
    DatabaseDescriptor d;
    db_set_names(d, app_file_name(lookup.fileName).c_str(), app_file_name(lookup.indexName).c_str());
    // Only fileType 1 is separated; any other value is read at fixed positions.
    d.flags = DB_KEYED | (lookup.fileType == 1 ? DB_SEPARATED : 0);
    d.record_length = lookup.recordSize;
    d.key_field = lookup.keyField;
    d.separator = delimiter_char(lookup.delimiter);
    for (int i = 0; i < clamp_count(lookup.fieldCount); ++i) {
        d.fields[i].offset = static_cast<std::uint16_t>(lookup.fields[i].offset);
        d.fields[i].length = lookup.fields[i].maxLength;
    }
    return d;
}

DatabaseDescriptor data_descriptor(const CParamData& data, bool for_search) {
    DatabaseDescriptor d;
    db_set_names(d, app_file_name(data.fileName).c_str(), app_file_name(data.indexName).c_str());
    d.flags = data.fixedSize ? 0 : DB_SEPARATED;
    // storageMode 1 is keyed; every other mode allows duplicates unless the descriptor is made for
    // a search.
    if (for_search || data.storageMode == 1) d.flags |= DB_KEYED;
    else d.flags |= DB_DUPLICATES;
    d.record_length = data.recordLength;
    d.key_field = data.keyField;
    const RecordLayout layout = record_layout(data);
    d.separator = layout.separator;
    // Only field parts fill d.fields, in the slot of their field number; date and time parts leave
    // the field slots untouched.
    for (const RecordPart& part : layout.parts) {
        if (part.kind != RecordPartKind::field) continue;
        d.fields[part.field].offset = static_cast<std::uint16_t>(part.offset);
        d.fields[part.field].length = static_cast<std::uint16_t>(part.width);
    }
    return d;
}

void show_database_error(int code, const char* name) {
    int id = text_id_for(code);
    // Codes with no runtime text fall back to db_error_message, and the file name is then not
    // appended; a known code gets its translated text, a blank and the name.
    std::string message = id >= 0 ? rt_text(id) : db_error_message(code, "");
    if (id >= 0) message += std::string(" ") + name;
    rt_message(message.c_str(), MSG_ERROR);
}

} // namespace formwick
