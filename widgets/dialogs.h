// The dialog seam: every message box, question and file dialog of the
// windows goes through this interface. The program uses CQtDialogs; tests
// use CScriptedDialogs, which records what would have been shown and gives
// scripted answers, so no test ever blocks on a dialog.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QWidget;

namespace formwick {

enum class DialogAnswer { Yes, No, Cancel };

// What a save dialog gave: the file (empty when cancelled) and which of its
// filters was chosen (0 for the first).
struct SaveChoice {
    QString path;
    int filter = 0;
};

// The extensions of each filter of a "Name (*.X)|*.X||" text: the first
// pattern's part after "*." ("fwk.json"), empty for "*.*" or "*".
QStringList filter_suffixes(const QString& pipes);

class CDialogs {
public:
    virtual ~CDialogs() = default;
    // A failure: title "Error", error icon, OK.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // A notice with its own title, information icon, OK.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question with Yes, No and Cancel and the question icon.
    virtual DialogAnswer question(QWidget* parent, const QString& title, const QString& text) = 0;
    // File dialogs take filters in the "Name (*.X)|*.X||" form; an empty
    // result means the user cancelled. `folder` is where the open dialog
    // starts (empty: where it last was).
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& folder = QString()) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& suggested) = 0;
    // Chooses an existing folder, starting in `folder`; empty when cancelled.
    virtual QString existingFolder(QWidget* parent, const QString& title, const QString& folder) = 0;
    // A save dialog that gives a name without an extension the chosen
    // filter's own (the first filter's for "All Files") before it asks
    // whether to replace an existing file, so that question sees the real
    // name. `suggested` is a folder or a file.
    virtual SaveChoice saveFile(QWidget* parent, const QString& title, const QString& filter,
                                const QString& suggested) = 0;
    // A save dialog for a file that is added to, not replaced (a collection
    // store): an existing file is taken without the question whether to
    // replace it, and a new name gets the first filter's extension.
    virtual QString fileToAddTo(QWidget* parent, const QString& title, const QString& filter,
                                const QString& suggested) = 0;
};

// "Text files (*.txt)|*.txt|All files (*.*)|*.*||" -> Qt's ";;" form, with
// every extension matched in either case ("*.txt *.TXT"); a pattern that
// another of its filter takes in ("*.fwk.json" beside "*.json") is left out.
QString qt_file_filter(const QString& pipes);

class CQtDialogs final : public CDialogs {
public:
    void error(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    DialogAnswer question(QWidget* parent, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& folder = QString()) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& suggested) override;
    QString existingFolder(QWidget* parent, const QString& title, const QString& folder) override;
    SaveChoice saveFile(QWidget* parent, const QString& title, const QString& filter,
                        const QString& suggested) override;
    QString fileToAddTo(QWidget* parent, const QString& title, const QString& filter,
                        const QString& suggested) override;
};

// Records every dialog and answers from queues; an empty queue answers
// Cancel, or an empty file name. Folders are answered from `fileNames` too;
// the folder a folder dialog starts in is recorded as its text.
class CScriptedDialogs final : public CDialogs {
public:
    struct Shown {
        QString kind; // "error", "information", "question", "open", "save", "add-to", "folder"
        QString title;
        QString text;   // a box's text; the folder or file a save dialog starts at
        QString filter; // a file dialog's filter
        QString folder; // the folder an open dialog starts in
    };

    void error(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    DialogAnswer question(QWidget* parent, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& folder = QString()) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& suggested) override;
    QString existingFolder(QWidget* parent, const QString& title, const QString& folder) override;
    // Takes the next file name; the filter is the one whose extension the
    // name ends in (else the first), and a name without an extension gets
    // it, as the real dialog does.
    SaveChoice saveFile(QWidget* parent, const QString& title, const QString& filter,
                        const QString& suggested) override;
    // Recorded as kind "add-to"; the name is taken as the next file name,
    // with the first filter's extension when it has none.
    QString fileToAddTo(QWidget* parent, const QString& title, const QString& filter,
                        const QString& suggested) override;

    // The texts of every box shown, in order.
    QStringList texts() const;

    std::vector<Shown> shown;
    std::deque<DialogAnswer> answers;
    std::deque<QString> fileNames;
};

} // namespace formwick
