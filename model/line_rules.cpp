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

bool line_keeps_variable(int dataType, int code) { return code <= kLastNonConstantCode || line_takes(dataType).constant; }

bool limits_exclude_every_input(const CFormLine& line) {
    return line_takes(line.dataType).limits && line.minimum > line.maximum;
}

} // namespace formwick
