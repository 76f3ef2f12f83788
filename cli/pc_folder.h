// A folder of the PC as the far end of the simulated terminal's network
// transfer (the Communicate menu's Ryvo): Transmit delivers the terminal's
// data files into the folder through the same folder sink as a real
// receive (same name rules, "Data1 (2).txt", never outside the folder),
// with its progress on the terminal's screen; Receive takes the files of the
// folder named as the definition's data or lookup files onto the RAM disk.
#pragma once

#include "model/parameters.h"
#include "runtime/ui/communicate.h"

#include <filesystem>

namespace formwick::cli {

// Plugs the folder into a run's protocol seam (`protocols` of its RunState).
// The folder and the files it takes are the program's: one run at a time.
void connect_pc_folder(const std::filesystem::path& folder, const CParameters& definition, CommProtocols& protocols);

} // namespace formwick::cli
