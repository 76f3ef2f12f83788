// The receiving side of a YMODEM batch, as a state machine without input or
// output of its own, like the sender: the owner feeds it the bytes from the
// sender and the time, sends what take_output() returns, and calls tick()
// when deadline() has passed. The files go to a ReceiveSink.
//
//   receiver                    sender
//   'C' (every few seconds) ->
//                        <-     block 0: name, size, time, mode
//   ACK 'C'              ->
//                        <-     block 1, 2, ... (128 or 1024 bytes each)
//   ACK                  ->     each, once its number and CRC are right
//                        <-     EOT
//   NAK                  ->     (the first EOT is doubted: noise can make one)
//                        <-     EOT
//   ACK 'C'              ->
//                        <-     the next block 0, or an empty one: the end
//   ACK                  ->
//
// A damaged block (bad CRC, block number and complement that disagree, a
// gap inside it) is answered with NAK once the line has gone quiet, so the
// rest of it is not taken for a new block. A block sent again because its
// ACK was lost is acknowledged and dropped. Bytes beyond the header's size
// are dropped. Two CANs in a row from the sender cancel; abort() and every
// refusal (a file the sink refuses, a block out of step, a block damaged on
// every try) send CANs so that the sender stops too, and end once the
// sender is quiet. Every wait has a time-out.
//
// Memory stays bounded by one long block, whatever arrives.
#pragma once

#include "comm/receive_sink.h"
#include "comm/ymodem_frame.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace formwick {

using Millis = std::chrono::milliseconds;

struct ReceiverTimeouts {
    Millis start{60000};     // until the first file's header
    Millis request{3000};    // between the 'C's that ask for a header
    Millis answer{10000};    // until the next block after an ACK or NAK
    Millis gap{2000};        // silence inside a block that makes it damaged
    Millis quiet{500};       // the silence after a damaged block before its NAK
    int tries = 10;          // NAKs or waits for one block before giving up
    Millis abort_linger{1000};
};

enum class ReceiverOutcome {
    Running,
    Complete,            // the sender ended the batch
    CancelledBySender,   // two CANs
    Aborted,             // abort()
    NoSender,            // no header within the start time-out
    NoAnswer,            // the sender fell silent during the batch
    Refused,             // the sink refused a file, or could not write it
    OutOfStep,           // a block number that is neither the next nor the last
    Damaged,             // a block arrived damaged on every try
};

// One file of the batch as far as it came.
struct ReceivedFile {
    enum class State { Receiving, Complete, Short, Broken, Refused };
    std::string name;                // as the sender gave it
    std::string stored;              // as kept in the folder; empty until it is complete
    std::optional<std::uint64_t> size;
    std::uint64_t received = 0;      // bytes kept so far
    State state = State::Receiving;
    std::string message;             // why it did not arrive
};

class YmodemReceiver {
  public:
    explicit YmodemReceiver(ReceiveSink& sink, ReceiverTimeouts timeouts = {});

    // Asks for the first header.
    void start(Millis now);
    void receive(std::span<const std::uint8_t> bytes, Millis now);
    // Acts on a passed deadline; does nothing before it.
    void tick(Millis now);
    // Cancels: CANs go out, the file under way is abandoned, and the
    // transfer ends once the sender is quiet.
    void abort(Millis now);

    ymodem::Bytes take_output();
    Millis deadline() const { return deadline_; }
    bool running() const { return phase_ != Phase::Idle && phase_ != Phase::Ended; }
    bool aborting() const { return phase_ == Phase::Aborting; }

    ReceiverOutcome outcome() const { return outcome_; }
    // Why the batch failed; empty otherwise.
    const std::string& message() const { return message_; }
    // Every file begun, in order; the last one may be under way.
    const std::vector<ReceivedFile>& files() const { return files_; }
    // Blocks answered with NAK so far.
    int naks() const { return naks_; }

  private:
    enum class Phase { Idle, Header, Data, Aborting, Ended };

    void on_byte(std::uint8_t byte, Millis now);
    void on_timeout(Millis now);
    void on_frame(Millis now);
    void on_header(std::span<const std::uint8_t> data, Millis now);
    void on_data(std::span<const std::uint8_t> data, Millis now);
    void on_eot(Millis now);
    void damaged(Millis now);
    void next_request(Millis now); // the deadline of the next 'C' while a header is awaited
    void send(std::initializer_list<std::uint8_t> bytes);
    void wait_block(Millis now);
    void send_cans(Millis now);
    void give_up(ReceiverOutcome outcome, std::string message, Millis now);
    void end_file(ReceivedFile::State state, std::string message);
    void finish(ReceiverOutcome outcome, std::string message);
    bool in_file() const { return !files_.empty() && files_.back().state == ReceivedFile::State::Receiving; }

    ReceiveSink& sink_;
    ReceiverTimeouts timeouts_;

    Phase phase_ = Phase::Idle;
    ReceiverOutcome outcome_ = ReceiverOutcome::Running;
    ReceiverOutcome pending_ = ReceiverOutcome::Aborted; // the outcome an abort ends with
    std::string message_;
    std::string pendingMessage_;

    ymodem::Bytes frame_;          // the block being read
    std::size_t frameSize_ = 0;    // its whole length once its start byte is known
    bool purging_ = false;         // waiting for quiet after a damaged block
    Millis purgeUntil_{0};         // the latest end of that wait
    bool eotSeen_ = false;         // one EOT came; the next one ends the file
    bool lastWasCan_ = false;
    std::uint8_t expect_ = 0;      // the next block number
    bool anyBlock_ = false;        // a data block (or EOT) came since the header
    Millis headerUntil_{0};        // when waiting for a header gives up
    int tries_ = 0;
    int abortRounds_ = 0;
    Millis lastCans_{0};
    int naks_ = 0;
    std::vector<ReceivedFile> files_;
    Millis deadline_{0};
    ymodem::Bytes output_;
};

} // namespace formwick
