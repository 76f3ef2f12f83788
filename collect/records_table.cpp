/*
 * Builds one records table from several data files: the decoder's columns plus a file column and a
 * line column, a header, then each fitting record of each file in turn, gathered into batches and
 * handed to the sink.
 */
#include "collect/records_table.h"

#include "collect/record_reader.h"

namespace formwick {

std::vector<TableColumn> records_table_columns(const RecordDecoder& decoder) {
    std::vector<TableColumn> columns = decoder.table_columns();
    columns.push_back(TableColumn{"file", "File", ColumnKind::text});
    columns.push_back(TableColumn{"line", "Line", ColumnKind::number});
    return columns;
}

RecordsTableResult write_records_table(const RecordDecoder& decoder, const std::vector<RecordsSource>& files,
                                       const TableOptions& options, const TableSink& out, MessageSink& misfits) {
    // Rows gather until the batch holds 1 MiB (1,048,576 bytes), then go to the sink together.
    constexpr std::size_t kBatchBytes = 1 << 20;
    const TableWriter writer(options, records_table_columns(decoder));
    RecordsTableResult result;
    std::string batch;
    writer.header(batch);
    for (const RecordsSource& file : files) {
        // The table shows the file's name as UTF-8, while messages name the file as given.
        const std::string shown = record_text_utf8(file.shownName);
        const RecordsRead read = read_records(
            decoder, file.path, file.shownName, 0,
            [&](const std::vector<std::string>& values, long long line) {
                const std::string number = std::to_string(line);
                writer.row(batch, values, {shown, number});
                if (batch.size() >= kBatchBytes) {
                    result.written = out(batch);
                    batch.clear();
                }
                // A failed write returns false, which stops read_records; the loop then returns
                // without writing what is left.
                return result.written;
            },
            misfits);
        if (!result.written) return result;
        result.records += read.records;
        result.misfits += read.misfits;
        // complete stays true only while every file so far was readable and had no misfits.
        result.complete = result.complete && read.readable && read.misfits == 0;
    }
    // What is left is written last, even when no record was added since the last write.
    result.written = out(batch);
    return result;
}

} // namespace formwick
