/*
 * Centres one line of text over the current column count, optionally reversed, and draws a
 * reversed title on a cleared screen.
 */
#include "runtime/text/center.h"

#include "runtime/run/terminal_calls.h"
#include "runtime/text/rt_printf.h"

namespace formwick {

void rt_center(const char* text, bool reverse) {
    if (text == nullptr) text = "";
    const int c = rt_columns();
    const int n = rt_text_length(text);
    if (n < c) {
        // Each side gets half the spare columns, or the whole spare when under 2; with 21 columns
        // and a 4-column text, (21 - 4) / 2 is 8, raised to 9 below.
        int pad = c - n < 2 ? c - n : (c - n) / 2;
        if (c % 2 == 1 && n % 2 == 0) ++pad;
        rt_printf(reverse ? "\tr%-*.*S%S%-*.*S \tr" : "%-*.*S%S%-*.*S ", pad, pad, "", text, pad, pad, "");
    } else {
        rt_printf(reverse ? "\tr%-*.*S \tr" : "%-*.*S ", c, c, text);
    }
}

void rt_center_title(const char* text) {
    if (text == nullptr) text = "";
    term_clear();
    rt_goto(0, 0);
    const int c = rt_columns();
    const int n = rt_text_length(text);
    const int pad = c - n < 2 ? 0 : (c - n) / 2;
    rt_printf("\tr%-*.*s%s%-*.*s \tr", pad, pad, "", text, pad, pad, "");
}

} // namespace formwick
