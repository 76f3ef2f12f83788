/*
 * Keeps one copy of the program per user and display through a named local socket. A starting copy
 * first tries to connect. If that works, it sends a one-line request and reports that another copy
 * runs. If it fails, it removes any leftover socket and listens itself. The listening copy reads
 * the request lines from each connection and turns them into raise or open signals.
 */
#include "shell/instance_checker.h"

#include <QLocalSocket>
#include <QRegularExpression>

#include <cstdio>
#include <unistd.h>

namespace formwick {

namespace {
constexpr const char* kGuardBase = "5E7A3C19-8B42-4d0e-9F6A-2C81D4B7E053";
constexpr const char kRaise[] = "raise";
constexpr const char kOpen[] = "open ";
constexpr int kConnectMs = 1000;
} // namespace

CInstanceChecker::CInstanceChecker(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {
    // Only the same user may connect to the socket.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &CInstanceChecker::on_connection);
}

QString CInstanceChecker::default_name() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = QStringLiteral("none");
    // The name becomes a file name in the temporary folder.
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    // The leading eight characters of kGuardBase and the user id go into the name, so different
    // users never share a socket.
    return QStringLiteral("Formwick-%1-%2-%3").arg(QString::fromLatin1(kGuardBase).left(8)).arg(getuid()).arg(display);
}

bool CInstanceChecker::another_instance_running(const QString& file) {
    // Once this object listens it is the first copy, so later calls return false without
    // connecting to itself.
    if (server_.isListening()) return false;
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (socket.waitForConnected(kConnectMs)) {
        // The request is "raise" without a file, else "open " followed by the path, ending in a
        // newline.
        const QByteArray request = file.isEmpty() ? QByteArray(kRaise) : QByteArray(kOpen) + file.toUtf8();
        socket.write(request + '\n');
        socket.waitForBytesWritten(kConnectMs);
        socket.disconnectFromServer();
        // The socket is waited on only if disconnectFromServer did not finish at once.
        if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectMs);
        return true;
    }
    // Nobody answers: whatever socket file is left there is stale.
    QLocalServer::removeServer(name_);
    // If listening fails, a line goes to stderr and the start goes on without the guard, still
    // reporting no other copy.
    if (!server_.listen(name_))
        std::fprintf(stderr, "Formwick: cannot guard against a second copy (%s)\n",
                     qPrintable(server_.errorString()));
    return false;
}

void CInstanceChecker::on_connection() {
    // All pending connections are taken, and each socket deletes itself when it disconnects.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A request is one line; it may arrive in pieces.
        const auto read = [this, socket] {
            while (socket->canReadLine()) on_request(socket->readLine().trimmed());
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // Bytes that came before readyRead was connected are read at once, or they would wait for
        // more data.
        if (socket->bytesAvailable() > 0) read();
    }
}

void CInstanceChecker::on_request(const QByteArray& line) {
    // sizeof kOpen - 1 is the length of "open " without its terminating null, so "open /a/b.json"
    // gives "/a/b.json". Lines matching neither form are ignored.
    if (line.startsWith(kOpen))
        emit openRequested(QString::fromUtf8(line.mid(static_cast<qsizetype>(sizeof kOpen - 1))));
    else if (line == kRaise)
        emit raiseRequested();
}

} // namespace formwick
