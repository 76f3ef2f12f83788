/*
 * Wraps one YmodemSender as a TransferEngine. prepare reads the file, checks that its name fits a
 * YMODEM header and builds the sender. start, receive, tick and abort then only forward to it, and
 * the owner drains take_output to the port. A lost port is kept in lost_, which stops running()
 * and makes ending() a LinkError whatever the sender's state; progress and ending turn the
 * sender's phase and outcome into TransferEvents.
 */
#include "comm/file_sender.h"

#include "base/whole_file.h"

#include <utility>

#include <sys/stat.h>

namespace formwick {

namespace {

constexpr const char* kNoFile = "No file to send";

// The modification time (whole seconds) and mode of the file at `path`;
// empty fields when it cannot be read.
ymodem::FileStamp file_stamp(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {static_cast<std::int64_t>(st.st_mtime), static_cast<std::uint32_t>(st.st_mode)};
}

// ChecksumOnly, BadName and a still Running sender have no transfer status of their own and all
// fall through to Unsupported.
TransferStatus status_of(SenderOutcome outcome) {
    switch (outcome) {
    case SenderOutcome::Complete:
        return TransferStatus::Complete;
    case SenderOutcome::Aborted:
        return TransferStatus::Aborted;
    case SenderOutcome::CancelledByReceiver:
        return TransferStatus::CancelledByReceiver;
    case SenderOutcome::NoReceiver:
        return TransferStatus::NoReceiver;
    case SenderOutcome::NoAnswer:
        return TransferStatus::NoAnswer;
    case SenderOutcome::Refused:
        return TransferStatus::Refused;
    case SenderOutcome::ChecksumOnly:
    case SenderOutcome::BadName:
    case SenderOutcome::Running:
        break;
    }
    return TransferStatus::Unsupported;
}

} // namespace

// A status error and a missing path both give "no such file"; only a regular file reaches the
// reader.
bool read_file_to_send(const std::filesystem::path& path, std::string& bytes, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        why = "no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = "not a regular file";
        return false;
    }
    return read_whole_file(path, bytes, why);
}

FileSender::FileSender(std::filesystem::path path, YmodemTimeouts timeouts)
    : path_(std::move(path)), timeouts_(timeouts) {}

FileSender::~FileSender() = default;

// Each prepare starts from nothing: an earlier sender and lost-port reason are dropped. failure is
// preset to FileError, so only the bad-name case below has to change its status.
bool FileSender::prepare(TransferEvent& failure) {
    sender_.reset();
    lost_.clear();
    failure.status = TransferStatus::FileError;
    if (path_.empty()) {
        failure.text = kNoFile;
        return false;
    }
    std::string bytes;
    std::string error;
    if (!read_file_to_send(path_, bytes, error)) {
        failure.text = "Cannot read " + path_.string() + ": " + error;
        return false;
    }
    std::vector<std::uint8_t> contents(bytes.begin(), bytes.end());
    const std::string name = path_.filename().string();
    const ymodem::FileStamp stamp = file_stamp(path_);
    // An empty header block is taken to mean the name cannot be sent, so it fails here as
    // Unsupported before any byte goes to the port.
    if (ymodem::header_block({name, contents.size(), stamp}).empty()) {
        failure.status = TransferStatus::Unsupported;
        failure.text = "The file name \"" + name + "\" cannot be sent";
        return false;
    }
    sender_ = std::make_unique<YmodemSender>(name, std::move(contents), timeouts_, stamp);
    return true;
}

void FileSender::start(Millis now) {
    if (sender_) sender_->start(now);
}

void FileSender::receive(std::span<const std::uint8_t> bytes, Millis now) {
    if (sender_) sender_->receive(bytes, now);
}

void FileSender::tick(Millis now) {
    if (sender_) sender_->tick(now);
}

void FileSender::abort(Millis now) {
    if (sender_) sender_->abort(now);
}

void FileSender::port_lost(const std::string& why) { lost_ = why; }

ymodem::Bytes FileSender::take_output() { return sender_ ? sender_->take_output() : ymodem::Bytes{}; }

// Once port_lost has stored a reason the engine stops running, though the sender itself is not
// told and may still report running.
bool FileSender::running() const { return sender_ && lost_.empty() && sender_->running(); }

bool FileSender::aborting() const { return sender_ && sender_->phase() == SenderPhase::Aborting; }

Millis FileSender::deadline() const { return sender_ ? sender_->deadline() : Millis::max(); }

TransferEvent FileSender::progress(const std::string& device, int baud) const {
    // sender_ is used unchecked, so progress needs a successful prepare first.
    const YmodemSender& s = *sender_;
    TransferEvent event;
    // The position follows the bytes the receiver has acknowledged, not those written out.
    event.position = transfer_position(s.acknowledged(), s.size());
    switch (s.phase()) {
    case SenderPhase::Sending:
        event.status = TransferStatus::Sending;
        event.text = "Sending " + s.name() + ": " + std::to_string(s.acknowledged()) + " of " +
                     std::to_string(s.size()) + " bytes";
        break;
    case SenderPhase::Finishing:
        event.status = TransferStatus::Finishing;
        event.text = "Ending the transfer of " + s.name();
        break;
    default:
        event.status = TransferStatus::Waiting;
        event.text = "Waiting for the receiver on " + device + " (" + std::to_string(baud) + " baud)";
        break;
    }
    return event;
}

TransferEvent FileSender::ending() const {
    TransferEvent event;
    // A lost port outranks any outcome of the sender; the missing-sender case covers ending()
    // after a prepare that failed or never ran.
    if (!lost_.empty()) {
        event.status = TransferStatus::LinkError;
        event.text = lost_;
        return event;
    }
    if (!sender_) {
        event.status = TransferStatus::FileError;
        event.text = kNoFile;
        return event;
    }
    const YmodemSender& s = *sender_;
    event.status = status_of(s.outcome());
    event.text = s.message();
    if (event.status == TransferStatus::Complete) {
        const std::string sent = s.name() + " sent: " + std::to_string(s.size()) + " bytes";
        // A sender message is kept in brackets after the byte line, e.g. "A.TXT sent: 12 bytes
        // (MESSAGE)"; without one the byte line stands alone.
        event.text = event.text.empty() ? sent : sent + " (" + event.text + ")";
    }
    return event;
}

} // namespace formwick
