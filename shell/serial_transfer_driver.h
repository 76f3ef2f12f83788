// SerialTransferDriver: the one port transfer of comm/ (port_transfer.h)
// over a QSerialPort, driven from the window thread, for Transmit (a file
// sent) and Receive Data Files (a batch received into a folder) alike: the
// port's data and errors go to the transfer, a single-shot timer calls its
// tick() at its deadline, and its events arrive as `progress` signals. One
// transfer at a time.
#pragma once

#include "comm/folder_receiver.h"
#include "comm/port_transfer.h"
#include "comm/serial_link.h"
#include "comm/ymodem_sender.h"

#include <QObject>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace formwick {

// The serial link of a transfer over a QSerialPort. Opening the port does
// not flush it, so a request the other side sent just before is kept; and
// opening the device the port already has open keeps it as it is (the
// window opens the port to check it before the transfer starts).
class QtSerialLink final : public SerialLink {
public:
    explicit QtSerialLink(QSerialPort& port) : port_(port) {}
    bool open(const std::string& device, int baud, std::string& error) override;
    bool write(std::span<const std::uint8_t> bytes, std::string& error) override;
    void close() override;

private:
    QSerialPort& port_;
};

class SerialTransferDriver final : public QObject, private TransferObserver {
    Q_OBJECT
public:
    explicit SerialTransferDriver(QObject* parent = nullptr, int baud = kDefaultBaud);
    ~SerialTransferDriver() override;

    // Opens the port with number `port` (serial_ports.h) ahead of a
    // transfer, so that a port that is missing or busy is known before any
    // waiting; the next transfer over it takes it as it is. False with the
    // reason.
    bool open_port(int port, QString& error);
    // Sends `path` over the port with number `port`. False when it could not
    // start (its last event says why).
    bool transmit(int port, const QString& path, YmodemTimeouts timeouts = {});
    // Receives a batch over the port with number `port` into `folder`.
    bool receive(int port, const QString& folder, ReceiverTimeouts timeouts = {});
    void abort();
    bool running() const { return transfer_.running(); }
    // The device the last transfer (or open_port) used.
    const std::string& device() const { return device_; }
    // Where port devices are looked for ("/dev"); tests point it elsewhere.
    void set_device_folder(const QString& folder) { deviceFolder_ = folder; }

    // Of the last batch received: each file's result line, in order, how
    // many arrived whole, and whether all did and the batch ended well.
    QStringList results() const;
    // The same files as the receiver ended them (name, stored name, size, why not).
    const std::vector<ReceivedFile>& received_files() const { return files_; }
    int arrived() const;
    bool all_arrived() const { return receiver_ && receiver_->all_arrived(); }

signals:
    // One event: position 0..100, status (transfer_event.h), text.
    void progress(int position, int status, const QString& text);

private:
    bool run(int port, std::unique_ptr<TransferEngine> engine);
    void transfer_event(const TransferEvent& event) override;
    void on_ready_read();
    void on_error(QSerialPort::SerialPortError error);
    // Sets the timer to the transfer's deadline; after every call into it.
    void rearm();

    QSerialPort port_;
    QtSerialLink link_{port_};
    QTimer tick_;
    QString deviceFolder_ = QStringLiteral("/dev");
    std::string device_;
    int baud_;
    std::unique_ptr<TransferEngine> engine_; // of the last transfer; outlives transfer_'s use of it
    FolderReceiver* receiver_ = nullptr;     // engine_, when it receives
    std::vector<ReceivedFile> files_; // of the last batch, each as it ended
    PortTransfer transfer_;
};

} // namespace formwick
