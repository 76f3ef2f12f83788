/*
 * Runs the receiving state machine. receive passes each byte to on_byte, which builds a block once
 * its start byte sets frameSize_. on_frame then hands the block to on_header or on_data, depending
 * on phase_. tick calls on_timeout when deadline_ passes; deadline_ holds the one pending wait and
 * is reset at each step. A failure goes through give_up, which sends CANs and keeps the outcome in
 * pending_ until the line is quiet, while finish ends at once; both abandon a file still being
 * received.
 */
#include "comm/ymodem_receiver.h"

#include <algorithm>
#include <utility>

namespace formwick {

using namespace ymodem;

namespace {

std::string in_quotes(const std::string& name) { return "\"" + name + "\""; }

} // namespace

YmodemReceiver::YmodemReceiver(ReceiveSink& sink, ReceiverTimeouts timeouts) : sink_(sink), timeouts_(timeouts) {
    if (timeouts_.tries < 1) timeouts_.tries = 1;
    // The frame buffer is reserved once for the longest block plus its framing bytes.
    frame_.reserve(kLongBlock + kFrameOverhead);
}

// Works only from Idle. With the default times and now at 0, a 'C' goes out at 0, 3000, 6000 and
// so on. next_request clips the last wait, so the give-up falls at exactly 60000.
void YmodemReceiver::start(Millis now) {
    if (phase_ != Phase::Idle) return;
    phase_ = Phase::Header;
    headerUntil_ = now + timeouts_.start;
    send({kCrcRequest});
    next_request(now);
}

void YmodemReceiver::receive(std::span<const std::uint8_t> bytes, Millis now) {
    for (std::uint8_t byte : bytes) {
        // Checked before each byte: once a byte ends the transfer, the rest of the span is
        // dropped.
        if (!running()) return;
        on_byte(byte, now);
    }
}

void YmodemReceiver::tick(Millis now) {
    if (running() && now >= deadline_) on_timeout(now);
}

void YmodemReceiver::abort(Millis now) {
    if (!running() || phase_ == Phase::Aborting) return;
    give_up(ReceiverOutcome::Aborted, "Transfer aborted", now);
}

Bytes YmodemReceiver::take_output() { return std::exchange(output_, {}); }

void YmodemReceiver::send(std::initializer_list<std::uint8_t> bytes) { output_.insert(output_.end(), bytes); }

void YmodemReceiver::on_byte(std::uint8_t byte, Millis now) {
    if (phase_ == Phase::Aborting) {
        // Anything but a CAN shows the sender has not taken the cancel: the
        // CANs go again, once per quiet time (the rest of a block is one answer).
        if (byte != kCan && abortRounds_ < kAbortRounds && now >= lastCans_ + timeouts_.quiet) send_cans(now);
        return;
    }
    if (purging_) {
        // The rest of a damaged block: the NAK waits for the quiet after it
        // (but not for ever on a line that never goes quiet).
        deadline_ = std::min(now + timeouts_.quiet, purgeUntil_);
        return;
    }
    // Inside a block every byte is data, CAN and EOT included. Each byte renews the gap deadline,
    // and the block is read as soon as it reaches the length set by its start byte.
    if (frameSize_ > 0) {
        frame_.push_back(byte);
        deadline_ = now + timeouts_.gap;
        if (frame_.size() == frameSize_) on_frame(now);
        return;
    }
    // Only two CANs in a row, arriving outside a block and outside a purge, cancel the transfer.
    // Any other byte there clears lastWasCan_.
    if (byte == kCan) {
        if (lastWasCan_) {
            finish(ReceiverOutcome::CancelledBySender, "The sender cancelled the transfer");
            return;
        }
        lastWasCan_ = true;
        return;
    }
    lastWasCan_ = false;
    // A byte that frame_size gives a length for starts a block. It is kept as the first byte of
    // frame_ for read_block.
    if (frame_size(byte) > 0) {
        frameSize_ = frame_size(byte);
        frame_.assign(1, byte);
        deadline_ = now + timeouts_.gap;
    } else if (byte == kEot) {
        if (phase_ == Phase::Data) {
            on_eot(now);
        } else if (!files_.empty()) {
            // The ACK of the last EOT was lost: the file is already kept.
            send({kAck, kCrcRequest});
        }
    }
    // Anything else between blocks is noise.
}

void YmodemReceiver::on_frame(Millis now) {
    frameSize_ = 0;
    // Every block that read_block rejects goes through damaged and so counts against tries.
    const std::optional<ReadBlock> block = read_block(frame_);
    if (!block) {
        damaged(now);
        return;
    }
    const std::uint8_t number = block->number;
    // While a header is awaited, only block 0 is taken. Any other number counts as damaged, not as
    // out of step.
    if (phase_ == Phase::Header) {
        if (number == 0)
            on_header(block->data, now);
        else
            damaged(now);
        return;
    }
    // expect_ is one byte and wraps like the block numbers, so the cast makes the number before 0
    // be 255. When expect_ is 1, the number before it is 0: a header sent again, so its 'C' is
    // repeated too.
    if (number == expect_) {
        on_data(block->data, now);
    } else if (number == static_cast<std::uint8_t>(expect_ - 1)) {
        // Sent again because our ACK was lost: already kept.
        send({kAck});
        if (number == 0) send({kCrcRequest});
        wait_block(now);
    } else {
        give_up(ReceiverOutcome::OutOfStep,
                "Block " + std::to_string(number) + " came where block " + std::to_string(expect_) +
                    " was expected: the sender is out of step",
                now);
    }
}

void YmodemReceiver::on_header(std::span<const std::uint8_t> data, Millis now) {
    const FileHeader header = parse_header(data.data(), data.size());
    if (header.name.empty()) {
        send({kAck});
        finish(ReceiverOutcome::Complete, "");
        return;
    }
    ReceivedFile file;
    file.name = header.name;
    file.size = header.size;
    files_.push_back(std::move(file));
    std::string reason;
    // The file is recorded before the sink is asked, so a refused file still appears in files().
    // Marking it Refused before give_up keeps in_file false, so abandon_file is not called for a
    // file the sink never opened.
    if (!sink_.open_file(header, reason)) {
        files_.back().state = ReceivedFile::State::Refused;
        files_.back().message = reason;
        give_up(ReceiverOutcome::Refused, "Refused " + in_quotes(header.name) + ": " + reason, now);
        return;
    }
    // The counters are reset for each file. Without this, eotSeen_, still true from the last
    // file's second EOT, would let an empty file's first EOT end it at once.
    send({kAck, kCrcRequest});
    phase_ = Phase::Data;
    tries_ = 0;
    expect_ = 1;
    anyBlock_ = false;
    eotSeen_ = false;
    wait_block(now);
}

void YmodemReceiver::on_data(std::span<const std::uint8_t> data, Millis now) {
    ReceivedFile& file = files_.back();
    anyBlock_ = true;
    eotSeen_ = false;
    std::size_t keep = data.size();
    // Bytes beyond the header's size are dropped. Example: size 300 with a 1024-byte block 1 keeps
    // 300 bytes, and a later block keeps 0, is not written, but is still ACKed. received never
    // goes past size, so the subtraction cannot wrap.
    if (file.size) keep = static_cast<std::size_t>(std::min<std::uint64_t>(keep, *file.size - file.received));
    std::string reason;
    if (keep > 0 && !sink_.write(data.first(keep), reason)) {
        give_up(ReceiverOutcome::Refused, "Cannot write " + in_quotes(file.name) + ": " + reason, now);
        return;
    }
    file.received += keep;
    send({kAck});
    tries_ = 0;
    ++expect_;
    wait_block(now);
}

void YmodemReceiver::on_eot(Millis now) {
    // Setting anyBlock_ makes a later time-out ask again with NAK, not with 'C'.
    anyBlock_ = true;
    if (!eotSeen_) {
        // A lone EOT may be noise: the sender confirms it by sending it again.
        eotSeen_ = true;
        send({kNak});
        deadline_ = now + timeouts_.answer;
        return;
    }
    ReceivedFile& file = files_.back();
    // A file that ends before its stated size is abandoned and marked Short, but the batch goes on
    // to the next header.
    if (file.size && file.received < *file.size) {
        sink_.abandon_file();
        end_file(ReceivedFile::State::Short, "the sender ended it after " + std::to_string(file.received) + " of " +
                                                 std::to_string(*file.size) + " bytes");
    } else {
        std::string stored, reason;
        if (!sink_.close_file(stored, reason)) {
            give_up(ReceiverOutcome::Refused, "Cannot keep " + in_quotes(file.name) + ": " + reason, now);
            return;
        }
        file.stored = stored;
        file.state = ReceivedFile::State::Complete;
    }
    send({kAck, kCrcRequest});
    phase_ = Phase::Header;
    tries_ = 0;
    // After a file, the next header is awaited only for the answer time, not the start time. When
    // that time passes, the transfer gives up with NoAnswer.
    headerUntil_ = now + timeouts_.answer;
    next_request(now);
}

void YmodemReceiver::damaged(Millis now) {
    frameSize_ = 0;
    frame_.clear();
    // tries_ counts damaged blocks and time-outs for the same block together, and goes back to
    // zero only when a block is taken. With tries set to 10, the tenth failure gives up instead of
    // sending a NAK.
    if (++tries_ >= timeouts_.tries) {
        give_up(ReceiverOutcome::Damaged,
                "A block arrived damaged " + std::to_string(tries_) + " times: the line is too noisy", now);
        return;
    }
    // The NAK is not sent here. Purging makes on_byte swallow the rest of the block, and
    // on_timeout sends the NAK. Example with the defaults and damage at 0: each byte moves the
    // deadline to its own time plus 500, but never past 10000.
    purging_ = true;
    purgeUntil_ = now + timeouts_.answer;
    deadline_ = now + timeouts_.quiet;
}

void YmodemReceiver::on_timeout(Millis now) {
    if (phase_ == Phase::Aborting) {
        // Reached when abort_linger passes with no new round of CANs. The outcome and message kept
        // by give_up become final.
        finish(pending_, pendingMessage_);
        return;
    }
    if (frameSize_ > 0) { // a gap inside a block
        damaged(now);
        return;
    }
    if (purging_) {
        purging_ = false;
        ++naks_;
        // While a header is awaited a 'C' asks again: a NAK there would ask
        // for the old checksum blocks.
        if (phase_ == Phase::Header) {
            send({kCrcRequest});
            next_request(now);
        } else {
            send({kNak});
            wait_block(now);
        }
        return;
    }
    if (phase_ == Phase::Header) {
        if (now < headerUntil_) {
            send({kCrcRequest});
            next_request(now);
        } else if (files_.empty()) {
            // No file has come yet, so the transfer ends at once, without CANs.
            finish(ReceiverOutcome::NoSender,
                   "No file from the sender within " + timeout_text(timeouts_.start) + ": is it sending?");
        } else {
            give_up(ReceiverOutcome::NoAnswer,
                    "The sender stopped answering after " + in_quotes(files_.back().name), now);
        }
        return;
    }
    // During a file, each silent wait counts as a try, and the request is repeated.
    if (++tries_ >= timeouts_.tries) {
        give_up(ReceiverOutcome::NoAnswer,
                "The sender stopped sending: no block within " + timeout_text(timeouts_.answer) + ", " +
                    std::to_string(tries_) + " times",
                now);
        return;
    }
    // Before the first block the 'C' may have been lost; later a NAK asks
    // for the block again.
    send({anyBlock_ ? kNak : kCrcRequest});
    deadline_ = now + timeouts_.answer;
}

void YmodemReceiver::next_request(Millis now) {
    deadline_ = std::min(now + timeouts_.request, headerUntil_);
}

void YmodemReceiver::wait_block(Millis now) { deadline_ = now + timeouts_.answer; }

// The message is also stored on the broken file. Frame and purge state are cleared, so bytes that
// arrive during the linger are checked only for CANs.
void YmodemReceiver::give_up(ReceiverOutcome outcome, std::string message, Millis now) {
    if (in_file()) {
        sink_.abandon_file();
        end_file(ReceivedFile::State::Broken, message);
    }
    pending_ = outcome;
    pendingMessage_ = std::move(message);
    phase_ = Phase::Aborting;
    frameSize_ = 0;
    purging_ = false;
    abortRounds_ = 0;
    send_cans(now);
}

void YmodemReceiver::send_cans(Millis now) {
    // Each round moves the deadline, so the abort ends abort_linger after the last round.
    // kAbortRounds limits the number of rounds, and lastCans_ spaces them at least one quiet time
    // apart.
    output_.insert(output_.end(), kCansOnAbort, kCan);
    ++abortRounds_;
    lastCans_ = now;
    deadline_ = now + timeouts_.abort_linger;
}

void YmodemReceiver::end_file(ReceivedFile::State state, std::string message) {
    files_.back().state = state;
    files_.back().message = std::move(message);
}

// Ends without CANs. A file still Receiving, for example when the sender cancels, is abandoned and
// marked Broken. After give_up the file is no longer Receiving, so it is not abandoned a second
// time.
void YmodemReceiver::finish(ReceiverOutcome outcome, std::string message) {
    if (in_file()) {
        sink_.abandon_file();
        end_file(ReceivedFile::State::Broken, message);
    }
    outcome_ = outcome;
    message_ = std::move(message);
    phase_ = Phase::Ended;
}

} // namespace formwick
