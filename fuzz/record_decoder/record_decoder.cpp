// Decoding hostile data lines by a record layout chosen from the input's
// first bytes. Every line either decodes into one value per column or is
// named as not fitting, with a reason; a decoded row written as CSV and read
// back gives the same fields.
#include "collect/record_decoder.h"
#include "collect/table_writer.h"
#include "fuzz/common/fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace formwick;

constexpr std::size_t kLayoutBytes = 16;

// Bytes 0..15: kind and separator, date and time parts, date order and
// year digits, field count, then per field its size, alignment and string flag.
CParamData layout_from(const std::uint8_t* b) {
    CParamData data;
    data.fixedSize = b[0] & 1;
    data.useDelimiter = data.fixedSize ? (b[0] >> 1) & 1 : 1;
    data.delimiter = (b[0] >> 2) & 3;
    data.addDate = b[1] & 1;
    data.dateYear = (b[1] >> 1) & 1;
    data.dateMonth = (b[1] >> 2) & 1;
    data.dateDay = (b[1] >> 3) & 1;
    data.addTime = (b[1] >> 4) & 1;
    data.timeHour = (b[1] >> 5) & 1;
    data.timeMinute = (b[1] >> 6) & 1;
    data.timeSecond = (b[1] >> 7) & 1;
    data.dateOrder = b[2] % 3;
    data.yearDigits = (b[2] >> 2) & 1;
    data.fieldCount = b[3] % 11;
    for (int i = 0; i < kDataFieldCount; ++i) {
        const std::uint8_t f = b[4 + i % 12];
        data.fields[static_cast<std::size_t>(i)] = CDataRecord{i + 1, (f & 0x80) ? i + 2 : 0, static_cast<std::uint8_t>((f >> 6) & 1),
                                                               (f + i) % 101, (f >> 3) % 5};
    }
    return data;
}

// An RFC 4180 reader of one record (the text ends with its CR LF).
std::vector<std::string> read_csv_row(std::string_view text, char separator) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') fields.back() += text[++i];
            else if (c == '"') quoted = false;
            else fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else if (c == '\r' && i + 2 == text.size() && text[i + 1] == '\n') {
            break;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t head[kLayoutBytes] = {};
    for (std::size_t i = 0; i < kLayoutBytes && i < size; ++i) head[i] = data[i];
    const RecordDecoder decoder(layout_from(head));
    const std::size_t skip = size < kLayoutBytes ? size : kLayoutBytes;
    std::string_view rest(reinterpret_cast<const char*>(data) + skip, size - skip);

    static constexpr char kSeparators[] = {',', ';', '\t'};
    TableOptions options;
    options.separator = kSeparators[head[0] >> 4 & 1 ? (head[0] >> 5) % 3 : 0];
    const TableWriter writer(options, decoder.columns());

    std::vector<std::string> values;
    std::string why;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        why.clear();
        if (!decoder.decode(line, values, why)) {
            FUZZ_CHECK(!why.empty());
            continue;
        }
        FUZZ_CHECK(values.size() == decoder.columns().size());
        std::string row;
        writer.row(row, values);
        const std::vector<std::string> back = read_csv_row(row, options.separator);
        FUZZ_CHECK(back == values || (values.empty() && back == std::vector<std::string>{""}));
    }
    return 0;
}
