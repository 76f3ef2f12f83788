// Transmitter: the loader (comm/loader.h) over a QSerialPort, driven from the
// window thread. Transmit gives it the port number and the path, in that
// order, and starts it; its progress events arrive as `progress` signals;
// abort() stops a running transfer.
#pragma once

#include "comm/loader.h"
#include "shell/serial_transfer_driver.h"

#include <QObject>

namespace formwick {

class Transmitter final : public QObject, private LoaderObserver {
    Q_OBJECT
public:
    explicit Transmitter(QObject* parent = nullptr, LoaderSettings settings = {});
    ~Transmitter() override;

    // Sends `path` over the port with number `port` (serial_ports.h); the
    // events say how it goes. False when it could not start (its last event
    // says why).
    bool transmit(int port, const QString& path);
    void abort();
    bool running() const { return loader_.running(); }
    // The device the last transmit used.
    const std::string& device() const { return device_; }
    // Where port devices are looked for ("/dev"); tests point it elsewhere.
    void set_device_folder(const QString& folder) { deviceFolder_ = folder; }

signals:
    // One loader event: position 0..100, status (loader_event.h), text.
    void progress(int position, int status, const QString& text);

private:
    void loader_event(const LoaderEvent& event) override;

    SerialTransferDriver driver_;
    Loader loader_;
    QString deviceFolder_ = QStringLiteral("/dev");
    std::string device_;
};

} // namespace formwick
