/*
 * Decodes a data file line by line and reports on each line: a record that fits goes to the
 * caller's callback with its line number, and a misfit is counted and named through the sink.
 * read_records opens a file and read_records_of wraps bytes held in memory. Both hand their
 * DataFileLines to read_lines, which does the work and also reports a failed read.
 */
#include "collect/record_reader.h"

#include "collect/data_file_lines.h"

namespace formwick {

namespace {

// Decodes the lines from byte `from` on.
RecordsRead read_lines(const RecordDecoder& decoder, DataFileLines& lines, const std::string& shownName,
                       long long from, const RecordCallback& record, MessageSink& misfits) {
    RecordsRead result;
    std::string error;
    std::vector<std::string> values;
    std::string_view line;
    while (lines.next(line)) {
        // Lines ending at or before `from` are still walked but not decoded. With from at 120, a
        // line ending at byte 120 is skipped, and the one starting there is read.
        if (lines.offsetAfter() <= from) continue;
        bool fits = lines.lastWasTerminated();
        if (!fits) error = "the line has no line end (the file may have been cut off)";
        else fits = decoder.decode(line, values, error);
        if (!fits) {
            ++result.misfits;
            misfits.error(shownName + ":" + std::to_string(lines.lineNumber()) + ": does not fit the record layout: " +
                          error);
            continue;
        }
        ++result.records;
        // When the callback stops the reading, the record just handed over has already been
        // counted.
        if (!record(values, lines.lineNumber())) break;
    }
    // A failed read is reported even when the callback stopped the loop early.
    if (lines.failed()) {
        misfits.error(shownName + ": read failed");
        result.readable = false;
    }
    return result;
}

} // namespace

RecordsRead read_records(const RecordDecoder& decoder, const std::filesystem::path& file, const std::string& shownName,
                         long long from, const RecordCallback& record, MessageSink& misfits) {
    DataFileLines lines;
    std::string error;
    if (!lines.open(file, error)) {
        misfits.error(shownName + ": cannot be read: " + error);
        RecordsRead unreadable;
        unreadable.readable = false;
        return unreadable;
    }
    return read_lines(decoder, lines, shownName, from, record, misfits);
}

RecordsRead read_records_of(const RecordDecoder& decoder, std::string bytes, const std::string& shownName,
                            const RecordCallback& record, MessageSink& misfits) {
    DataFileLines lines;
    lines.open_bytes(std::move(bytes));
    return read_lines(decoder, lines, shownName, 0, record, misfits);
}

} // namespace formwick
