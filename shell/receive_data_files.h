// "Receive Data Files...": the main window's command that receives the data
// files a terminal sends into a folder the user chooses, with the progress
// window, and shows what arrived in the Received Data Files window at the
// end (received_files_window.h).
#pragma once

namespace formwick {

inline constexpr const char* kReceiveDataFilesTitle = "Receive Data Files";

} // namespace formwick
