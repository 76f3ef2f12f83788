// Drives a transfer of comm/ (the loader, the data receiver) over a
// QSerialPort from the window thread: the port's data and errors go to the
// transfer, and a single-shot timer calls its tick() at its deadline.
#pragma once

#include "comm/serial_link.h"
#include "comm/serial_transfer.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

namespace formwick {

// The serial link of a transfer over a QSerialPort. Opening the port does
// not flush it, so a request the other side sent just before is kept.
class QtSerialLink final : public SerialLink {
public:
    explicit QtSerialLink(QSerialPort& port) : port_(port) {}
    bool open(const std::string& device, int baud, std::string& error) override;
    bool write(std::span<const std::uint8_t> bytes, std::string& error) override;
    void close() override;

private:
    QSerialPort& port_;
};

class SerialTransferDriver final : public QObject {
    Q_OBJECT
public:
    explicit SerialTransferDriver(QObject* parent = nullptr);

    // The link to give the transfer, and the transfer to drive.
    SerialLink& link() { return link_; }
    void drive(SerialTransfer& transfer) { transfer_ = &transfer; }
    // Sets the timer to the transfer's deadline; call after every call that
    // the driver did not make itself (start, abort).
    void rearm();

private:
    void on_ready_read();
    void on_error(QSerialPort::SerialPortError error);

    QSerialPort port_;
    QtSerialLink link_{port_};
    QTimer tick_;
    SerialTransfer* transfer_ = nullptr;
};

} // namespace formwick
