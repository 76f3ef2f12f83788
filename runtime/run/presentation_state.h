// The settings and font state the presentation layer reads, one per run.
//
// The runtime is procedural code over plain state: when a run starts, the
// application logic points these at its copies of the application's
// settings (custom font, texts, start-up record, data files) and sets the
// three configured font types. Every pointer may be null: the presentation
// then falls back to its built-in texts and fonts. It is part of the run's
// context (run_context.h) and only the run's thread touches it.
#pragma once

#include "model/data_file.h"
#include "model/language.h"
#include "model/screen_rows.h"
#include "model/startup.h"

#include <cstddef>
#include <cstdint>

namespace formwick {

// Font types are the model's font choices: Large is built-in font 3
// (8 x 16), Medium built-in font 2 (6 x 12), Custom the application's font.

struct PresentationState {
    // The application's custom font image; null or empty when it has none.
    const std::uint8_t* customFont = nullptr;
    std::size_t customFontSize = 0;

    int fontType = kFontChoiceLarge; // the runtime font type selected last
    int displayFont = 3;       // the font on the display: built-in 0..4, or -1 for the custom font
    bool wideText = false;     // a wide custom font is selected: map through the Latin table

    int menuFontType = kFontChoiceLarge;    // menus and titles
    int boxFontType = kFontChoiceLarge;     // message boxes (title and bottom bar)
    int messageFontType = kFontChoiceMedium; // message texts

    const CParamLanguage* language = nullptr; // translated texts, or null
    const CParamStartup* startup = nullptr;   // start-up settings, or null
    const CParamData* dataFiles = nullptr;    // the three data files, or null

    int readMode = 0;              // barcode read mode: 0 Single, 1 Multiple, 2 Trigger
    int batteryMillivolts = 3285;  // what the PC reports as the battery voltage
};

// The current run's presentation state.
PresentationState& rt_state();

// Back to a state with no application settings (between runs and tests).
inline void rt_state_reset() { rt_state() = PresentationState{}; }

} // namespace formwick
