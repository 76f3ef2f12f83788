// Reading a data record back by the data file's record layout: the line cut
// into its fields, date and time, each as UTF-8 text, or the reason why the
// line does not fit the layout. Also the table's columns: names, labels and
// kinds.
#pragma once

#include "collect/line_decoder.h"
#include "collect/table_columns.h"
#include "model/data_file.h"
#include "model/parameters.h"
#include "model/record_layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace formwick {

class RecordDecoder final : public LineDecoder {
public:
    // Data file `index` (0..2) of `definition`: columns labelled by the
    // prompts that fill them.
    RecordDecoder(const CParameters& definition, int index);
    // A data file without the definition around it: every label is the
    // name, but for "Date" and "Time".
    explicit RecordDecoder(const CParamData& data);

    const RecordLayout& layout() const { return layout_; }

    // The column names of a decoded record: one per field, named after the
    // field reference it stores as the text definition names it ("Var 1",
    // "Var 1+Var 2"; a name met twice gets " (2)"), then "date" and "time"
    // when records carry them.
    const std::vector<std::string>& columns() const { return names_; }
    // The same columns with their labels and kinds: a field whose "String"
    // box is off is a number (unless "Left aligned padded with 0", whose
    // padding cannot be told from the value), the date and time are dates
    // and times, the rest text.
    const std::vector<TableColumn>& table_columns() const override { return columns_; }

    // Cuts one line (with or without its CR LF) into `values`, one per
    // column. A date with year, month and day becomes "2026-12-13" (a
    // two-digit year 20YY); a date or time of fewer parts stays as stored.
    // Padding blanks around a field are dropped. A number loses its padding
    // zeros ("00018" is "18", "-0018" "-18", "0000" "0"); a value of a
    // number column that is no number stays as stored. False, with the reason in
    // `why`, when the line does not fit: another length or number of
    // fields than the layout gives, or a date or time that is none.
    bool decode(std::string_view line, std::vector<std::string>& values, std::string& why) const override;
    const char* layout_page() const override { return "Data page"; }

private:
    bool decode_date(std::string_view text, std::string& out) const;
    bool decode_time(std::string_view text, std::string& out) const;

    RecordLayout layout_;
    std::vector<std::string> names_;
    std::vector<TableColumn> columns_;
};

// Text of a record as UTF-8: valid UTF-8 stays as it is; any other text is
// read in the terminal's ANSI code page (Windows-1252 unless
// FORMWICK_CODEPAGE names another).
std::string record_text_utf8(std::string_view bytes);

} // namespace formwick
