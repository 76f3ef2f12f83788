// The message box of a run that waits for its answer, for tools that look
// at a running terminal (key-script expectations).
#pragma once

#include <string>

namespace formwick {

// `style` is -1 when no box shows.
struct RtShownMessage {
    std::string text;
    int style = -1;
};

} // namespace formwick
