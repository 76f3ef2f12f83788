/*
 * Wraps the loader in a QObject that runs on the window thread. The driver supplies the loader's
 * link and drives it, and the loader's events come back here to be re-emitted as `progress`
 * signals. transmit and abort both rearm the driver after they change the loader.
 */
#include "shell/transmitter.h"

#include "comm/posix_transfer.h"
#include "shell/serial_ports.h"

namespace formwick {

// driver_ is declared before loader_, so its link exists when the loader is built on it.
Transmitter::Transmitter(QObject* parent, LoaderSettings settings)
    : QObject(parent), loader_(driver_.link(), *this, settings) {
    driver_.drive(loader_);
}

Transmitter::~Transmitter() {
    // Tells the receiver at once; the rest of the abort's wait is not kept.
    if (loader_.running()) loader_.abort(steady_now());
    driver_.link().close();
}

bool Transmitter::transmit(int port, const QString& path) {
    // A transmit while one is running is refused at once and returns false.
    if (loader_.running()) return false;
    device_ = device_for_port(port, deviceFolder_).toStdString();
    loader_.set_port(device_);
    loader_.set_path(path.toStdString());
    const bool started = loader_.start(steady_now());
    driver_.rearm();
    return started;
}

void Transmitter::abort() {
    if (!loader_.running()) return;
    loader_.abort(steady_now());
    driver_.rearm();
}

void Transmitter::loader_event(const LoaderEvent& event) {
    emit progress(event.position, static_cast<int>(event.status), QString::fromStdString(event.text));
}

} // namespace formwick
