// TerminalFilesCommands: the terminal's files as the main window offers
// them: the Terminal Files window (opened once, brought to the front
// after), files dropped on the face put onto the RAM disk, and the lookup
// files of a definition offered for the RAM disk when they lie beside it.
#pragma once

#include "shell/command_context.h"
#include "shell/terminal_files_window.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace formwick {

class TerminalFilesCommands : public QObject {
    Q_OBJECT
public:
    // The files of the run on the context's terminal.
    explicit TerminalFilesCommands(const CommandContext& context);

    void cmd_terminal_files();
    TerminalFilesWindow* window() const { return files_; }
    // Puts `paths` onto the RAM disk, except the first definition among
    // them, which is returned (empty when there is none).
    QString take_files(const QStringList& paths);
    // Offers the lookup files lying beside the current file, once for each
    // file.
    void offer_lookup_files();
    // Offers the definition's lookup files found in `folder` for the RAM
    // disk, naming the definition `shownAs`; false when there were none.
    bool offer_lookup_files_in(const QString& folder, const QString& shownAs);
    // A measuring start asks nothing: no lookup files are offered.
    void never_offer_lookup_files() { offer_ = false; }

    // The definition changed: the window reads its files again with it.
    void definition_changed();
    void close();

private:
    void add_to_terminal(const QStringList& paths);

    CTerminalDialog& terminal_;
    DefinitionDocument& document_;
    StoredSettings& settings_;
    CDialogs& dialogs_;
    QPointer<TerminalFilesWindow> files_;
    QSet<QString> offered_; // definition files whose lookup files were offered already
    bool offer_ = true;
};

} // namespace formwick
