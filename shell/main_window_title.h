// The main window's name, also the title of the questions it and its
// controllers ask.
#pragma once

namespace formwick {

inline constexpr const char* kMainWindowTitle = "Formwick for R58 and KTM3300";

} // namespace formwick
