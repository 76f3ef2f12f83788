// A lookup file as the terminals are loaded with it, read by the
// definition's lookup layout into a table: a column per field in use, named
// after its field reference ("Look 1-2") and labelled by the prompt of the
// Lookup line that shows it ("Ordered"), a row per record.
#pragma once

#include "collect/line_decoder.h"
#include "collect/table_columns.h"
#include "model/messages.h"
#include "model/parameters.h"

#include <string>
#include <string_view>
#include <vector>

namespace formwick {

struct LookupTable {
    std::vector<TableColumn> columns;
    std::size_t keyColumn = 0; // the key field's column
    std::vector<std::vector<std::string>> rows;
    long long misfits = 0;     // lines left out (each was named)
};

// The columns of lookup `index` (0..2). A field takes as its label the
// prompt (without a trailing ":" and blanks) of the Lookup lines that show
// it; the key field, shown by none, that of the input lines looked up in
// the file. Where those prompts differ, or there is none, or two fields
// would read alike, the name stays.
std::vector<TableColumn> lookup_columns(const CParameters& definition, int index);

// The lookup (0..2, among those in use) whose file name `file` is, in any
// case, also as a receive names a second copy ("Articles (2).txt"); -1 for none.
int lookup_file_index(const CParameters& definition, const std::string& file);

// The table name of lookup `index` in a collection store: "lookup_" and the
// file name without its extension ("lookup_Articles").
std::string lookup_table_name(const CParameters& definition, int index);

// One line of lookup `index` cut as the terminal reads it: a fixed file's
// fields at their offsets, a CSV file's at their places between separators
// (a quoted piece without its quotes), each cut to its maximum length and
// to 100 characters, padding blanks dropped, texts turned into UTF-8. A
// line shorter than a field's end, or of fewer fields, does not fit.
class LookupDecoder final : public LineDecoder {
public:
    LookupDecoder(const CParameters& definition, int index);

    const std::vector<TableColumn>& table_columns() const override { return columns_; }
    bool decode(std::string_view line, std::vector<std::string>& values, std::string& why) const override;
    const char* layout_page() const override { return "Lookup page"; }
    std::size_t key_column() const { return keyColumn_; }

private:
    CParamLookup lookup_;
    std::vector<TableColumn> columns_;
    std::size_t keyColumn_ = 0;
};

// Reads the records of `bytes` by LookupDecoder; blank lines hold none. A
// line that does not fit is named through `misfits` as NAME:LINE and left out.
LookupTable read_lookup_file(const CParameters& definition, int index, std::string_view bytes,
                             const std::string& shownName, MessageSink& misfits);

} // namespace formwick
