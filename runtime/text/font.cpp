#include "runtime/text/font.h"

#include "model/wide_font.h"
#include "runtime/runtime_state.h"
#include "runtime/services/terminal.h"

namespace formwick {

void rt_use_builtin_font(int font) {
    display_state().wideFont = false;
    rt_state().wideText = false;
    display_set_font(font);
    rt_state().displayFont = font;
}

void rt_select_font(int type) {
    const bool has_custom = rt_state().customFont != nullptr && rt_state().customFontSize > 0;
    if (type == kFontChoiceCustom && has_custom) {
        display_state().wideFont = false;
        display_set_custom_font(rt_state().customFont, rt_state().customFontSize);
        rt_state().wideText = is_wide_font(rt_state().customFont, rt_state().customFontSize);
        rt_state().fontType = kFontChoiceCustom;
        rt_state().displayFont = -1;
        return;
    }
    if (type != kFontChoiceMedium) type = kFontChoiceLarge;
    rt_use_builtin_font(type == kFontChoiceMedium ? 2 : 3);
    rt_state().fontType = type;
}

} // namespace formwick
