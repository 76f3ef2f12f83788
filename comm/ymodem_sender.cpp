/*
 * Sends one file as a YMODEM batch. await_ records which answer the last output expects: on_byte
 * acts on each byte from the receiver according to it, and on_timeout acts on silence. current_
 * keeps the exact bytes of the last block, so resend can send them again unchanged. tries_ counts
 * sends of current_, or waits for a 'C', and returns to zero at each step forward. Every failure
 * ends at once through finish; only abort lingers, in the Aborting phase.
 */
#include "comm/ymodem_sender.h"

#include <utility>

namespace formwick {

using namespace ymodem;

YmodemSender::YmodemSender(std::string name, std::vector<std::uint8_t> contents, YmodemTimeouts timeouts,
                           FileStamp stamp)
    : name_(std::move(name)), contents_(std::move(contents)), timeouts_(timeouts), stamp_(stamp),
      blocks_(data_block_count(contents_.size())) {
    if (timeouts_.tries < 1) timeouts_.tries = 1;
}

void YmodemSender::start(Millis now) {
    if (phase_ != SenderPhase::Idle) return;
    // The header is built before any 'C'. If header_block returns nothing, the transfer ends with
    // BadName and nothing is sent.
    current_ = header_block({name_, contents_.size(), stamp_});
    if (current_.empty()) {
        phase_ = SenderPhase::Ended;
        finish(SenderOutcome::BadName, "The file name \"" + name_ + "\" cannot be sent");
        return;
    }
    phase_ = SenderPhase::Waiting;
    await_ = Await::FirstRequest;
    deadline_ = now + timeouts_.start;
}

void YmodemSender::receive(std::span<const std::uint8_t> bytes, Millis now) {
    for (std::uint8_t byte : bytes) {
        if (!running()) return;
        on_byte(byte, now);
    }
}

void YmodemSender::tick(Millis now) {
    if (running() && now >= deadline_) on_timeout(now);
}

void YmodemSender::abort(Millis now) {
    if (!running() || phase_ == SenderPhase::Aborting) return;
    phase_ = SenderPhase::Aborting;
    send_cans(now);
}

void YmodemSender::send_cans(Millis now) {
    output_.insert(output_.end(), kCansOnAbort, kCan);
    ++abort_rounds_;
    deadline_ = now + timeouts_.abort_linger;
}

Bytes YmodemSender::take_output() { return std::exchange(output_, {}); }

void YmodemSender::on_byte(std::uint8_t byte, Millis now) {
    if (phase_ == SenderPhase::Aborting) {
        // Anything but a CAN shows the receiver has not taken the cancel.
        if (byte != kCan && abort_rounds_ < kAbortRounds) send_cans(now);
        return;
    }
    // Two CANs in a row end the transfer in every phase except Aborting. Any other byte breaks the
    // pair.
    if (byte == kCan) {
        if (last_was_can_) {
            finish(SenderOutcome::CancelledByReceiver, "The receiver cancelled the transfer");
            return;
        }
        last_was_can_ = true;
        return;
    }
    last_was_can_ = false;

    switch (await_) {
    case Await::FirstRequest:
        if (byte == kCrcRequest) {
            phase_ = SenderPhase::Sending;
            await_ = Await::HeaderAck;
            tries_ = 0;
            send_block(now);
        } else if (byte == kNak && ++naks_at_start_ >= timeouts_.tries) {
            finish(SenderOutcome::ChecksumOnly,
                   "The receiver asks for checksum blocks; only CRC-16 blocks are sent");
        }
        return;
    case Await::HeaderAck:
        // Only ACK or NAK act here; a repeated 'C' is dropped.
        if (byte == kAck)
            wait_for(Await::DataRequest, now);
        else if (byte == kNak)
            resend(now, true);
        return;
    case Await::DataRequest:
        // The 'C' after the header's ACK starts block 1. Any later 'C' finds await_ at DataAck and
        // is dropped.
        if (byte == kCrcRequest) after_header(now);
        return;
    case Await::DataAck:
        if (byte == kAck) {
            const DataBlock b = data_block(block_, contents_.size());
            // acknowledged_ becomes the end offset of the bytes in the acknowledged block.
            acknowledged_ = b.offset + b.size;
            next_after_data(now);
        } else if (byte == kNak) {
            resend(now, true);
        }
        return;
    case Await::EotAck:
        if (byte == kAck) {
            phase_ = SenderPhase::Finishing;
            wait_for(Await::BatchRequest, now);
        } else if (byte == kNak) {
            resend(now, true);
        }
        return;
    case Await::BatchRequest:
        if (byte == kCrcRequest) {
            current_ = end_of_batch_block();
            await_ = Await::BatchAck;
            tries_ = 0;
            send_block(now);
            // The end-of-batch block waits only batch_end, which replaces the answer deadline set
            // by send_block.
            deadline_ = now + timeouts_.batch_end;
        }
        return;
    case Await::BatchAck:
        if (byte == kAck)
            finish(SenderOutcome::Complete, "");
        else if (byte == kNak && tries_ < timeouts_.tries) {
            resend(now, true);
            deadline_ = now + timeouts_.batch_end;
        }
        return;
    }
}

void YmodemSender::on_timeout(Millis now) {
    if (phase_ == SenderPhase::Aborting) {
        finish(SenderOutcome::Aborted, "Transfer aborted");
        return;
    }
    switch (await_) {
    case Await::FirstRequest:
        // naks_at_start_ picks the message: NAKs with no 'C' point to a receiver that wants
        // checksum blocks.
        finish(SenderOutcome::NoReceiver, "No answer from the receiver within " + timeout_text(timeouts_.start) +
                                              (naks_at_start_ > 0 ? " (it asks for checksum blocks, which are not sent)"
                                                                  : ": is it waiting for a file?"));
        return;
    case Await::DataRequest:
        // Each silent wait for the 'C' after the header counts as a try. With tries set to 10, the
        // tenth time-out ends with NoAnswer.
        if (++tries_ >= timeouts_.tries) {
            finish(SenderOutcome::NoAnswer, "The receiver stopped answering after the file header (no answer for " +
                                                std::to_string(tries_) + " x " + timeout_text(timeouts_.answer) + ")");
            return;
        }
        deadline_ = now + timeouts_.answer;
        return;
    case Await::BatchRequest:
    case Await::BatchAck:
        // The file was acknowledged with its EOT, so it is complete on the
        // receiver even when the end of the batch is not confirmed.
        finish(SenderOutcome::Complete, "");
        return;
    case Await::HeaderAck:
    case Await::DataAck:
    case Await::EotAck:
        // Silence after the header, a data block or the EOT sends it again. Passing false selects
        // the NoAnswer message if the tries run out.
        resend(now, false);
        return;
    }
}

void YmodemSender::send_block(Millis now) {
    output_.insert(output_.end(), current_.begin(), current_.end());
    // tries_ counts every send of current_, including the first. With tries set to 10, a block
    // goes out 10 times, and the next NAK or time-out finishes the transfer in resend.
    ++tries_;
    deadline_ = now + timeouts_.answer;
}

void YmodemSender::resend(Millis now, bool refused) {
    if (tries_ >= timeouts_.tries) {
        const std::string sent = block_label() + " sent " + std::to_string(tries_) + " times";
        if (refused)
            finish(SenderOutcome::Refused, "The receiver refused the transfer: " + sent + ", refused each time");
        else
            finish(SenderOutcome::NoAnswer, "The receiver stopped answering: " + sent + ", no answer within " +
                                                timeout_text(timeouts_.answer) + " each time");
        return;
    }
    // The EOT sent again after its expected NAK is not counted; every other repeat is.
    if (await_ != Await::EotAck) ++resent_;
    send_block(now);
}

void YmodemSender::after_header(Millis now) {
    block_ = 0;
    next_after_data(now);
}

void YmodemSender::next_after_data(Millis now) {
    tries_ = 0;
    // After the last data block, or straight after the header when blocks_ is 0, the EOT goes out,
    // and block_ returns to 0.
    if (block_ == blocks_) {
        current_ = {kEot};
        block_ = 0;
        await_ = Await::EotAck;
        send_block(now);
        return;
    }
    ++block_;
    const DataBlock b = data_block(block_, contents_.size());
    // The block number sent is block_ modulo 256, so block 257 goes out as 1. kPad is passed for
    // the bytes beyond b.size.
    current_ = frame_block(static_cast<std::uint8_t>(block_ & 0xFF), contents_.data() + b.offset, b.size,
                           b.block_size, kPad);
    await_ = Await::DataAck;
    send_block(now);
}

void YmodemSender::wait_for(Await what, Millis now) {
    await_ = what;
    // tries_ returns to zero, so each wait counts its own time-outs.
    tries_ = 0;
    deadline_ = now + timeouts_.answer;
}

void YmodemSender::finish(SenderOutcome outcome, std::string message) {
    outcome_ = outcome;
    message_ = std::move(message);
    phase_ = SenderPhase::Ended;
}

std::string YmodemSender::block_label() const {
    switch (await_) {
    case Await::HeaderAck:
        return "the file header";
    case Await::EotAck:
        return "the end of the file";
    case Await::BatchAck:
        return "the end of the batch";
    default:
        return "block " + std::to_string(block_);
    }
}

} // namespace formwick
