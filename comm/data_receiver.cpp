/*
 * Runs one YModem receive batch over a serial link into a folder and turns its course into
 * observer events. start opens the port and creates the sink and receiver. receive, tick and abort
 * each feed the receiver and then call after_step. after_step sends the receiver's output, reports
 * finished files in order, and either ends the batch or reports progress. receiver_ and sink_
 * exist only while a batch runs; afterwards files_ holds the file list and last_ the final event.
 */
#include "comm/data_receiver.h"

#include <utility>

namespace formwick {

namespace {

LoaderStatus status_of(ReceiverOutcome outcome) {
    switch (outcome) {
    case ReceiverOutcome::Complete:
        return LoaderStatus::Complete;
    case ReceiverOutcome::Aborted:
        return LoaderStatus::Aborted;
    case ReceiverOutcome::CancelledBySender:
        return LoaderStatus::CancelledBySender;
    case ReceiverOutcome::NoSender:
        return LoaderStatus::NoSender;
    case ReceiverOutcome::NoAnswer:
        return LoaderStatus::NoAnswer;
    case ReceiverOutcome::Refused:
        return LoaderStatus::FileRefused;
    // Protocol failures and a receiver still running all come out as a line error.
    case ReceiverOutcome::OutOfStep:
    case ReceiverOutcome::Damaged:
    case ReceiverOutcome::Running:
        break;
    }
    return LoaderStatus::LineError;
}

std::string count_of(std::size_t n, const char* one, const char* many) {
    // count_of(1, "file", "files") gives "1 file" and count_of(3, ...) gives "3 files".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::string file_result_text(const ReceivedFile& file) {
    if (file.state == ReceivedFile::State::Complete) {
        // The stored name is added only when it differs from the name sent.
        const std::string as = file.stored == file.name ? "" : " as " + file.stored;
        return file.name + " arrived" + as + ": " + std::to_string(file.received) + " bytes";
    }
    return file.name + " did not arrive: " + file.message;
}

DataReceiver::DataReceiver(SerialLink& link, DataReceiverObserver& observer, DataReceiverSettings settings)
    : link_(link), observer_(observer), settings_(settings) {}

DataReceiver::~DataReceiver() {
    // Going away mid-batch still stops the sender; nobody is told.
    if (!receiver_) return;
    // The abort's output is written before the port closes, so the sender receives it; a write
    // failure is ignored.
    receiver_->abort(Millis{0});
    std::string ignored;
    link_.write(receiver_->take_output(), ignored);
    link_.close();
}

bool DataReceiver::start(Millis now) {
    if (running()) return false;
    last_ = {};
    files_.clear();
    reported_ = 0;
    std::error_code ec;
    // The checks run in the order folder, port name, port open. Each failure is reported through
    // end while no sink exists yet, so end closes nothing.
    if (folder_.empty() || !std::filesystem::is_directory(folder_, ec)) {
        end(LoaderStatus::FileError, "No folder " + folder_.string() + " to receive into");
        return false;
    }
    if (device_.empty()) {
        end(LoaderStatus::PortError, "No serial port chosen");
        return false;
    }
    std::string error;
    if (!link_.open(device_, settings_.baud, error)) {
        end(LoaderStatus::PortError, "Cannot open the serial port " + device_ + ": " + error);
        return false;
    }
    // The sink is made before the receiver, which is built on a reference to it.
    sink_ = std::make_unique<FolderSink>(folder_);
    receiver_ = std::make_unique<YmodemReceiver>(*sink_, settings_.timeouts);
    receiver_->start(now);
    // after_step sends whatever start produced, so the sender hears the receiver at once.
    after_step();
    return true;
}

void DataReceiver::abort(Millis now) {
    if (!receiver_) return;
    receiver_->abort(now);
    after_step();
}

void DataReceiver::receive(std::span<const std::uint8_t> bytes, Millis now) {
    if (!receiver_) return;
    receiver_->receive(bytes, now);
    after_step();
}

void DataReceiver::tick(Millis now) {
    if (!receiver_) return;
    receiver_->tick(now);
    after_step();
}

void DataReceiver::link_failed(const std::string& reason) {
    if (!receiver_) return;
    const std::string text = "The serial port " + device_ + " failed: " + reason;
    receiver_->abort(Millis{0}); // abandons the file under way
    files_ = receiver_->files();
    // Only a file left broken by the abort gets the port failure as its reason.
    if (!files_.empty() && files_.back().state == ReceivedFile::State::Broken) files_.back().message = text;
    // Resetting here keeps end from replacing files_ with the receiver's list again.
    receiver_.reset(); // from here on files() are the ones kept above
    report_ended_files();
    end(LoaderStatus::LinkError, text);
}

// With no batch running there is no deadline, so a caller's wait is unbounded.
Millis DataReceiver::deadline() const { return receiver_ ? receiver_->deadline() : Millis::max(); }

const std::vector<ReceivedFile>& DataReceiver::files() const { return receiver_ ? receiver_->files() : files_; }

bool DataReceiver::all_arrived() const {
    if (last_.status != LoaderStatus::Complete) return false;
    for (const ReceivedFile& f : files())
        if (f.state != ReceivedFile::State::Complete) return false;
    return true;
}

void DataReceiver::after_step() {
    if (!receiver_) return;
    // Finished files are reported before the output is written, so they are reported even when the
    // write then fails.
    const ymodem::Bytes out = receiver_->take_output();
    report_ended_files();
    std::string error;
    if (!out.empty() && !link_.write(out, error)) {
        link_failed(error);
        return;
    }
    if (!receiver_->running()) {
        LoaderStatus status = status_of(receiver_->outcome());
        std::string text = receiver_->message();
        if (status == LoaderStatus::Complete) {
            const auto& files = receiver_->files();
            std::size_t whole = 0;
            for (const ReceivedFile& f : files) whole += f.state == ReceivedFile::State::Complete ? 1 : 0;
            text = count_of(whole, "file", "files") + " received into " + folder_.string();
            // Three files with two complete gives FilesMissing and "2 files received into F; 1
            // file did not arrive".
            if (whole != files.size()) {
                status = LoaderStatus::FilesMissing;
                text += "; " + count_of(files.size() - whole, "file", "files") + " did not arrive";
            }
        }
        end(status, std::move(text));
        return;
    }
    if (receiver_->aborting()) return; // the final event comes when it ends
    LoaderEvent event = progress_event();
    // A progress event goes out only when it differs from the last one, so ticks that change
    // nothing stay quiet.
    if (!(event == last_)) report(std::move(event));
}

void DataReceiver::report_ended_files() {
    const auto& files = this->files();
    for (; reported_ < files.size(); ++reported_) {
        // reported_ stops at the first file still receiving, so each file is reported once and in
        // arrival order.
        if (files[reported_].state == ReceivedFile::State::Receiving) break;
        observer_.file_ended(files[reported_]);
    }
}

LoaderEvent DataReceiver::progress_event() const {
    const auto& files = this->files();
    LoaderEvent event;
    if (files.empty() || files.back().state != ReceivedFile::State::Receiving) {
        event.status = LoaderStatus::Waiting;
        event.text = files.empty() ? "Waiting for the sender on " + device_ + " (" +
                                          std::to_string(settings_.baud) + " baud)"
                                    : "Waiting for the next file on " + device_;
        return event;
    }
    const ReceivedFile& f = files.back();
    event.status = LoaderStatus::Receiving;
    if (f.size) {
        // This is the percent of the declared size: 512 of 2048 bytes gives 25. A declared size of
        // 0 shows 0 instead of dividing by zero.
        event.position = *f.size == 0 ? 0 : static_cast<int>(f.received * 100 / *f.size);
        event.text = "Receiving " + f.name + ": " + std::to_string(f.received) + " of " + std::to_string(*f.size) +
                     " bytes";
    } else {
        event.text = "Receiving " + f.name + ": " + std::to_string(f.received) + " bytes";
    }
    return event;
}

void DataReceiver::end(LoaderStatus status, std::string text) {
    if (receiver_) {
        files_ = receiver_->files();
        receiver_.reset();
    }
    if (sink_) { // a batch ran: its port is open
        sink_.reset();
        link_.close();
    }
    LoaderEvent event;
    // A completed batch shows 100; any other end keeps the last percent reached.
    event.position = status == LoaderStatus::Complete ? 100 : last_.position;
    event.status = status;
    event.text = std::move(text);
    report(std::move(event));
}

void DataReceiver::report(LoaderEvent event) {
    last_ = std::move(event);
    const LoaderEvent shown = last_;
    observer_.loader_event(shown);
}

} // namespace formwick
