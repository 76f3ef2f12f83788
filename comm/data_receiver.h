// The data receiver: receives a YMODEM batch from a terminal over a serial
// port into a folder, the counterpart of the loader (loader.h) with the same
// contract for whoever owns the port and the clock:
//
//   set_port(device), set_folder(dir), start(now), abort(now)
//   receive(bytes, now), tick(now), link_failed(reason)  until !running()
//
// It reports loader events (loader_event.h): Waiting, then Receiving with
// the share of the file under way, and one final event; and, to a
// DataReceiverObserver, every file as it ends. The files go through a
// FolderSink (folder_sink.h): safe names, nothing overwritten, nothing left
// of a file that broke off.
#pragma once

#include "comm/folder_sink.h"
#include "comm/loader_event.h"
#include "comm/serial_link.h"
#include "comm/serial_transfer.h"
#include "comm/ymodem_receiver.h"

#include <filesystem>
#include <memory>
#include <string>

namespace formwick {

class DataReceiverObserver : public LoaderObserver {
  public:
    // A file ended: arrived whole, or not (its state and message say why).
    virtual void file_ended(const ReceivedFile& file) = 0;
};

struct DataReceiverSettings {
    int baud = 115200;
    ReceiverTimeouts timeouts;
};

// The line that reports one file: "A.TXT arrived: 12 bytes", "../x arrived
// as x: 1 bytes", "B.TXT did not arrive: REASON".
std::string file_result_text(const ReceivedFile& file);

class DataReceiver final : public SerialTransfer {
  public:
    DataReceiver(SerialLink& link, DataReceiverObserver& observer, DataReceiverSettings settings = {});
    ~DataReceiver() override;
    DataReceiver(const DataReceiver&) = delete;
    DataReceiver& operator=(const DataReceiver&) = delete;

    void set_port(std::string device) { device_ = std::move(device); }
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }
    void set_settings(const DataReceiverSettings& settings) { settings_ = settings; }
    // Opens the port and asks for the first file; false (after its final
    // event) when the folder or the port cannot be used.
    bool start(Millis now);

    void abort(Millis now) override;
    void receive(std::span<const std::uint8_t> bytes, Millis now) override;
    void tick(Millis now) override;
    void link_failed(const std::string& reason) override;
    bool running() const override { return receiver_ != nullptr; }
    Millis deadline() const override;

    const LoaderEvent& last_event() const { return last_; }
    // Every file of the last batch begun, as far as it came.
    const std::vector<ReceivedFile>& files() const;
    // True when the batch ended as it should and every file arrived whole.
    bool all_arrived() const;

  private:
    void after_step();
    void report_ended_files();
    void end(LoaderStatus status, std::string text);
    LoaderEvent progress_event() const;
    void report(LoaderEvent event);

    SerialLink& link_;
    DataReceiverObserver& observer_;
    DataReceiverSettings settings_;
    std::string device_;
    std::filesystem::path folder_;
    std::unique_ptr<FolderSink> sink_;
    std::unique_ptr<YmodemReceiver> receiver_; // set while a batch runs
    std::vector<ReceivedFile> files_; // of the batch that ended
    std::size_t reported_ = 0; // files already passed to file_ended
    LoaderEvent last_;
};

} // namespace formwick
