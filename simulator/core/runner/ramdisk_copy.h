// Putting host files onto the RAM disk before a run.
#pragma once

#include "model/messages.h"
#include "simulator/core/ramdisk/ram_disk.h"

#include <filesystem>
#include <vector>

namespace formwick {

// Copies each host file onto the RAM disk under its own file name, replacing
// a file of that name in any case. Stops at the first that fails, reported
// to `sink`; false then.
bool copy_onto_ramdisk(CRamDisk& disk, const std::vector<std::filesystem::path>& files, MessageSink& sink);

} // namespace formwick
