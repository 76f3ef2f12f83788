// Where the parts of a data record sit: the one record layout that the
// runtime writes and reads records by, that the Data page shows and that the
// collected data are decoded by. Beside it the record length the Data page
// stores and the record size of a CSV lookup file.
#pragma once

#include "model/data_file.h"
#include "model/lookup.h"

#include <string>
#include <vector>

namespace formwick {

// The alignment code of "Variable size": the value unchanged, not padded.
inline constexpr int kAlignmentVariableSize = 4;

enum class RecordPartKind { field, date, time };
enum class DatePart { year, month, day };
enum class TimePart { hour, minute, second };

// One part of a record line.
struct RecordPart {
    RecordPartKind kind = RecordPartKind::field;
    int field = -1;     // 0..9 for a field, -1 for the date and the time
    int variable1 = 0;  // the field references a field is built from
    int variable2 = 0;
    int alignment = 0;  // a field's alignment code
    bool isString = true;
    int width = 0;      // characters written (a "Variable size" field at most this many)
    int offset = 0;     // fixed records: the first byte of the part in the line
    int position = 0;   // delimited records: the piece number, counting from 0
};

struct RecordLayout {
    // Parts lie at fixed offsets ("Fixed record size"); otherwise the line is
    // cut into pieces at the separator.
    bool fixedPositions = true;
    // A separator is written between every two parts ("Use field delimiter").
    bool delimited = false;
    char separator = ',';
    // The fields in order, then the date, then the time when records carry them.
    std::vector<RecordPart> parts;
    // The date parts switched on, in the order written, joined by dateSeparator.
    std::vector<DatePart> dateParts;
    bool twoDigitYear = false;
    char dateSeparator = '/';
    // The time parts switched on, in order, joined by timeSeparator.
    std::vector<TimePart> timeParts;
    char timeSeparator = ':';
    // The line length a fixed record has as written, CR LF included.
    int lineLength = 2;

    int fieldCount() const;
    const RecordPart* date() const;
    const RecordPart* time() const;
};

RecordLayout record_layout(const CParamData& data);

// The separator character of a delimiter choice (comma, semicolon, bar, tab).
char delimiter_char(int delimiter);

// The date and time formats as the Data page shows them: "YYYY/MM/DD",
// "MM/DD/YY", "HH:MM:SS"; empty when no part is switched on.
std::string record_date_format(const RecordLayout& layout);
std::string record_time_format(const RecordLayout& layout);

// The width of the date text ("2026/12/10", "12/10/26") for the date parts
// switched on, 0 when none.
int record_date_width(const CParamData& data);
// The width of the time text ("14:05:09") for the time parts switched on.
int record_time_width(const CParamData& data);

// The record length the Data page stores, CR LF included: the sizes of the
// first `fieldCount` fields, (fieldCount - 1) separators when delimited, the
// date and the time (each after a separator when delimited and something
// precedes it), plus 2.
int data_record_length(const CParamData& data);

// The characters a value stored in a record of `data` must not hold: in a
// separated file (no fixed record size) its separator and the double quote,
// which the terminal's own reader takes as the end of a field or drops;
// none for fields at fixed positions.
std::string record_refused_chars(const CParamData& data);
// The same for a field reference: what every data file that stores it in
// one of its fields refuses.
std::string refused_chars_for_variable(const std::array<CParamData, 3>& dataFiles, int variable);

// The record size of a CSV lookup: CR LF, one separator or line end per
// field, and the maximum lengths of the fields in use (fieldCount clamped
// to 1..10).
int csv_lookup_record_size(const CParamLookup& lookup);
// A lookup record larger than the Lookup page takes as typed for a fixed
// file (range::kTypedRecordSize): a CSV lookup whose fields add up to more.
bool lookup_record_too_large(const CParamLookup& lookup);

} // namespace formwick
