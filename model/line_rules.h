// What each data type of a form line takes: whether the user enters a
// value, from which source, with which length limits, into which variable,
// whether it searches a lookup and whether it may show a constant. The Form
// page enables its controls by it, the runtime runs lines by it and the
// checks judge lines by it.
#pragma once

#include "model/form.h"

namespace formwick {

struct LineTakes {
    bool prompt = false;   // shows a prompt
    bool entry = false;    // the user enters (types or scans) a value
    bool source = false;   // chooses Reader, Keypad or Both
    bool limits = false;   // minimum and maximum length apply
    bool variable = false; // names a variable
    bool lookup = false;   // searches a lookup source
    bool constant = false; // may show a constant or a terminal value
    bool more = false;     // has "More..." properties
};

// Nil, Extension and codes out of range take nothing.
LineTakes line_takes(int dataType);

// Which "More..." properties a data type uses: the general ones (alignment,
// initial value, input mark), prefix and suffix, negative numbers, decimal
// places, the field shown on a match, the counted data file, and "always
// show line". A type without "More..." leaves every one on.
struct MoreTakes {
    bool general = true, decorate = true, negative = true, decimals = true, matchField = true, counter = true,
         pause = true;
};
MoreTakes more_takes(int dataType);

// The user enters a value: Text, Integer, Real, Aplha, AlphaNum, Boolean.
inline bool takes_input(int dataType) { return line_takes(dataType).entry; }

// Field reference codes above this are constants and terminal values; only
// lines that take a constant may name them.
inline constexpr int kLastNonConstantCode = 85;
// Whether a line of this data type may keep the variable `code`.
bool line_keeps_variable(int dataType, int code);

// The limits of the line apply and its minimum is above its maximum: no
// input is ever accepted, so the form can never be finished.
bool limits_exclude_every_input(const CFormLine& line);

} // namespace formwick
