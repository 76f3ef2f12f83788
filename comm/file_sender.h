// The sending engine of a port transfer: one file, read from disk when the
// transfer starts, sent as a YMODEM batch (ymodem_sender.h).
#pragma once

#include "comm/transfer_engine.h"
#include "comm/ymodem_sender.h"

#include <filesystem>
#include <memory>

namespace formwick {

// The bytes of the regular file at `path`, read whole by base's reader, as
// a transfer sends them. False with the reason ("no such file", "not a
// regular file", "Permission denied", ...) otherwise.
bool read_file_to_send(const std::filesystem::path& path, std::string& bytes, std::string& why);

class FileSender final : public TransferEngine {
  public:
    explicit FileSender(std::filesystem::path path, YmodemTimeouts timeouts = {});
    ~FileSender() override;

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

  private:
    std::filesystem::path path_;
    YmodemTimeouts timeouts_;
    std::unique_ptr<YmodemSender> sender_; // once prepared
    std::string lost_;                     // why the port failed, if it did
};

} // namespace formwick
