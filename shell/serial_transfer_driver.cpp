/*
 * Carries file transfers over a serial port, with the protocol itself inside `transfer_`.
 * `QtSerialLink` opens a device at 8N1 with no flow control, writes whole buffers, and drains for
 * up to two seconds before closing. `SerialTransferDriver` builds a sending or receiving engine,
 * starts `transfer_` on it and then feeds it three things: bytes from `port_`'s readyRead, port
 * errors, and timer ticks. After each of these it calls `rearm()`, which aims a single-shot timer
 * at `transfer_`'s next deadline. Files that end while receiving gather in `files_` for
 * `results()` and `arrived()`.
 */
#include "shell/serial_transfer_driver.h"

#include "comm/file_sender.h"
#include "comm/posix_transfer.h"
#include "shell/serial_ports.h"

#include <QElapsedTimer>

#include <algorithm>

namespace formwick {

namespace {
// `close()` waits at most this long for buffered bytes to go out.
constexpr int kCloseDrainMs = 2000;
} // namespace

bool QtSerialLink::open(const std::string& device, int baud, std::string& error) {
    const QString name = QString::fromStdString(device);
    // Opening the port that is already open is a no-op, so a port opened ahead with `open_port`
    // survives the transfer's own open.
    if (port_.isOpen() && port_.portName() == name) return true;
    port_.close();
    port_.setPortName(name);
    if (!port_.open(QIODevice::ReadWrite)) {
        error = port_.errorString().toStdString();
        return false;
    }
    // Every setting must succeed. On any refusal the port is closed again rather than left half
    // set up.
    if (!port_.setBaudRate(baud) || !port_.setDataBits(QSerialPort::Data8) || !port_.setParity(QSerialPort::NoParity) ||
        !port_.setStopBits(QSerialPort::OneStop) || !port_.setFlowControl(QSerialPort::NoFlowControl)) {
        error = "the port refuses 8N1 at " + std::to_string(baud) + " baud: " + port_.errorString().toStdString();
        port_.close();
        return false;
    }
    return true;
}

bool QtSerialLink::write(std::span<const std::uint8_t> bytes, std::string& error) {
    // A short write counts as a failure.
    const qint64 n = port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (n != static_cast<qint64>(bytes.size())) {
        error = port_.errorString().toStdString();
        return false;
    }
    return true;
}

void QtSerialLink::close() {
    if (!port_.isOpen()) return;
    QElapsedTimer waited;
    waited.start();
    // Each wait gets only the time left. The loop stops when nothing is left to write, two seconds
    // have passed, or the wait reports failure.
    while (port_.bytesToWrite() > 0 && waited.elapsed() < kCloseDrainMs)
        if (!port_.waitForBytesWritten(static_cast<int>(kCloseDrainMs - waited.elapsed()))) break;
    port_.close();
}

SerialTransferDriver::SerialTransferDriver(QObject* parent, int baud)
    : QObject(parent), baud_(baud), transfer_(link_, *this, baud) {
    tick_.setSingleShot(true);
    // The timer is single-shot: each timeout ticks the transfer with the current time and then
    // arms the next deadline.
    connect(&tick_, &QTimer::timeout, this, [this] {
        if (transfer_.running()) transfer_.tick(steady_now());
        rearm();
    });
    connect(&port_, &QSerialPort::readyRead, this, &SerialTransferDriver::on_ready_read);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialTransferDriver::on_error);
}

SerialTransferDriver::~SerialTransferDriver() {
    // Tells the other side at once; the rest of the abort's wait is not kept.
    if (transfer_.running()) transfer_.abort(steady_now());
    link_.close();
}

bool SerialTransferDriver::open_port(int port, QString& error) {
    // While a transfer runs this returns false without setting `error`.
    if (transfer_.running()) return false;
    device_ = device_for_port(port, deviceFolder_).toStdString();
    if (device_.empty()) {
        error = QStringLiteral("COM%1 is no serial port of this computer.").arg(port);
        return false;
    }
    std::string why;
    if (link_.open(device_, baud_, why)) return true;
    error = QStringLiteral("Cannot open the serial port %1: %2")
                .arg(QString::fromStdString(device_), QString::fromStdString(why));
    return false;
}

bool SerialTransferDriver::transmit(int port, const QString& path, YmodemTimeouts timeouts) {
    if (transfer_.running()) return false;
    // A sending run has no receiver, so nothing is gathered into `files_`.
    receiver_ = nullptr;
    return run(port, std::make_unique<FileSender>(path.toStdString(), timeouts));
}

bool SerialTransferDriver::receive(int port, const QString& folder, ReceiverTimeouts timeouts) {
    if (transfer_.running()) return false;
    auto receiver = std::make_unique<FolderReceiver>(folder.toStdString(), timeouts);
    // Each ended file is appended in the order it ended. `receiver_` points into the engine that
    // `engine_` owns.
    receiver->on_file_ended([this](const ReceivedFile& file) { files_.push_back(file); });
    receiver_ = receiver.get();
    return run(port, std::move(receiver));
}

bool SerialTransferDriver::run(int port, std::unique_ptr<TransferEngine> engine) {
    // `files_` is cleared each run, so the results cover only the latest run.
    files_.clear();
    // `engine_` keeps the engine alive for as long as `transfer_` works with it.
    engine_ = std::move(engine);
    device_ = device_for_port(port, deviceFolder_).toStdString();
    transfer_.set_port(device_);
    const bool started = transfer_.start(*engine_, steady_now());
    // A port opened ahead (open_port) is not kept when the transfer could not start.
    if (!started) link_.close();
    rearm();
    return started;
}

void SerialTransferDriver::abort() {
    if (!transfer_.running()) return;
    transfer_.abort(steady_now());
    rearm();
}

void SerialTransferDriver::transfer_event(const TransferEvent& event) {
    emit progress(event.position, static_cast<int>(event.status), QString::fromStdString(event.text));
}

QStringList SerialTransferDriver::results() const {
    QStringList lines;
    for (const ReceivedFile& file : files_) lines << QString::fromStdString(file_result_text(file));
    return lines;
}

// Only complete files count: three files with one broken give 2.
int SerialTransferDriver::arrived() const {
    return static_cast<int>(std::count_if(files_.begin(), files_.end(), [](const ReceivedFile& file) {
        return file.state == ReceivedFile::State::Complete;
    }));
}

void SerialTransferDriver::on_ready_read() {
    // Bytes are read even when no transfer runs, so stray input is dropped rather than left to
    // pile up.
    const QByteArray bytes = port_.readAll();
    if (!transfer_.running()) return;
    transfer_.receive(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()), steady_now());
    rearm();
}

void SerialTransferDriver::on_error(QSerialPort::SerialPortError error) {
    // Failures to open are the transfer's to report (its open() returns them).
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !port_.isOpen()) return;
    if (!transfer_.running()) return;
    transfer_.port_lost(port_.errorString().toStdString());
    rearm();
}

void SerialTransferDriver::rearm() {
    if (!transfer_.running()) {
        tick_.stop();
        return;
    }
    // The wait is clamped to 0..60000 ms. An overdue deadline fires at once, and one more than a
    // minute off fires after 60 s, ticks, and rearms again.
    const auto wait = transfer_.deadline() - steady_now();
    tick_.start(static_cast<int>(std::clamp<long long>(wait.count(), 0, 60000)));
}

} // namespace formwick
