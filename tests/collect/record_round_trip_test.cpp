// What the runtime writes into a data file, the decoder reads back, over
// every kind of record layout.
#include "collect/record_decoder.h"
#include "model/record_layout.h"
#include "runtime/app/descriptors.h"
#include "runtime/app/record_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace formwick;

namespace {

struct DateCase {
    int order, yearDigits;
    bool year, month, day;
    const char* decoded;
};
// 2026-02-09 in every format the Data page offers.
constexpr DateCase kDates[] = {
    {0, 0, true, true, true, "2026-02-09"},  {1, 0, true, true, true, "2026-02-09"},
    {2, 0, true, true, true, "2026-02-09"},  {0, 1, true, true, true, "2026-02-09"},
    {1, 1, true, true, true, "2026-02-09"},  {2, 1, true, true, true, "2026-02-09"},
    {1, 0, false, true, true, "02/09"},      {2, 1, true, true, false, "02/26"},
    {0, 0, true, false, false, "2026"},
};

struct TimeCase {
    bool hour, minute, second;
    const char* decoded;
};
constexpr TimeCase kTimes[] = {{true, true, true, "07:05:03"}, {true, true, false, "07:05"}, {false, false, true, "03"}};

// How a record is cut: -1 fixed positions without separator, 0..3 fixed
// positions with that separator, 4..7 separated by separator (n - 4).
constexpr int kKinds[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};

CParamData layout_of(int kind) {
    CParamData data;
    data.fixedSize = kind < 4 ? 1 : 0;
    data.useDelimiter = kind >= 0 ? 1 : 0;
    data.delimiter = kind >= 0 ? kind % 4 : 0;
    // Text padded right, a number filled with zeros, a variable-size text
    // that fills its field, and a field of no variable (a blank).
    data.fieldCount = 4;
    data.fields[0] = CDataRecord{1, 0, 1, 8, 0};
    data.fields[1] = CDataRecord{2, 0, 0, 5, 3};
    data.fields[2] = CDataRecord{3, 0, 1, 6, kAlignmentVariableSize};
    data.fields[3] = CDataRecord{0, 0, 1, 3, 1};
    return data;
}

std::string_view value_of(int code) {
    static const std::array<std::string, 4> values = {"", "ART 1", "42", "a b cd"};
    return code >= 0 && code < 4 ? std::string_view(values[static_cast<std::size_t>(code)]) : std::string_view();
}

void check_round_trip(CParamData data, const char* date, const char* time) {
    data.recordLength = data_record_length(data);
    const BuiltRecord built = build_record(data, DateRecord{2026, 2, 9}, TimeRecord{7, 5, 3}, value_of);
    ASSERT_FALSE(built.wrongSize) << built.line;
    const RecordDecoder decoder(data);
    std::vector<std::string> values;
    std::string why;
    ASSERT_TRUE(decoder.decode(built.line, values, why)) << why << " in " << built.line;
    // The number as a number: its padding zeros undone.
    std::vector<std::string> expected = {"ART 1", "42", "a b cd", ""};
    if (date) expected.emplace_back(date);
    if (time) expected.emplace_back(time);
    EXPECT_EQ(values, expected) << built.line;
    expected[1] = "00042"; // as stored

    // The terminal's own field reader finds the fields in the same places.
    const DatabaseDescriptor descriptor = data_descriptor(data);
    for (int i = 0; i < 4; ++i) {
        char buffer[101];
        ASSERT_GE(db_get_field(descriptor, i, built.line.c_str(), buffer, 100), 0) << i;
        std::string field = buffer;
        field.erase(field.find_last_not_of(" \r\n") + 1);
        field.erase(0, field.find_first_not_of(' ') == std::string::npos ? field.size() : field.find_first_not_of(' '));
        EXPECT_EQ(field, expected[static_cast<std::size_t>(i)]) << i << " in " << built.line;
    }
}

} // namespace

TEST(RecordRoundTrip, EveryLayoutReadsBackWhatTheRuntimeWrote) {
    for (int kind : kKinds) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        check_round_trip(layout_of(kind), nullptr, nullptr);
        for (const DateCase& d : kDates)
            for (const TimeCase& t : kTimes) {
                SCOPED_TRACE(std::string(d.decoded) + " " + t.decoded);
                CParamData data = layout_of(kind);
                data.addDate = data.addTime = 1;
                data.dateOrder = d.order;
                data.yearDigits = d.yearDigits;
                data.dateYear = d.year;
                data.dateMonth = d.month;
                data.dateDay = d.day;
                data.timeHour = t.hour;
                data.timeMinute = t.minute;
                data.timeSecond = t.second;
                check_round_trip(data, d.decoded, t.decoded);
                data.addTime = 0;
                check_round_trip(data, d.decoded, nullptr);
                data.addDate = 0;
                data.addTime = 1;
                check_round_trip(data, nullptr, t.decoded);
            }
    }
}

// Fixed positions count one separator between every two parts.
TEST(RecordRoundTrip, FixedOffsetsCountOneSeparatorPerPart) {
    CParamData data = layout_of(1);
    data.addDate = 1;
    const RecordLayout layout = record_layout(data);
    ASSERT_EQ(layout.parts.size(), 5u);
    const int offsets[] = {0, 9, 15, 22, 26};
    for (std::size_t i = 0; i < layout.parts.size(); ++i) EXPECT_EQ(layout.parts[i].offset, offsets[i]) << i;
    EXPECT_EQ(layout.lineLength, 26 + 10 + 2);
    EXPECT_EQ(layout.lineLength, data_record_length(data));
    EXPECT_EQ(record_date_format(layout), "YYYY/MM/DD");
}
