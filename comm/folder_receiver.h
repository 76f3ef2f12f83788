// The receiving engine of a port transfer: a YMODEM batch from a terminal
// (ymodem_receiver.h) into a folder, through a FolderSink (folder_sink.h):
// safe names, nothing overwritten, nothing left of a file that broke off.
//
// Its events: Waiting, then Receiving with the share of the file under way,
// and one final event. Each file, as it ends (arrived whole or not), also
// goes to the hook given with on_file_ended(), before the events that
// follow it: the place to file what arrived somewhere else too.
#pragma once

#include "comm/folder_sink.h"
#include "comm/transfer_engine.h"
#include "comm/ymodem_receiver.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace formwick {

// The line that reports one file: "A.TXT arrived: 12 bytes", "../x arrived
// as x: 1 bytes", "B.TXT did not arrive: REASON".
std::string file_result_text(const ReceivedFile& file);

class FolderReceiver final : public TransferEngine {
  public:
    using FileHook = std::function<void(const ReceivedFile&)>;

    explicit FolderReceiver(std::filesystem::path folder, ReceiverTimeouts timeouts = {});
    ~FolderReceiver() override;

    void on_file_ended(FileHook hook) { hook_ = std::move(hook); }

    bool prepare(TransferEvent& failure) override;
    void start(Millis now) override;
    void receive(std::span<const std::uint8_t> bytes, Millis now) override;
    void tick(Millis now) override;
    void abort(Millis now) override;
    void port_lost(const std::string& why) override;

    ymodem::Bytes take_output() override;
    bool running() const override;
    bool aborting() const override;
    Millis deadline() const override;

    TransferEvent progress(const std::string& device, int baud) const override;
    TransferEvent ending() const override;

    const std::filesystem::path& folder() const { return folder_; }
    // Every file of the batch, as far as it came.
    const std::vector<ReceivedFile>& files() const;
    // True when the batch ended as it should and every file arrived whole.
    bool all_arrived() const;

  private:
    void report_ended_files();

    std::filesystem::path folder_;
    ReceiverTimeouts timeouts_;
    FileHook hook_;
    std::unique_ptr<FolderSink> sink_;
    std::unique_ptr<YmodemReceiver> receiver_; // once started
    std::size_t reported_ = 0;                 // files already passed to the hook
    std::string lost_;                         // why the port failed, if it did
    std::vector<ReceivedFile> lostFiles_;      // the files as they were when it did
};

} // namespace formwick
