#include "shell/definition_watcher.h"

#include <QFile>
#include <QFileInfo>

namespace formwick {

DefinitionWatcher::DefinitionWatcher(QObject* parent) : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    connect(&quiet_, &QTimer::timeout, this, &DefinitionWatcher::check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DefinitionWatcher::on_event);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DefinitionWatcher::on_event);
}

void DefinitionWatcher::watch(const QString& path) {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    quiet_.stop();
    path_ = path;
    if (path_.isEmpty()) return;
    watcher_.addPath(QFileInfo(path_).absolutePath());
    watcher_.addPath(path_);
    take_current_as_known();
}

void DefinitionWatcher::take_current_as_known() {
    bool ok = false;
    const QByteArray now = read_current(ok);
    if (ok) known_ = now;
}

QByteArray DefinitionWatcher::read_current(bool& ok) const {
    QFile file(path_);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll() : QByteArray();
}

void DefinitionWatcher::on_event() {
    if (path_.isEmpty()) return;
    // A file replaced by a rename is no longer watched under its name.
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_)) watcher_.addPath(path_);
    quiet_.start();
}

void DefinitionWatcher::check() {
    bool ok = false;
    const QByteArray now = read_current(ok);
    // Gone for the moment (between an editor's remove and its rename): the
    // folder's next event brings it back.
    if (!ok || now == known_) return;
    known_ = now;
    emit changed();
}

} // namespace formwick
