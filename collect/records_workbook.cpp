#include "collect/records_workbook.h"

#include "collect/record_reader.h"
#include "collect/workbook_writer.h"

namespace formwick {

RecordsTableResult write_records_workbook(const RecordDecoder& decoder, const std::vector<RecordsSource>& files,
                                          const std::string& sheet, const std::filesystem::path& target,
                                          MessageSink& misfits, std::string& error) {
    RecordsTableResult result;
    WorkbookWriter book;
    const std::vector<TableColumn> columns = records_table_columns(decoder);
    if (!book.open(target) || !book.add_table(sheet, columns)) {
        error = book.error();
        result.written = false;
        return result;
    }
    std::vector<std::string> row;
    for (const RecordsSource& file : files) {
        const std::string shown = record_text_utf8(file.shownName);
        const RecordsRead read = read_records(
            decoder, file.path, file.shownName, 0,
            [&](const std::vector<std::string>& values, long long line) {
                row = values;
                row.push_back(shown);
                row.push_back(std::to_string(line));
                return result.written = book.add_row(row);
            },
            misfits);
        if (!result.written) break;
        result.records += read.records;
        result.misfits += read.misfits;
        result.complete = result.complete && read.readable && read.misfits == 0;
    }
    if (!result.written || !book.finish()) {
        error = book.error();
        result.written = false;
    }
    return result;
}

} // namespace formwick
