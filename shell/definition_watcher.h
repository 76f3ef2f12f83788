// DefinitionWatcher: follows one file on disk and says when its content
// changes. Editors that save by writing a new file and renaming it over the
// old one are followed too: the folder is watched as well, and the file is
// watched again under its name whenever it reappears. Bursts of events (an
// editor writing in pieces) are taken together after a short quiet time;
// a change that leaves the content as it was known (the program's own save)
// is not reported.
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace formwick {

class DefinitionWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kQuietMs = 150;

    explicit DefinitionWatcher(QObject* parent = nullptr);

    // Follows `path` (nothing for an empty path); its content now is known.
    void watch(const QString& path);
    // The file's content now is what the program wrote or read: no change.
    void take_current_as_known();
    const QString& path() const { return path_; }

signals:
    // The file holds something new.
    void changed();

private:
    void on_event();
    void check();
    QByteArray read_current(bool& ok) const;

    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QString path_;
    QByteArray known_;
};

} // namespace formwick
