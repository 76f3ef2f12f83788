/*
 * Copies host files onto a RAM disk in order. For each one it checks that it is a regular file,
 * that its bare name is a valid RAM disk name and that it reads whole. The first failure goes to
 * the sink and stops the copy, and files already written stay on the disk.
 */
#include "simulator/core/runner/ramdisk_copy.h"

#include "base/whole_file.h"

#include <system_error>

namespace formwick {

bool copy_onto_ramdisk(CRamDisk& disk, const std::vector<std::filesystem::path>& files, MessageSink& sink) {
    for (const std::filesystem::path& path : files) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            sink.error(path.string() + ": no such file");
            return false;
        }
        const std::string name = path.filename().string();
        if (!ramdisk_name_valid(name.c_str())) {
            sink.error(path.string() + ": not a RAM disk file name");
            return false;
        }
        std::string text, why;
        if (!read_whole_file(path, text, why)) {
            sink.error(path.string() + ": cannot read the file: " + why);
            return false;
        }
        const int handle = disk.open(name.c_str(), FILE_WRITE | FILE_CREATE | FILE_TRUNCATE);
        const long long size = static_cast<long long>(text.size());
        const bool written = handle >= 0 && disk.write(handle, text.data(), size) == size;
        // Close is tried on every opened handle before the write result is judged, so a short
        // write never leaves the handle open.
        if (handle < 0 || disk.close(handle) != 0 || !written) {
            sink.error("cannot write " + name + " to the RAM disk");
            return false;
        }
    }
    return true;
}

} // namespace formwick
