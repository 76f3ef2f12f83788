// LiveReload: the current JSON definition followed on disk. Edited in a
// text editor and saved there, it is loaded again (the document's replace
// restarts the terminal on it, on the same model). With changes made here
// the user is asked first. A file that does not read keeps the running
// definition; a notice says why, and the next change is tried again.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace formwick {

class CDialogs;
class DefinitionDocument;

// How often a file that arrives while a dialog is open tries again.
inline constexpr int kBusyRetryMs = 500;

class LiveReload : public QObject {
    Q_OBJECT
public:
    // Follows `document`'s changes on disk; questions go above `owner`.
    LiveReload(QWidget& owner, DefinitionDocument& document, CDialogs& dialogs);

    // Reads the current file again, after the question when it is needed.
    void reload();

signals:
    // What became of it, for the notice on the face.
    void notice(const QString& text);

private:
    QWidget& owner_;
    DefinitionDocument& document_;
    CDialogs& dialogs_;
};

} // namespace formwick
