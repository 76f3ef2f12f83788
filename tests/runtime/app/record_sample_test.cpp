// The Data page's sample record: placeholders fitted by the runtime's own
// builder, padding and tabs made visible, the length CR LF included.
#include "runtime/app/record_sample.h"

#include <gtest/gtest.h>

using namespace formwick;

TEST(RecordSample, ShowsAlignmentPaddingAndTabs) {
    CParamData data;
    data.fieldCount = 2;
    data.useDelimiter = 1;
    data.delimiter = 3;
    data.fields[0] = {1, 0, 0, 6, 3}; // numeric, right filled with 0
    data.fields[1] = {2, 0, 1, 3, 1}; // text, right aligned
    const RecordSample sample = record_sample(data);
    EXPECT_EQ(sample.text, "009999<TAB>\u00B7BB<CR><LF>");
    EXPECT_EQ(sample.length, 12);
}

TEST(RecordSample, AddsDateAndTimeInTheirFormats) {
    CParamData data;
    data.fieldCount = 1;
    data.useDelimiter = 1;
    data.delimiter = 0;
    data.fields[0] = {1, 0, 1, 3, 0};
    data.addDate = data.dateYear = data.dateMonth = data.dateDay = 1;
    data.addTime = data.timeHour = data.timeMinute = 1;
    data.timeSecond = 0;
    const RecordSample sample = record_sample(data);
    EXPECT_EQ(sample.text, "AA\u00B7,2026/12/31,23:59<CR><LF>");
    EXPECT_EQ(sample.length, 3 + 1 + 10 + 1 + 5 + 2);
}
