// A folder of the PC as the far end of the simulated terminal's network
// transfer (the Communicate menu's Ryvo): Transmit delivers the terminal's
// data files into the folder through the same folder sink as a real
// receive (same name rules, "Data1 (2).txt", never outside the folder),
// with its progress on the terminal's screen; Receive takes the files of the
// folder named as the definition's data or lookup files onto the RAM disk.
// The command line (`run --pc-folder`) and the window's terminal (the
// receive folder of the settings) plug it in alike.
#pragma once

#include "model/parameters.h"
#include "runtime/ui/communicate.h"

#include <filesystem>
#include <functional>
#include <string>

namespace formwick {

// The network protocols of a run whose PC side is `folder`, for the
// `protocols` of its RunContext; the serial one stays the PC's. The folder and
// the names it takes are copied: each run's protocols are its own.
// `told` (on the run's thread) hears a line a file: where it was stored, or
// why it was not, for the person at the PC.
using PcFolderReport = std::function<void(const std::string& line)>;
CommProtocols pc_folder_protocols(const std::filesystem::path& folder, const CParameters& definition,
                                  PcFolderReport told = {});

} // namespace formwick
