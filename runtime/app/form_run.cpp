/*
 * Runs one form on the terminal. run_form copies the form's settings into a FormRun and draws
 * every visible line's prompt. It then steps through the lines in order; run_line returns the key
 * that ended each line. Up keys step back over lines that cannot stop the user. An accepted input
 * is stored into its variable and looked up, and a failed lookup that set a goto state ends the
 * form with that state. FormRun keeps each line's entered text and shownEnd, which Extension lines
 * read to continue the value shown above them.
 */
#include "runtime/app/form_run.h"

#include "model/form.h"
#include "model/line_rules.h"
#include "model/record_layout.h"
#include "model/screen_rows.h"
#include "runtime/app/app_state.h"
#include "runtime/app/descriptors.h"
#include "runtime/app/lookups.h"
#include "runtime/app/open_database.h"
#include "runtime/app/store_record.h"
#include "runtime/app/value_fit.h"
#include "runtime/app/values.h"
#include "runtime/run/terminal_calls.h"
#include "runtime/text/font.h"
#include "runtime/text/rt_printf.h"
#include "runtime/ui/input_class.h"
#include "runtime/ui/input_editor.h"

#include <array>
#include <cstring>
#include <string>

namespace formwick {

namespace {

// Prompts are cut to this many characters both when measured and when drawn, so the field always
// starts where the drawn prompt ends.
constexpr int kPromptMaxChars = 21;

// Lines that going back passes over.
bool skipped_going_back(int type) {
    // Pause and input lines are missing from this list, so going back stops at them.
    return type == kLineNil || type == kLineFixed || type == kLineLookup || type == kLineCounter ||
           type == kLineExtension;
}

bool is_number_line(int type) { return type == kLineInteger || type == kLineReal; }

int input_class(const CFormLine& line) {
    int minus = line.more.allowNegative ? INPUT_MINUS : 0;
    switch (line.dataType) {
    case kLineText: return INPUT_PRINTABLE;
    case kLineInteger: return INPUT_DIGITS | minus;
    case kLineReal: return (line.more.decimalPlaces == 1 ? INPUT_REAL2 : INPUT_REAL1) | minus;
    case kLineAlpha: return INPUT_LETTERS;
    case kLineAlphaNum: return INPUT_LETTERS | INPUT_DIGITS;
    case kLineBoolean: return INPUT_BOOLEAN;
    default: return 0;
    }
}

// One form being run: its settings and what each line shows.
struct FormRun {
    CParamForm form;
    int visible = 0;
    int columns = 0;
    std::array<std::string, kFormLineCount> entered; // the editor's text of each input line
    std::array<int, kFormLineCount> shownEnd{};      // characters of the shown value used up through this line

    const CFormLine& line(int i) const { return form.lines[i]; }
    std::string prompt(int i) const { return std::string(text_bytes(line(i).prompt)); }
    // The field keeps at least one column. Example: with 16 columns and a 30-character prompt, the
    // width is min(30, 21) = 21, which is not below 16, so 15 is used and the field width is 1.
    int promptWidth(int i) const {
        int n = rt_text_length(prompt(i).c_str());
        n = n < kPromptMaxChars ? n : kPromptMaxChars;
        return n < columns ? n : columns - 1;
    }
    int fieldWidth(int i) const { return columns - promptWidth(i); }
};

void draw_prompt(const FormRun& run, int i) {
    rt_goto(0, i);
    rt_printf("%.*S", kPromptMaxChars, run.prompt(i).c_str());
}

void draw_field(int i, int column, int width, const std::string& text) {
    rt_goto(column, i);
    // Pads and cuts to exactly `width` characters, so a shorter new value overwrites whatever was
    // drawn there before.
    rt_printf("%-*.*S", width, width, text.c_str());
}

// The value a line shows in its field (and that Extension lines continue).
std::string shown_value(const FormRun& run, int i) {
    const CFormLine& l = run.line(i);
    if (takes_input(l.dataType)) return run.entered[i];
    if (l.dataType == kLineFixed) return std::string(value_get(l.variable));
    if (l.dataType == kLineLookup) return std::string(value_get(l.more.matchDisplayField));
    return {};
}

// Draws what a line shows after it has run.
void draw_value(FormRun& run, int i) {
    const CFormLine& l = run.line(i);
    run.shownEnd[i] = 0;
    // An Extension line continues the nearest non-Extension line above it from where the previous
    // line's shown part ended. Example: a base field 10 wide shows 10 of 25 characters, so
    // shownEnd is 10. With 16 columns, the Extension line skips 10 characters, draws the next 15,
    // and sets shownEnd to 26.
    if (l.dataType == kLineExtension) {
        int base = i - 1;
        while (base >= 0 && run.line(base).dataType == kLineExtension) --base;
        // An Extension line with no base line above it draws nothing and keeps shownEnd at 0.
        if (base < 0) return;
        std::string text = shown_value(run, base);
        int start = run.shownEnd[i - 1];
        std::string_view rest = text;
        int skipped = 0;
        // Skips whole characters one at a time with cut_chars, matching how shownEnd counts
        // characters rather than bytes.
        while (skipped < start && !rest.empty()) {
            rest = rest.substr(cut_chars(rest, 1).size());
            ++skipped;
        }
        draw_field(i, 0, run.columns, std::string(cut_chars(rest, run.columns)));
        run.shownEnd[i] = start + run.columns;
        return;
    }
    if (takes_input(l.dataType) || l.dataType == kLineFixed || l.dataType == kLineLookup) {
        std::string text = shown_value(run, i);
        int width = run.fieldWidth(i);
        draw_field(i, run.promptWidth(i), width, text);
        int n = count_chars(text);
        // Stored as the count actually visible, so an Extension line below resumes just after the
        // cut.
        run.shownEnd[i] = n < width ? n : width;
    }
}

// Draws a line as the form first shows it.
void draw_line(FormRun& run, int i) {
    const CFormLine& l = run.line(i);
    switch (l.dataType) {
    case kLineNil:
    case kLineExtension: return;
    case kLinePause:
        if (l.more.alwaysShowLine) draw_prompt(run, i);
        return;
    case kLineCounter: {
        draw_prompt(run, i);
        // The count is printed at the cursor, right after the prompt.
        rt_printf("%s", counter_text(l.more.counterDataFile).c_str());
        return;
    }
    default: draw_prompt(run, i);
    }
}

// Searches the line's lookup source with the value of its variable.
// True when a lookup-file search failed.
bool look_up(const CFormLine& l) {
    std::string key(value_get(l.variable));
    // Sources 1 to 3 are lookup files 0 to 2, and sources 4 to 6 are data files 0 to 2. A data
    // search never counts as a failure here, so it cannot end the form.
    if (l.lookupSource >= 1 && l.lookupSource <= 3) return search_lookup(l.lookupSource - 1, key) == 0;
    if (l.lookupSource >= 4 && l.lookupSource <= 6) search_data(l.lookupSource - 4, key);
    return false;
}

// Puts an accepted input into the line's variable and looks it up. True
// when a lookup-file search failed.
bool store_value(const FormRun& run, int i) {
    const CFormLine& l = run.line(i);
    // Lines with no variable (0) are neither stored nor looked up.
    if (!takes_input(l.dataType) || l.variable == 0) return false;
    std::string value;
    if (l.more.addPrefix) value += app_ansi_text(l.more.prefix);
    value += run.entered[i];
    if (l.more.addSuffix) value += app_ansi_text(l.more.suffix);
    bool numeric = is_number_line(l.dataType);
    // The prefix and suffix are joined before trimming, so blanks at their outer ends are trimmed
    // too.
    value = numeric ? strip_leading_zeros(trim_blanks(value)) : std::string(trim_blanks(value));
    value_set(l.variable, fit_value(value, l.maximum, l.more.alignment, numeric));
    return look_up(l);
}

int run_input_line(FormRun& run, int i) {
    const CFormLine& l = run.line(i);
    int cls = input_class(l);
    int flags = cls;
    std::string initial;
    // initialKind 2 uses the variable's value and falls back to the fixed text when the variable
    // is empty.
    if (l.more.initialKind == 1) initial = app_ansi_text(l.more.initialText);
    if (l.more.initialKind == 2) {
        initial = std::string(value_get(l.more.initialVariable));
        if (initial.empty()) initial = app_ansi_text(l.more.initialText);
    }
    char buffer[kFieldMaxChars + 1] = {};
    if (l.more.initialKind == 1 || l.more.initialKind == 2) {
        // EDIT_INITIAL tells the editor that the zeroed buffer already holds a starting value.
        initial = input_normalise(initial, cls);
        std::string_view fitted = cut_chars(initial, kFieldMaxChars);
        std::memcpy(buffer, fitted.data(), fitted.size());
        flags |= EDIT_INITIAL;
    }
    std::string mark(text_bytes(l.more.inputMark));
    if (l.more.showInputMark) flags |= EDIT_INPUT_MARK;
    // Boolean lines take exactly one character whatever their limits say.
    int minimum = l.dataType == kLineBoolean ? 1 : l.minimum;
    int maximum = l.dataType == kLineBoolean ? 1 : l.maximum;
    // A value that goes into a delimited data file may not hold its separator.
    const std::string refused = refused_chars_for_variable(app_parameters().dataFiles, l.variable);
    int result = rt_edit_field(run.fieldWidth(i), i, buffer, minimum, maximum, l.inputSource, flags,
                               mark.c_str(), run.promptWidth(i), refused.c_str());
    // Kept whatever key ended the edit, so going back can redraw it.
    run.entered[i] = buffer;
    return result;
}

int run_line(FormRun& run, int i) {
    const CFormLine& l = run.line(i);
    switch (l.dataType) {
    case kLinePause:
        draw_prompt(run, i);
        return key_get();
    // Returns -1 only when the lookup failed and set a goto state; otherwise the form moves on.
    case kLineLookup: return look_up(l) && app_goto_state() != -1 ? -1 : 0;
    case kLineNil:
    case kLineFixed:
    case kLineCounter:
    case kLineExtension: return 0;
    default: return run_input_line(run, i);
    }
}

} // namespace

std::string counter_text(int n) {
    // An out-of-range file number falls back to data file 0.
    const CParamData& data = app_parameters().dataFiles[n < 0 || n > 2 ? 0 : n];
    DatabaseDescriptor d = data_descriptor(data);
    // A file that does not exist counts as 0 without a message; a failed open is reported and also
    // gives 0.
    if (ramdisk_file_size(d.file_name) < 0) return "0";
    OpenDatabase db;
    int r = db.open(d);
    if (r != 0) {
        db_report_failure(d, r);
        return "0";
    }
    long count = db.handle.index.key_count;
    db.close();
    return std::to_string(count);
}

int run_form(int f) {
    FormRun run;
    run.form = app_parameters().forms[f];
    rt_select_font(run.form.font);
    DisplayState& display = display_state();
    run.visible = form_rows(display.glyphHeight);
    run.columns = rt_columns();

    bool any = false;
    // A form whose visible lines are all Nil returns 0, which ends run_flow.
    for (int i = 0; i < run.visible; ++i) any = any || run.line(i).dataType != kLineNil;
    if (!any) return 0;

    // Cleared before any line runs, so only a lookup made during this form can end it early.
    app_set_goto_state(-1);
    term_clear();
    for (int i = 0; i < run.visible; ++i) draw_line(run, i);

    int i = 0;
    while (i < run.visible) {
        int result = run_line(run, i);
        if (result == KEY_UP || result == KEY_UP_ALPHA) {
            draw_line(run, i);
            draw_value(run, i);
            int j = i - 1;
            while (j >= 0 && skipped_going_back(run.line(j).dataType)) {
                draw_line(run, j);
                draw_value(run, j);
                --j;
            }
            i = j < 0 ? 0 : j;
            continue;
        }
        // Clear leaves at once with clrTarget, and no record is stored.
        if (result == KEY_CLEAR) return run.form.clrTarget;
        if (result == -1 && app_goto_state() != -1) return app_goto_state();
        if (result != -1 && store_value(run, i) && app_goto_state() != -1) return app_goto_state();
        draw_value(run, i);
        ++i;
    }
    // Reached only after the last visible line has run.
    if (run.form.saveOnNext) store_record(run.form.saveDataFile);
    return run.form.nextTarget;
}

} // namespace formwick
