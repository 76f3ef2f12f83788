/*
 * Sends one file as a YMODEM batch over a SerialLink and reports LoaderEvents to an observer.
 * start reads the file and builds and starts a YmodemSender, then opens the port. receive, tick
 * and abort feed the sender, and after_step writes its output, then either ends the run once the
 * sender stops or reports any change in progress. end is the one place where the sender is dropped
 * and the port closed, and report keeps last_ as the event last shown.
 */
#include "comm/loader.h"

#include "comm/file_bytes.h"

#include <utility>

namespace formwick {

namespace {

LoaderStatus status_of(SenderOutcome outcome) {
    switch (outcome) {
    case SenderOutcome::Complete:
        return LoaderStatus::Complete;
    case SenderOutcome::Aborted:
        return LoaderStatus::Aborted;
    case SenderOutcome::CancelledByReceiver:
        return LoaderStatus::CancelledByReceiver;
    case SenderOutcome::NoReceiver:
        return LoaderStatus::NoReceiver;
    case SenderOutcome::NoAnswer:
        return LoaderStatus::NoAnswer;
    case SenderOutcome::Refused:
        return LoaderStatus::Refused;
    case SenderOutcome::ChecksumOnly:
    case SenderOutcome::BadName:
    case SenderOutcome::Running:
        break;
    }
    return LoaderStatus::Unsupported;
}

// Rounded down: 512 of 1024 bytes gives 50, and an empty file gives 0 rather than a division by
// zero.
int percent(std::size_t part, std::size_t whole) {
    return whole == 0 ? 0 : static_cast<int>(part * 100 / whole);
}

} // namespace

Loader::Loader(SerialLink& link, LoaderObserver& observer, LoaderSettings settings)
    : link_(link), observer_(observer), settings_(settings) {}

Loader::~Loader() {
    // Going away mid-transfer still stops the receiver; nobody is told.
    if (!sender_) return;
    // A zero time serves because the abort's output is written at once; a write error is ignored.
    sender_->abort(Millis{0});
    std::string ignored;
    link_.write(sender_->take_output(), ignored);
    link_.close();
}

bool Loader::start(Millis now) {
    if (running()) return false;
    // Clearing last_ makes the first event of a new run a report, and lets a failure below keep
    // position 0.
    last_ = {};
    if (path_.empty()) {
        end(LoaderStatus::FileError, "No file to send");
        return false;
    }
    std::vector<std::uint8_t> contents;
    std::string error;
    if (!read_file_bytes(path_, contents, error)) {
        end(LoaderStatus::FileError, "Cannot read " + path_.string() + ": " + error);
        return false;
    }
    auto sender = std::make_unique<YmodemSender>(path_.filename().string(), std::move(contents), settings_.timeouts,
                                                 file_stamp(path_));
    // The sender starts before the port is opened, so a file it cannot send ends as Unsupported
    // with the sender's message, without touching the port.
    sender->start(now);
    if (!sender->running()) {
        end(LoaderStatus::Unsupported, sender->message());
        return false;
    }
    if (device_.empty()) {
        end(LoaderStatus::PortError, "No serial port chosen");
        return false;
    }
    if (!link_.open(device_, settings_.baud, error)) {
        end(LoaderStatus::PortError, "Cannot open the serial port " + device_ + ": " + error);
        return false;
    }
    // sender_ is set only after the port opens, so no failure above leaves running() true or makes
    // end() close a port that was never opened.
    sender_ = std::move(sender);
    after_step();
    return true;
}

void Loader::abort(Millis now) {
    if (!sender_) return;
    sender_->abort(now);
    after_step();
}

void Loader::receive(std::span<const std::uint8_t> bytes, Millis now) {
    if (!sender_) return;
    sender_->receive(bytes, now);
    after_step();
}

void Loader::tick(Millis now) {
    if (!sender_) return;
    sender_->tick(now);
    after_step();
}

void Loader::link_failed(const std::string& reason) {
    if (sender_) end(LoaderStatus::LinkError, "The serial port " + device_ + " failed: " + reason);
}

Millis Loader::deadline() const { return sender_ ? sender_->deadline() : Millis::max(); }

void Loader::after_step() {
    if (!sender_) return;
    const ymodem::Bytes out = sender_->take_output();
    std::string error;
    // A failed write ends the run as a LinkError before the sender's own state is looked at.
    if (!out.empty() && !link_.write(out, error)) {
        end(LoaderStatus::LinkError, "The serial port " + device_ + " failed: " + error);
        return;
    }
    if (!sender_->running()) {
        const LoaderStatus status = status_of(sender_->outcome());
        std::string text = sender_->message();
        if (status == LoaderStatus::Complete) {
            const std::string sent = sender_->name() + " sent: " + std::to_string(sender_->size()) + " bytes";
            text = text.empty() ? sent : sent + " (" + text + ")";
        }
        end(status, std::move(text));
        return;
    }
    if (sender_->phase() == SenderPhase::Aborting) return; // the final event comes when it ends
    LoaderEvent event = progress_event();
    // Progress is reported only when it differs from the last event, so ticks that change nothing
    // stay silent.
    if (!(event == last_)) report(std::move(event));
}

LoaderEvent Loader::progress_event() const {
    const YmodemSender& s = *sender_;
    LoaderEvent event;
    event.position = percent(s.acknowledged(), s.size());
    switch (s.phase()) {
    case SenderPhase::Sending:
        event.status = LoaderStatus::Sending;
        event.text = "Sending " + s.name() + ": " + std::to_string(s.acknowledged()) + " of " +
                     std::to_string(s.size()) + " bytes";
        break;
    case SenderPhase::Finishing:
        event.status = LoaderStatus::Finishing;
        event.text = "Ending the transfer of " + s.name();
        break;
    default:
        event.status = LoaderStatus::Waiting;
        event.text = "Waiting for the receiver on " + device_ + " (" + std::to_string(settings_.baud) + " baud)";
        break;
    }
    return event;
}

void Loader::end(LoaderStatus status, std::string text) {
    // sender_ is cleared before report, so the observer already sees running() false and may start
    // again.
    if (sender_) {
        sender_.reset();
        link_.close();
    }
    LoaderEvent event;
    // A Complete ending shows 100; any other keeps the position last reported, e.g. 40 after a
    // cancel at 40 percent.
    event.position = status == LoaderStatus::Complete ? 100 : last_.position;
    event.status = status;
    event.text = std::move(text);
    report(std::move(event));
}

void Loader::report(LoaderEvent event) {
    last_ = std::move(event);
    // A copy: the observer may start a new transfer, which replaces last_.
    const LoaderEvent shown = last_;
    observer_.loader_event(shown);
}

} // namespace formwick
