/*
 * Decides, from a form line's data type, which settings the line takes and which of its further
 * options apply. line_takes and more_takes each start from their struct's defaults: the first
 * switches on what a type takes, and the second switches off what a type does not take. The two
 * checks at the end build on line_takes.
 */
#include "model/line_rules.h"

namespace formwick {

LineTakes line_takes(int dataType) {
    LineTakes t;
    switch (dataType) {
    case kLineText:
    case kLineInteger:
    case kLineReal:
    case kLineAlpha:
    case kLineAlphaNum:
        t.limits = true;
        // The five typed kinds add limits and then take everything Boolean takes, so Boolean
        // differs from them only by having no limits.
        [[fallthrough]];
    case kLineBoolean:
        t.prompt = t.entry = t.source = t.variable = t.lookup = t.more = true;
        return t;
    case kLineLookup: t.prompt = t.variable = t.lookup = t.more = true; return t;
    case kLineCounter: t.prompt = t.more = true; return t;
    case kLineFixed: t.prompt = t.variable = t.constant = true; return t;
    case kLinePause: t.prompt = t.source = t.more = true; return t;
    default: return t; // Nil, Extension
    }
}

MoreTakes more_takes(int dataType) {
    MoreTakes t;
    switch (dataType) {
    case kLineText:
    case kLineAlpha:
    case kLineAlphaNum: t.negative = t.decimals = t.matchField = t.counter = t.pause = false; break;
    case kLineInteger: t.decimals = t.matchField = t.counter = t.pause = false; break;
    case kLineReal: t.matchField = t.counter = t.pause = false; break;
    case kLineBoolean: t.negative = t.decimals = t.matchField = t.counter = t.pause = t.decorate = false; break;
    case kLineLookup: t.general = t.decorate = t.negative = t.decimals = t.counter = t.pause = false; break;
    case kLineCounter: t.general = t.decorate = t.negative = t.decimals = t.matchField = t.pause = false; break;
    case kLinePause: t.general = t.decorate = t.negative = t.decimals = t.matchField = t.counter = false; break;
    default: break;
    }
    return t;
}

// Codes up to kLastNonConstantCode are kept on any line; higher codes stay only where the line
// type takes a constant, which line_takes grants to Fixed alone.
bool line_keeps_variable(int dataType, int code) { return code <= kLastNonConstantCode || line_takes(dataType).constant; }

bool limits_exclude_every_input(const CFormLine& line) {
    // Only types with limits are checked, and a minimum equal to the maximum still lets that one
    // value through.
    return line_takes(line.dataType).limits && line.minimum > line.maximum;
}

} // namespace formwick
