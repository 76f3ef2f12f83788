#include "shell/serial_transfer_driver.h"

#include "comm/posix_transfer.h"

#include <QElapsedTimer>

#include <algorithm>

namespace formwick {

namespace {
constexpr int kCloseDrainMs = 2000;
} // namespace

bool QtSerialLink::open(const std::string& device, int baud, std::string& error) {
    port_.setPortName(QString::fromStdString(device));
    if (!port_.open(QIODevice::ReadWrite)) {
        error = port_.errorString().toStdString();
        return false;
    }
    if (!port_.setBaudRate(baud) || !port_.setDataBits(QSerialPort::Data8) || !port_.setParity(QSerialPort::NoParity) ||
        !port_.setStopBits(QSerialPort::OneStop) || !port_.setFlowControl(QSerialPort::NoFlowControl)) {
        error = "the port refuses 8N1 at " + std::to_string(baud) + " baud: " + port_.errorString().toStdString();
        port_.close();
        return false;
    }
    return true;
}

bool QtSerialLink::write(std::span<const std::uint8_t> bytes, std::string& error) {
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
    while (port_.bytesToWrite() > 0 && waited.elapsed() < kCloseDrainMs)
        if (!port_.waitForBytesWritten(static_cast<int>(kCloseDrainMs - waited.elapsed()))) break;
    port_.close();
}

SerialTransferDriver::SerialTransferDriver(QObject* parent) : QObject(parent) {
    tick_.setSingleShot(true);
    connect(&tick_, &QTimer::timeout, this, [this] {
        if (transfer_ && transfer_->running()) transfer_->tick(steady_now());
        rearm();
    });
    connect(&port_, &QSerialPort::readyRead, this, &SerialTransferDriver::on_ready_read);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialTransferDriver::on_error);
}

void SerialTransferDriver::on_ready_read() {
    const QByteArray bytes = port_.readAll();
    if (!transfer_ || !transfer_->running()) return;
    transfer_->receive(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()), steady_now());
    rearm();
}

void SerialTransferDriver::on_error(QSerialPort::SerialPortError error) {
    // Failures to open are the transfer's to report (its open() returns them).
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !port_.isOpen()) return;
    if (!transfer_ || !transfer_->running()) return;
    transfer_->link_failed(port_.errorString().toStdString());
    rearm();
}

void SerialTransferDriver::rearm() {
    if (!transfer_ || !transfer_->running()) {
        tick_.stop();
        return;
    }
    const auto wait = transfer_->deadline() - steady_now();
    tick_.start(static_cast<int>(std::clamp<long long>(wait.count(), 0, 60000)));
}

} // namespace formwick
