/*
 * Switches between built-in and custom fonts, keeping the display's wide flag and the
 * presentation's wideText, fontType and displayFont in step.
 */
#include "runtime/text/font.h"

#include "model/wide_font.h"
#include "runtime/run/presentation_state.h"
#include "runtime/run/terminal_calls.h"

namespace formwick {

void rt_use_builtin_font(int font) {
    display_state().wideFont = false;
    PresentationState& state = rt_state();
    state.wideText = false;
    display_set_font(font);
    state.displayFont = font;
}

void rt_select_font(int type) {
    PresentationState& state = rt_state();
    const bool has_custom = state.customFont != nullptr && state.customFontSize > 0;
    // A custom font needs both an image and a non-zero size; displayFont -1 marks that no built-in
    // font is active.
    if (type == kFontChoiceCustom && has_custom) {
        display_state().wideFont = false;
        display_set_custom_font(state.customFont, state.customFontSize);
        state.wideText = is_wide_font(state.customFont, state.customFontSize);
        state.fontType = kFontChoiceCustom;
        state.displayFont = -1;
        return;
    }
    // Any other type, custom without an image included, becomes large.
    if (type != kFontChoiceMedium) type = kFontChoiceLarge;
    rt_use_builtin_font(type == kFontChoiceMedium ? 2 : 3);
    state.fontType = type;
}

} // namespace formwick
