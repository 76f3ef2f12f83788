// Where a receiver puts the files of a batch. The receiver hands over the
// header of each file, its bytes (never more than the header's size) and
// its end; the sink decides the file's name and whether it is taken.
#pragma once

#include "comm/ymodem_header.h"

#include <cstdint>
#include <span>
#include <string>

namespace formwick {

class ReceiveSink {
  public:
    virtual ~ReceiveSink() = default;
    // A new file begins. False with the reason when it is refused (an unsafe
    // name, too big for the disk, a folder that cannot be written).
    virtual bool open_file(const ymodem::FileHeader& header, std::string& reason) = 0;
    // The next bytes of the open file. False with the reason (a full disk).
    virtual bool write(std::span<const std::uint8_t> bytes, std::string& reason) = 0;
    // The file arrived whole: it takes its place. `stored` is the name it was
    // kept under; false with the reason when it could not be kept.
    virtual bool close_file(std::string& stored, std::string& reason) = 0;
    // The file broke off: nothing of it is left under its name.
    virtual void abandon_file() = 0;
};

} // namespace formwick
