/*
 * Wraps a DataReceiver and a SerialTransferDriver and passes the receiver's observer callbacks on
 * as Qt signals. receive clears the batch results, finds the device path for the port number and
 * starts the receiver. Each finished file adds a result line and counts toward arrived_ when it is
 * complete. The driver is rearmed after each start and abort.
 */
#include "shell/data_files_receiver.h"

#include "comm/posix_transfer.h"
#include "shell/serial_ports.h"

namespace formwick {

DataFilesReceiver::DataFilesReceiver(QObject* parent, DataReceiverSettings settings)
    : QObject(parent), receiver_(driver_.link(), *this, settings) {
    driver_.drive(receiver_);
}

DataFilesReceiver::~DataFilesReceiver() {
    // Tells the sender at once; the rest of the abort's wait is not kept.
    if (receiver_.running()) receiver_.abort(steady_now());
    driver_.link().close();
}

bool DataFilesReceiver::receive(int port, const QString& folder) {
    if (receiver_.running()) return false;
    // Cleared before the start, so even a failed start leaves no results from the batch before.
    results_.clear();
    arrived_ = 0;
    device_ = device_for_port(port, deviceFolder_).toStdString();
    receiver_.set_port(device_);
    receiver_.set_folder(folder.toStdString());
    const bool started = receiver_.start(steady_now());
    driver_.rearm();
    return started;
}

void DataFilesReceiver::abort() {
    if (!receiver_.running()) return;
    receiver_.abort(steady_now());
    driver_.rearm();
}

void DataFilesReceiver::loader_event(const LoaderEvent& event) {
    emit progress(event.position, static_cast<int>(event.status), QString::fromStdString(event.text));
}

void DataFilesReceiver::file_ended(const ReceivedFile& file) {
    const QString line = QString::fromStdString(file_result_text(file));
    results_ << line;
    const bool whole = file.state == ReceivedFile::State::Complete;
    // Only the Complete state counts, but every file still adds its line.
    arrived_ += whole ? 1 : 0;
    emit fileEnded(line, whole);
}

} // namespace formwick
