/*
 * Takes field reference codes apart into kind, number and field, and builds their display names
 * from that split. The names of all 94 codes are built in one pass, on the first name request, and
 * are then kept in a static table in both narrow and 16-bit form. Both name lookups return views
 * into that table, which stay valid for the rest of the program.
 */
#include "model/field_refs.h"

#include <array>
#include <string>

namespace formwick {

FieldRef decode_field_ref(int code) {
    if (code == 0) return {FieldRefKind::Nil, 0, 0};
    if (code >= 1 && code <= 20) return {FieldRefKind::Variable, code, 0};
    // Each lookup owns 10 codes: for code 37, (37-21)/10+1 = 2 and (37-21)%10+1 = 7, which gives
    // Look 2-7.
    if (code >= 21 && code <= 50) return {FieldRefKind::LookupField, (code - 21) / 10 + 1, (code - 21) % 10 + 1};
    if (code >= 51 && code <= 86) {
        int offset = (code - 51) % 12;
        // Each data file spans 12 codes, but only offsets 0..9 are fields. Code 62 has offset 11
        // and is unassigned; code 84 has offset 9 in block 2, which gives Data 3-10.
        if (offset >= 10) return {FieldRefKind::Unassigned, 0, 0};
        return {FieldRefKind::DataField, (code - 51) / 12 + 1, offset + 1};
    }
    if (code >= 87 && code <= 89) return {FieldRefKind::Constant, code - 86, 0};
    if (code >= 90 && code <= 93) return {FieldRefKind::System, code, 0};
    // Negative codes and codes from 94 upward also come back Unassigned.
    return {FieldRefKind::Unassigned, 0, 0};
}

namespace {

// Display names are fixed entries of 10 wide characters, built once.
struct NameTable {
    std::array<std::string, kFieldRefCount> ascii;
    std::array<std::u16string, kFieldRefCount> wide;

    NameTable() {
        for (int code = 0; code < kFieldRefCount; ++code) {
            FieldRef ref = decode_field_ref(code);
            std::string name;
            switch (ref.kind) {
            case FieldRefKind::Nil: name = "Nil"; break;
            case FieldRefKind::Variable: name = "Var " + std::to_string(ref.number); break;
            case FieldRefKind::LookupField:
                name = "Look " + std::to_string(ref.number) + "-" + std::to_string(ref.field);
                break;
            case FieldRefKind::DataField:
                name = "Data " + std::to_string(ref.number) + "-" + std::to_string(ref.field);
                break;
            case FieldRefKind::Constant: name = "Const " + std::to_string(ref.number); break;
            case FieldRefKind::System: {
                static const char* const kSystem[] = {"Term ID", "OS Ver", "Inter Ver", "Appl Ver"};
                // System codes 90..93 index this array from 0, in code order.
                name = kSystem[code - kFieldRefTerminalId];
                break;
            }
            case FieldRefKind::Unassigned: break;
            }
            ascii[code] = name;
            // Each byte is widened to one 16-bit unit, which keeps the two forms alike for these
            // ASCII names.
            wide[code] = std::u16string(name.begin(), name.end());
        }
    }
};

const NameTable& ref_names() {
    static const NameTable table;
    return table;
}

} // namespace

std::u16string_view field_ref_name(int code) {
    if (code < 0 || code >= kFieldRefCount) return {};
    return ref_names().wide[code];
}

std::string_view field_ref_name_ascii(int code) {
    if (code < 0 || code >= kFieldRefCount) return {};
    return ref_names().ascii[code];
}

} // namespace formwick
