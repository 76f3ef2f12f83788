/*
 * Drives a YmodemReceiver that writes through a FolderSink into one folder, and fits it to the
 * TransferEngine calls. prepare only checks the folder; start builds a fresh sink and receiver.
 * Each later step forwards to the receiver, then passes every newly ended file, in order, to the
 * hook. When the port is lost the file list is frozen in lostFiles_, and lost_ takes over
 * running(), files() and ending().
 */
#include "comm/folder_receiver.h"

#include "base/counted.h"

#include <utility>

namespace formwick {

namespace {

// OutOfStep, Damaged and Running all report as LineError, and Refused becomes FileRefused.
TransferStatus status_of(ReceiverOutcome outcome) {
    switch (outcome) {
    case ReceiverOutcome::Complete:
        return TransferStatus::Complete;
    case ReceiverOutcome::Aborted:
        return TransferStatus::Aborted;
    case ReceiverOutcome::CancelledBySender:
        return TransferStatus::CancelledBySender;
    case ReceiverOutcome::NoSender:
        return TransferStatus::NoSender;
    case ReceiverOutcome::NoAnswer:
        return TransferStatus::NoAnswer;
    case ReceiverOutcome::Refused:
        return TransferStatus::FileRefused;
    case ReceiverOutcome::OutOfStep:
    case ReceiverOutcome::Damaged:
    case ReceiverOutcome::Running:
        break;
    }
    return TransferStatus::LineError;
}

// An empty list that lives on, so files() can return a reference before any receiver exists.
const std::vector<ReceivedFile> kNoFiles;

std::string no_folder_text(const std::filesystem::path& folder) {
    return "No folder " + folder.string() + " to receive into";
}

} // namespace

// "as" appears only when the stored name differs, e.g. "../x" stored as "x".
std::string file_result_text(const ReceivedFile& file) {
    if (file.state == ReceivedFile::State::Complete) {
        const std::string as = file.stored == file.name ? "" : " as " + file.stored;
        return file.name + " arrived" + as + ": " + std::to_string(file.received) + " bytes";
    }
    return file.name + " did not arrive: " + file.message;
}

FolderReceiver::FolderReceiver(std::filesystem::path folder, ReceiverTimeouts timeouts)
    : folder_(std::move(folder)), timeouts_(timeouts) {}

FolderReceiver::~FolderReceiver() = default;

// Resetting reported_ and the lost state lets one engine run another batch. With an error code, a
// folder that cannot be examined fails the same way as a missing one.
bool FolderReceiver::prepare(TransferEvent& failure) {
    receiver_.reset();
    sink_.reset();
    reported_ = 0;
    lost_.clear();
    lostFiles_.clear();
    std::error_code ec;
    if (folder_.empty() || !std::filesystem::is_directory(folder_, ec)) {
        failure.status = TransferStatus::FileError;
        failure.text = no_folder_text(folder_);
        return false;
    }
    return true;
}

void FolderReceiver::start(Millis now) {
    // The receiver is built on *sink_, so the sink must exist first; each start replaces both
    // together.
    sink_ = std::make_unique<FolderSink>(folder_);
    receiver_ = std::make_unique<YmodemReceiver>(*sink_, timeouts_);
    receiver_->start(now);
}

void FolderReceiver::receive(std::span<const std::uint8_t> bytes, Millis now) {
    // Once the batch has ended or the port is lost, further bytes, ticks and aborts are ignored.
    if (!running()) return;
    receiver_->receive(bytes, now);
    report_ended_files();
}

void FolderReceiver::tick(Millis now) {
    if (!running()) return;
    receiver_->tick(now);
    report_ended_files();
}

void FolderReceiver::abort(Millis now) {
    if (!running()) return;
    receiver_->abort(now);
    report_ended_files();
}

void FolderReceiver::port_lost(const std::string& why) {
    if (!running()) return;
    // The time is zero because this abort only serves to end the file under way before the list is
    // copied.
    receiver_->abort(Millis{0}); // abandons the file under way
    lostFiles_ = receiver_->files();
    // Only a file that broke off takes the port's reason as its message; files that had already
    // ended keep their own.
    if (!lostFiles_.empty() && lostFiles_.back().state == ReceivedFile::State::Broken) lostFiles_.back().message = why;
    // Setting lost_ before report_ended_files makes files() return the copy, so the hook sees the
    // broken file with the port's reason.
    lost_ = why;
    report_ended_files();
}

ymodem::Bytes FolderReceiver::take_output() { return receiver_ ? receiver_->take_output() : ymodem::Bytes{}; }

bool FolderReceiver::running() const { return receiver_ && lost_.empty() && receiver_->running(); }

bool FolderReceiver::aborting() const { return receiver_ && receiver_->aborting(); }

Millis FolderReceiver::deadline() const { return receiver_ ? receiver_->deadline() : Millis::max(); }

const std::vector<ReceivedFile>& FolderReceiver::files() const {
    if (!lost_.empty()) return lostFiles_;
    return receiver_ ? receiver_->files() : kNoFiles;
}

bool FolderReceiver::all_arrived() const {
    // A batch whose ending is FilesMissing fails here too, since ending() then reports that status
    // rather than Complete.
    if (!receiver_ || running() || ending().status != TransferStatus::Complete) return false;
    for (const ReceivedFile& f : files())
        if (f.state != ReceivedFile::State::Complete) return false;
    return true;
}

void FolderReceiver::report_ended_files() {
    const auto& files = this->files();
    // reported_ persists between calls, so each file reaches the hook once; the loop waits at a
    // file still Receiving rather than skip past it.
    for (; reported_ < files.size(); ++reported_) {
        if (files[reported_].state == ReceivedFile::State::Receiving) break;
        if (hook_) hook_(files[reported_]);
    }
}

TransferEvent FolderReceiver::progress(const std::string& device, int baud) const {
    const auto& files = this->files();
    TransferEvent event;
    // With no file yet the text names the port and baud; between files it names only the port.
    if (files.empty() || files.back().state != ReceivedFile::State::Receiving) {
        event.status = TransferStatus::Waiting;
        event.text = files.empty() ? "Waiting for the sender on " + device + " (" + std::to_string(baud) + " baud)"
                                   : "Waiting for the next file on " + device;
        return event;
    }
    const ReceivedFile& f = files.back();
    event.status = TransferStatus::Receiving;
    // When the file's size is unknown there is no position, only a byte count.
    if (f.size) {
        event.position = transfer_position(f.received, *f.size);
        event.text = "Receiving " + f.name + ": " + std::to_string(f.received) + " of " + std::to_string(*f.size) +
                     " bytes";
    } else {
        event.text = "Receiving " + f.name + ": " + std::to_string(f.received) + " bytes";
    }
    return event;
}

TransferEvent FolderReceiver::ending() const {
    TransferEvent event;
    if (!lost_.empty()) {
        event.status = TransferStatus::LinkError;
        event.text = lost_;
        return event;
    }
    if (!receiver_) {
        event.status = TransferStatus::FileError;
        event.text = no_folder_text(folder_);
        return event;
    }
    event.status = status_of(receiver_->outcome());
    event.text = receiver_->message();
    // A Complete batch is recounted: 3 files of which 2 arrived whole give "2 files received into
    // DIR; 1 file did not arrive", with status FilesMissing.
    if (event.status == TransferStatus::Complete) {
        const auto& files = receiver_->files();
        std::size_t whole = 0;
        for (const ReceivedFile& f : files) whole += f.state == ReceivedFile::State::Complete ? 1 : 0;
        event.text = counted(static_cast<long long>(whole), "file", "files") + " received into " + folder_.string();
        if (whole != files.size()) {
            event.status = TransferStatus::FilesMissing;
            event.text += "; " + counted(static_cast<long long>(files.size() - whole), "file", "files") + " did not arrive";
        }
    }
    return event;
}

} // namespace formwick
