// The barcode symbologies and their options as tables: which box sets
// which bit of the enabled types or of which option mask, its factory
// default, the groups the boxes are shown in, and the exclusive groups (at
// most one option of such a group set). Each box is named by the id of the
// control that shows it.
#pragma once

#include "model/parameters.h"

#include <span>

namespace formwick {

// One option mask of a record of the definition.
struct OptionMask {
    int (*get)(const CParameters&);
    int& (*ref)(CParameters&);
};

struct OptionBox {
    int id;
    const char* label;
    int mask; // index into the page's masks
    int bit;
    bool defaultOn;
};

struct OptionGroup {
    const char* title;
    std::span<const OptionBox> boxes;
};

struct ExclusiveGroup {
    std::span<const int> ids;
};

struct OptionPageTable {
    std::span<const OptionMask> masks;
    std::span<const OptionGroup> groups;
    std::span<const ExclusiveGroup> exclusive; // in the order they are applied
    // A box enabled only while one of `enablers` is checked (0: none).
    int dependentId = 0;
    std::span<const int> enablers = {};
};

extern const OptionPageTable kEanUpcCode39Table;
extern const OptionPageTable k2Of5MsiTelepenUkTable;
extern const OptionPageTable kCodabar128IataTable;
extern const OptionPageTable kCode11KorGs1PdfTable;

// Whether option box `id` may be changed while the masks hold `masks`: in an
// exclusive group the first set option wins and holds the others back
// until it is cleared; the dependent box waits for one of its enablers.
bool option_box_enabled(const OptionPageTable& table, std::span<const int> masks, int id);
// Whether the option of box `id` is set in `masks`.
bool option_set(const OptionPageTable& table, std::span<const int> masks, int id);

// The "Types" of the Barcode page in their order, each with the bits of
// `CParamBarcode::enabledTypes` it sets. Korean post owns no bit of its own
// but both bits of PDF417 and Code 11: it shows set when either is, and
// sets or clears both.
struct Symbology {
    int id;
    const char* label;
    int bits;
    bool defaultOn;
};
extern const Symbology kSymbologies[19];

bool symbology_on(int enabledTypes, const Symbology& type);
int switch_symbology(int enabledTypes, const Symbology& type, bool on);
// The enabled types of a new application: the types that are on by default.
int default_enabled_types();

} // namespace formwick
