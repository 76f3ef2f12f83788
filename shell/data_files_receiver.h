// DataFilesReceiver: the data receiver (comm/data_receiver.h) over a
// QSerialPort, driven from the window thread, like the Transmitter: receive()
// takes the port number and the folder; progress events arrive as
// `progress` signals, each file's result line as `fileEnded`.
#pragma once

#include "comm/data_receiver.h"
#include "shell/serial_transfer_driver.h"

#include <QObject>
#include <QStringList>

namespace formwick {

class DataFilesReceiver final : public QObject, private DataReceiverObserver {
    Q_OBJECT
public:
    explicit DataFilesReceiver(QObject* parent = nullptr, DataReceiverSettings settings = {});
    ~DataFilesReceiver() override;

    // Receives a batch over the port with number `port` (serial_ports.h)
    // into `folder`. False when it could not start (its last event says why).
    bool receive(int port, const QString& folder);
    void abort();
    bool running() const { return receiver_.running(); }
    // The device the last receive used.
    const std::string& device() const { return device_; }
    // Where port devices are looked for ("/dev"); tests point it elsewhere.
    void set_device_folder(const QString& folder) { deviceFolder_ = folder; }
    // The result lines of the files of the last batch, in order.
    const QStringList& results() const { return results_; }
    // How many files of the last batch arrived whole.
    int arrived() const { return arrived_; }
    bool all_arrived() const { return receiver_.all_arrived(); }

signals:
    // One event: position 0..100, status (loader_event.h), text.
    void progress(int position, int status, const QString& text);
    void fileEnded(const QString& result, bool arrived);

private:
    void loader_event(const LoaderEvent& event) override;
    void file_ended(const ReceivedFile& file) override;

    SerialTransferDriver driver_;
    DataReceiver receiver_;
    QString deviceFolder_ = QStringLiteral("/dev");
    std::string device_;
    QStringList results_;
    int arrived_ = 0;
};

} // namespace formwick
