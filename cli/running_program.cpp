/*
 * Finds the running program's file by reading the /proc/self/exe link, which is a Linux facility;
 * any error gives an empty path.
 */
#include "cli/running_program.h"

#include <system_error>

namespace formwick::cli {

std::filesystem::path running_program() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

} // namespace formwick::cli
