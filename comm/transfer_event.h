// What a port transfer reports while it sends a file or receives a batch:
// progress events with a position, a status and a text. The window that
// shows them needs only the ranges of the status:
//
//   1000..1999  ended as the user wanted (sent or received, or aborted by
//               the user): the progress window hides itself 5 s later
//   2000..2999  under way: the window stays
//   3000..3999  failed, the text says why: the window stays until the user
//               closes it, so the reason can be read
//
// The position is the percentage (0..100) of the file the receiver has
// acknowledged (or, receiving, of the file under way that has arrived).
// Every transfer ends with exactly one event whose status is not "under
// way"; a start that fails gives that event at once.
#pragma once

#include <cstdint>
#include <string>

namespace formwick {

enum class TransferStatus : int {
    Complete = 1000,
    Aborted = 1001,

    Waiting = 2000,   // the port is open; waiting for the other side's first step
    Sending = 2001,   // blocks going out; the text counts the bytes acknowledged
    Finishing = 2002, // the file is acknowledged; closing the batch
    Receiving = 2003, // a file arriving; the text counts its bytes

    FileError = 3000,           // the file to send (or the folder to receive into) cannot be used
    PortError = 3001,           // the port does not exist, is busy or refuses the settings
    LinkError = 3002,           // the port failed during the transfer
    NoReceiver = 3003,          // sending: no receiver asked for the file in time
    NoAnswer = 3004,            // the other side fell silent during the transfer
    CancelledByReceiver = 3005, // sending: the receiver sent a cancel
    Refused = 3006,             // sending: the receiver refused a block every try
    Unsupported = 3007,         // sending: the receiver wants a variant that is not sent, or the name cannot be sent
    NoSender = 3008,            // receiving: no file came in time
    CancelledBySender = 3009,   // receiving: the sender sent a cancel
    FileRefused = 3010,         // receiving: a file was refused (its name, its size) or could not be written
    FilesMissing = 3011,        // receiving: the batch ended, but not every file arrived whole
    LineError = 3012,           // receiving: blocks kept arriving damaged or out of step
};

inline bool is_under_way(TransferStatus s) { return static_cast<int>(s) >= 2000 && static_cast<int>(s) < 3000; }
inline bool is_failure(TransferStatus s) { return static_cast<int>(s) >= 3000; }

// The position of `part` bytes done of `whole`: 0..100, and 0 while the
// whole is 0.
inline int transfer_position(std::uint64_t part, std::uint64_t whole) {
    return whole == 0 ? 0 : static_cast<int>(part * 100 / whole);
}

struct TransferEvent {
    int position = 0; // 0..100
    TransferStatus status = TransferStatus::Waiting;
    std::string text;

    bool operator==(const TransferEvent&) const = default;
};

// Receives a transfer's events, on the thread that drives the transfer. It
// may call the transfer's abort() from inside transfer_event().
class TransferObserver {
  public:
    virtual ~TransferObserver() = default;
    virtual void transfer_event(const TransferEvent& event) = 0;
};

} // namespace formwick
