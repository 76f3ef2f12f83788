/*
 * Describes the barcode option pages as tables. Each table pairs accessors for int bit-mask fields
 * in CParameters with groups of check boxes. A box has an id, a label, an index into the masks, a
 * bit and a flag. Each table also lists exclusive sets of box ids and may name one dependent box
 * with the ids that enable it. option_set finds a box by id within one table and tests its bit in
 * a masks span the caller passes. option_box_enabled combines option_set with the exclusive sets
 * and the dependency. The symbology list and its helpers handle a separate enabled-types mask,
 * switching types with OR and AND NOT.
 */
#include "model/barcode_options.h"

#include <algorithm>
#include <array>

namespace formwick {

namespace {

// Reads the int field reached through two member pointers, a record of CParameters and then a mask
// inside that record.
template <auto Record, auto Mask> int mask_value(const CParameters& p) { return (p.*Record).*Mask; }
// Gives a writable reference to the same field that mask_value reads.
template <auto Record, auto Mask> int& mask_ref(CParameters& p) { return (p.*Record).*Mask; }
// Packs the read and reference functions into an OptionMask. Because it is constexpr, the mask
// arrays below can be built at compile time.
template <auto Record, auto Mask> constexpr OptionMask mask() { return {&mask_value<Record, Mask>, &mask_ref<Record, Mask>}; }

// ---- EAN / UPC and Code 39
constexpr std::array kEanUpcMasks{mask<&CParameters::eanUpcCode39, &CParamOptEanUpcCode39::eanUpcOptions>(),
                                  mask<&CParameters::eanUpcCode39, &CParamOptEanUpcCode39::code39Options>()};
// The third value of each box indexes the masks array, so 0 here means eanUpcOptions. Within one
// mask index, every bit is a different single bit.
constexpr OptionBox kEanUpcBoxes[] = {
    {1006, "Enable EAN / UPC addon 2", 0, 0x1, false},
    {1007, "Enable EAN / UPC addon 5", 0, 0x2, false},
    {1008, "UPC-A include leading zero in string", 0, 0x4, false},
    {1009, "UPC-A include check digit in string", 0, 0x8, true},
    {1011, "UPC-E include leading zero in string", 0, 0x10, false},
    {1012, "UPC-E include check digit in string", 0, 0x20, true},
    {1013, "Convert UPC-E to UPC-A format", 0, 0x40, false},
    {1014, "EAN-13 include check digit in string", 0, 0x80, true},
    {1015, "EAN-8 include check digit in string", 0, 0x100, true},
    {1016, "Convert EAN-13 to ISBN format", 0, 0x200, false},
    {1017, "Convert EAN-13 to ISSN format", 0, 0x400, false},
};
// These boxes use mask index 1, code39Options. They reuse bits 0x1 to 0x40 independently of the
// EAN / UPC boxes, which sit in mask index 0.
constexpr OptionBox kCode39Boxes[] = {
    {1042, "Code 39 enable Full ASCII conversion", 1, 0x1, false},
    {1043, "Code 39 Italian Pharmaceutical only", 1, 0x2, false},
    {1044, "Code 39 Italian Pharmaceutical if possible", 1, 0x4, false},
    {1045, "Code 39 calculate check digit", 1, 0x8, false},
    {1046, "Code 39 include check digit in string", 1, 0x10, true},
    {1047, "Code 39 include start/stop character in string", 1, 0x20, false},
    {1048, "Code 39 include leading A Italian Pharmaceutical", 1, 0x40, false},
};
// Group order is the order find_box searches in, and ids are unique within this table, so each id
// lookup has one match.
constexpr OptionGroup kEanUpcGroups[] = {{"EAN / UPC options", kEanUpcBoxes}, {"Code 39 options", kCode39Boxes}};
constexpr int kIsbnIssn[] = {1016, 1017};
constexpr int kCode39Modes[] = {1042, 1043, 1044};
// Only one box in each set stays enabled once a member is set. For example, with 1043 set, 1042
// and 1044 are disabled.
constexpr ExclusiveGroup kEanUpcExclusive[] = {{kIsbnIssn}, {kCode39Modes}};

// ---- 2 of 5, MSI Plessey, Telepen and UK Plessey
constexpr std::array k2Of5Masks{
    mask<&CParameters::twoOf5MsiTelepenUk, &CParamOpt2Of5MSITelepenUk::twoOf5Options>(),
    mask<&CParameters::twoOf5MsiTelepenUk, &CParamOpt2Of5MSITelepenUk::msiOptions>(),
    mask<&CParameters::twoOf5MsiTelepenUk, &CParamOpt2Of5MSITelepenUk::telepenUkOptions>()};
// The ids 1006 and 1007 repeat ids from other tables. This is harmless because every lookup runs
// within a single table.
constexpr OptionBox k2Of5Boxes[] = {
    {1006, "Code 2 of 5 calculate check digit", 0, 0x1, false},
    {1007, "Code 2 of 5 include check digit in string", 0, 0x2, true},
};
constexpr OptionBox kMsiBoxes[] = {
    {1043, "MSI calculate 1 check digit MOD10", 1, 0x1, true},
    {1044, "MSI calculate 2 check digits MOD10 / MOD10", 1, 0x2, false},
    {1045, "MSI calculate 2 check digits MOD10 / MOD11", 1, 0x4, false},
    {1046, "MSI calculate 2 check digits MOD11 / MOD10", 1, 0x8, false},
    {1047, "MSI include first check digit in string", 1, 0x10, true},
    {1048, "MSI include both check digits in string", 1, 0x20, false},
};
// Telepen and UK Plessey share mask index 2 (telepenUkOptions), with Telepen on bit 0x1 and UK
// Plessey on bit 0x2.
constexpr OptionBox kTelepenBoxes[] = {{1049, "Enable full ASCII mode", 2, 0x1, true}};
constexpr OptionBox kUkPlesseyBoxes[] = {{1050, "UK Plessey include check digit in string", 2, 0x2, true}};
constexpr OptionGroup k2Of5Groups[] = {{"Code 2 of 5 options", k2Of5Boxes},
                                       {"MSI Plessey options", kMsiBoxes},
                                       {"Telepen Options", kTelepenBoxes},
                                       {"UK Plessey options", kUkPlesseyBoxes}};
// The four MSI check-digit modes exclude one another, and so do the two include-in-string choices.
constexpr int kMsiCheckDigits[] = {1043, 1044, 1045, 1046};
constexpr int kMsiInclude[] = {1047, 1048};
constexpr ExclusiveGroup k2Of5Exclusive[] = {{kMsiCheckDigits}, {kMsiInclude}};

// ---- Codabar, Code 128 and IATA
constexpr std::array kCodabarMasks{mask<&CParameters::codabar128Iata, &CParamCodabar128Iata::codabarOptions>(),
                                   mask<&CParameters::codabar128Iata, &CParamCodabar128Iata::code128Options>(),
                                   mask<&CParameters::codabar128Iata, &CParamCodabar128Iata::iataOptions>()};
constexpr OptionBox kCodabarBoxes[] = {
    {1006, "Codabar ABC code only", 0, 0x1, false},
    {1007, "Codabar CX code only", 0, 0x2, false},
    {1008, "Codabar ABC and CX code", 0, 0x4, false},
    {1009, "Codabar calculate check digit", 0, 0x8, false},
    {1010, "Codabar include check digit in string", 0, 0x10, true},
    {1011, "Codabar include start/stop as ABCD/ABCD", 0, 0x20, false},
    {1012, "Codabar include start/stop as abcd/abcd", 0, 0x40, false},
    {1013, "Codabar include start/stop as ABCD/TN*E", 0, 0x80, false},
    {1014, "Codabar include start/stop as abcd/tn*e", 0, 0x100, false},
    {1015, "Codabar enable intercharacter gap check", 0, 0x200, true},
};
constexpr OptionBox kCode128Boxes[] = {
    {1050, "GS1-128 conversion only", 1, 0x1, false},
    {1051, "GS1-128 conversion if possible", 1, 0x2, false},
};
constexpr OptionBox kIataBoxes[] = {
    {1052, "IATA check serial number only", 2, 0x1, false},
    {1053, "IATA check coupon and serial number", 2, 0x2, false},
    {1054, "IATA check coupon, airline and serial number", 2, 0x4, false},
    {1055, "IATA include check digit in string", 2, 0x8, true},
};
constexpr OptionGroup kCodabarGroups[] = {
    {"Codabar options", kCodabarBoxes}, {"Code 128 options", kCode128Boxes}, {"IATA options", kIataBoxes}};
constexpr int kCodabarCodes[] = {1006, 1007, 1008};
constexpr int kCodabarStartStop[] = {1011, 1012, 1013, 1014};
constexpr int kGs1128[] = {1050, 1051};
constexpr int kIataChecks[] = {1052, 1053, 1054};
// Codabar start/stop has four exclusive formats. Codabar code type, GS1-128 conversion and IATA
// checks are each one-of sets.
constexpr ExclusiveGroup kCodabarExclusive[] = {{kCodabarCodes}, {kCodabarStartStop}, {kGs1128}, {kIataChecks}};

// ---- Code 11, Korean post, GS1 DataBar and PDF417
constexpr std::array kCode11Masks{
    mask<&CParameters::code11KorGs1Pdf, &CParamOptCode11KorGs1DataPdf::code11Options>(),
    mask<&CParameters::code11KorGs1Pdf, &CParamOptCode11KorGs1DataPdf::koreanPostOptions>(),
    mask<&CParameters::code11KorGs1Pdf, &CParamOptCode11KorGs1DataPdf::gs1DataBarOptions>(),
    mask<&CParameters::code11KorGs1Pdf, &CParamOptCode11KorGs1DataPdf::pdf417Options>()};
constexpr OptionBox kCode11Boxes[] = {
    {1006, "Check auto 1 or 2", 0, 0x1, true},
    {1007, "Check 2 check digits", 0, 0x2, false},
    {1008, "Check 1 check digit", 0, 0x4, false},
    {1009, "Include check digit in string", 0, 0x8, false},
};
constexpr OptionBox kKoreanBoxes[] = {
    {1053, "Include check digit in string", 1, 0x1, false},
    {1054, "Include dash in string", 1, 0x2, true},
};
constexpr OptionBox kGs1DataBarBoxes[] = {
    {1055, "Include check digit in string", 2, 0x1, true},
    {1056, "Include application identifier", 2, 0x2, true},
};
constexpr OptionBox kPdf417Boxes[] = {
    {1057, "MicroPDF include number of data columns in string", 3, 0x1, false},
    {1058, "GS1 DataBar include link flag in string", 3, 0x2, false},
    {1059, "GS1-128 include link flag in string", 3, 0x4, false},
};
constexpr OptionGroup kCode11Groups[] = {{"Code 11 options", kCode11Boxes},
                                         {"Korean post options", kKoreanBoxes},
                                         {"GS1 DataBar options", kGs1DataBarBoxes},
                                         {"PDF417 options", kPdf417Boxes}};
constexpr int kCode11Checks[] = {1006, 1007, 1008};
constexpr int kKoreanInclude[] = {1053, 1054};
// Only the Code 11 check modes and the Korean post boxes form exclusive sets. The GS1 DataBar and
// PDF417 boxes are never disabled by exclusion.
constexpr ExclusiveGroup kCode11Exclusive[] = {{kCode11Checks}, {kKoreanInclude}};

// Code 39 "include leading A Italian Pharmaceutical" applies only to the two
// Italian Pharmaceutical modes.
constexpr int kItalianModes[] = {1043, 1044};

// Searches every group of the table in order and returns the first box with the id, or nullptr
// when none matches.
const OptionBox* find_box(const OptionPageTable& table, int id) {
    for (const OptionGroup& group : table.groups)
        for (const OptionBox& box : group.boxes)
            if (box.id == id) return &box;
    return nullptr;
}

// Linear search, which suits these exclusive sets of two to four ids.
bool contains(std::span<const int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

// Only this table passes a dependent box, 1048, with enablers 1043 and 1044. The other three
// tables pass only masks, groups and exclusive sets.
const OptionPageTable kEanUpcCode39Table{kEanUpcMasks, kEanUpcGroups, kEanUpcExclusive, 1048, kItalianModes};
const OptionPageTable k2Of5MsiTelepenUkTable{k2Of5Masks, k2Of5Groups, k2Of5Exclusive};
const OptionPageTable kCodabar128IataTable{kCodabarMasks, kCodabarGroups, kCodabarExclusive};
const OptionPageTable kCode11KorGs1PdfTable{kCode11Masks, kCode11Groups, kCode11Exclusive};

// Returns false for an unknown id or a mask index outside the caller's span. For example, id 1046
// in the EAN table is mask 1 with bit 0x10, so masks {0, 0x12} make it set.
bool option_set(const OptionPageTable& table, std::span<const int> masks, int id) {
    const OptionBox* box = find_box(table, id);
    if (!box || box->mask < 0 || static_cast<std::size_t>(box->mask) >= masks.size()) return false;
    return (masks[static_cast<std::size_t>(box->mask)] & box->bit) != 0;
}

// A box not found in the table, or not listed in any exclusive set or dependency, is always
// reported enabled.
bool option_box_enabled(const OptionPageTable& table, std::span<const int> masks, int id) {
    for (const ExclusiveGroup& group : table.exclusive) {
        if (!contains(group.ids, id)) continue;
        // The winner is the first member, in listed order, that is set. For example, with both
        // 1006 and 1008 set in the Codabar table, 1006 stays enabled while 1007 and 1008 are
        // disabled.
        const auto winner = std::find_if(group.ids.begin(), group.ids.end(),
                                         [&](int other) { return option_set(table, masks, other); });
        if (winner != group.ids.end() && *winner != id) return false;
    }
    // Runs after the exclusive check. Box 1048 is enabled only when 1043 or 1044 is set, and a
    // zero enablers list would disable it.
    if (table.dependentId == id)
        return std::any_of(table.enablers.begin(), table.enablers.end(),
                           [&](int enabler) { return option_set(table, masks, enabler); });
    return true;
}

// The bits values are tested against the enabledTypes mask. The first thirteen entries are on by
// default.
const Symbology kSymbologies[19] = {
    {1006, "EAN / UPC", 0x1, true},
    {1007, "Code 39", 0x2, true},
    {1008, "Codabar / NW7", 0x4, true},
    {1009, "Industrial 2 of 5", 0x8, true},
    {1010, "Interleaved 2 of 5", 0x10, true},
    {1011, "SCode", 0x20, true},
    {1012, "Matrix 2 of 5", 0x40, true},
    {1013, "IATA", 0x80, true},
    {1014, "Code 93", 0x100, true},
    {1015, "Code 128 / GS1-128", 0x200, true},
    {1016, "MSI / Plessey", 0x400, true},
    {1017, "Telepen", 0x800, true},
    {1018, "UK / Plessey", 0x1000, true},
    {1019, "Tri-Optic", 0x2000, false},
    {1020, "Chinese post", 0x4000, false},
    {1021, "GS1 Databar", 0x8000, false},
    {1022, "PDF417", 0x10000, false},
    {1023, "Code 11", 0x20000, false},
    {1024, "Korean post", 0x30000, false},
};

// Reports the type on when any of its bits is set in enabledTypes.
bool symbology_on(int enabledTypes, const Symbology& type) { return (enabledTypes & type.bits) != 0; }

// Switching on ORs the type's bits in, and switching off clears all of them. No other bits in
// enabledTypes change.
int switch_symbology(int enabledTypes, const Symbology& type, bool on) {
    return on ? (enabledTypes | type.bits) : (enabledTypes & ~type.bits);
}

// ORs the bits of every default-on entry. The thirteen bits 0x1 through 0x1000 give 0x1FFF.
int default_enabled_types() {
    int types = 0;
    for (const Symbology& type : kSymbologies)
        if (type.defaultOn) types |= type.bits;
    return types;
}

} // namespace formwick
