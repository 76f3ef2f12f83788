// A data file's records, decoded one line at a time: each record that fits
// the layout goes to a callback, each line that does not is named (file and
// line number, and why) through a MessageSink and left out.
#pragma once

#include "collect/record_decoder.h"
#include "model/messages.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace formwick {

struct RecordsRead {
    bool readable = true; // false: the file could not be read (the reason went to the sink)
    long long records = 0;
    long long misfits = 0;
};

// Called with each record's values (one per decoder column) and its line
// number; returning false stops the reading.
using RecordCallback = std::function<bool(const std::vector<std::string>& values, long long line)>;

// Reads `file` from byte `from` on (a line boundary), naming the file in
// messages as `shownName`. A last line without its line end does not fit:
// it may be the cut end of a broken transfer.
RecordsRead read_records(const RecordDecoder& decoder, const std::filesystem::path& file, const std::string& shownName,
                         long long from, const RecordCallback& record, MessageSink& misfits);
// The same over a data file's bytes already in memory (the web page's RAM disk).
RecordsRead read_records_of(const RecordDecoder& decoder, std::string bytes, const std::string& shownName,
                            const RecordCallback& record, MessageSink& misfits);

} // namespace formwick
