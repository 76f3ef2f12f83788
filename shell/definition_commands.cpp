// The main window's commands that change or write the definition: Edit,
// New Application, New from Template, Load Build Application, Save, Save
// As, Build Application, the save question before New, Load and Exit, and
// the title that names the file.
#include "editors/editor_sheet.h"
#include "shell/main_window.h"
#include "shell/refused_file.h"
#include "widgets/dialogs.h"

#include <QFileInfo>

namespace formwick {

namespace {
constexpr const char* kAppFileFilter = "FORMWICK Files (*.HIX)|*.HIX|All Files (*.*)|*.*||";
// Load and Save As show every definition first, application files and JSON
// texts alike ("*.json" takes in "*.fwk.json"; the content tells a JSON
// definition from other JSON), then each kind alone, then all files. The
// first pattern gives a name typed without extension its own, so Save As
// still makes "<name>.fwk.json" of it (the dialogs show "*.json" alone).
constexpr const char* kDefinitionFilter = "Formwick definitions (*.HIX *.hix *.json)|*.fwk.json;*.HIX;*.json|"
                                          "FORMWICK Files (*.HIX)|*.HIX|"
                                          "Definition texts (*.json)|*.fwk.json;*.json|"
                                          "All Files (*.*)|*.*||";
constexpr int kFilterHix = 1;
constexpr int kFilterJson = 2;
constexpr const char* kDefinitionSuffix = ".fwk.json";

// Collects the messages of one file operation for one box.
QString joined(const std::vector<std::string>& messages) {
    QStringList lines;
    for (const std::string& m : messages) lines << QString::fromStdString(m);
    return lines.join(u'\n');
}

} // namespace

// The question, then which file it is about.
QString CFormwickDlg::save_question() const {
    const QString& path = document_.file().path;
    const QString which = !path.isEmpty()
                              ? QStringLiteral("Changes to \"%1\" are not saved.").arg(QFileInfo(path).fileName())
                          : document_.name() == QLatin1String("application")
                              ? QStringLiteral("The new application is not saved yet.")
                              : QStringLiteral("The new application \"%1\" is not saved yet.").arg(document_.name());
    return QString::fromLatin1(kSaveQuestion) + QStringLiteral("\n\n") + which;
}

bool CFormwickDlg::ask_save() {
    if (!document_.dirty()) return true;
    switch (dialogs_.question(this, QString::fromLatin1(kMainWindowTitle), save_question())) {
    case DialogAnswer::Cancel: return false;
    case DialogAnswer::Yes:
        // To the current file when there is one; a name is asked only when
        // there is none.
        if (document_.file().path.isEmpty())
            cmd_build();
        else
            cmd_save();
        // Still dirty: the save dialog was cancelled or the write failed.
        return !document_.dirty();
    case DialogAnswer::No:
        // The changes stay marked until the command replaces them, so a
        // command cancelled later (Load's file dialog) still leaves them
        // unsaved and Exit still asks.
        return true;
    }
    return false;
}

bool CFormwickDlg::may_replace() { return recorder_.end_with_question() && ask_save(); }

void CFormwickDlg::cmd_edit() {
    if (!recorder_.end_with_question()) return;
    session().stop();
    if (edit_definition(definition_, dialogs_, this)) document_.set_dirty(true);
    restart_run();
}

void CFormwickDlg::cmd_new() {
    if (may_replace()) document_.reset();
}

void CFormwickDlg::cmd_new_from_template() {
    if (may_replace()) templates_.cmd_new_from_template();
}

void CFormwickDlg::cmd_load() {
    if (!may_replace()) return;
    const QString path = dialogs_.openFileName(this, QStringLiteral("Load Build Application"),
                                               QString::fromLatin1(kDefinitionFilter), document_.folder());
    if (path.isEmpty()) return;
    load_file(path);
    // After OK the changes are given up, also when the file is refused.
    document_.set_dirty(false);
}

bool CFormwickDlg::load_file(const QString& path) {
    CollectingSink sink;
    // A refused file leaves the definition, and the run on it, as they were.
    if (!document_.load(path, sink)) {
        dialogs_.error(this, refused_file_text(path, sink.messages));
        return false;
    }
    files_.offer_lookup_files();
    return true;
}

void CFormwickDlg::cmd_save() {
    if (document_.file().path.isEmpty()) {
        cmd_save_as();
        return;
    }
    CollectingSink sink;
    if (!document_.save(sink)) dialogs_.error(this, joined(sink.messages));
}

void CFormwickDlg::cmd_save_as() {
    const SaveChoice choice =
        dialogs_.saveFile(this, QStringLiteral("Save As"), QString::fromLatin1(kDefinitionFilter),
                          document_.folder() + u'/' + document_.name() + QString::fromLatin1(kDefinitionSuffix));
    if (choice.path.isEmpty()) return;
    // A kind chosen alone decides the format; else the name's extension does.
    const DefinitionFormat format = choice.filter == kFilterJson  ? DefinitionFormat::Json
                                    : choice.filter == kFilterHix ? DefinitionFormat::Hix
                                                                  : format_for_name(choice.path.toStdString());
    CollectingSink sink;
    if (!document_.save_as(choice.path, format, sink)) dialogs_.error(this, joined(sink.messages));
}

bool CFormwickDlg::cmd_build() {
    const QString suggested = document_.file().path.isEmpty()
                                  ? document_.folder()
                                  : document_.folder() + u'/' + document_.name() + QStringLiteral(".HIX");
    const SaveChoice choice = dialogs_.saveFile(this, QStringLiteral("Build Application"),
                                                QString::fromLatin1(kAppFileFilter), suggested);
    if (choice.path.isEmpty()) return false;
    CollectingSink sink;
    // A failed build keeps the changes marked as unsaved, so Exit still asks.
    if (!document_.build(choice.path, sink)) dialogs_.error(this, joined(sink.messages));
    return true;
}

// "<file>[*] – Formwick for R58 and KTM3300", with " (recording)" after the
// file name (or after the program's name when there is no file) while a
// test is being recorded. The caption above the face says the same where
// the user sees it: the file, "*" while it has unsaved changes, and
// " (recording)".
void CFormwickDlg::update_title() {
    const QString title = QString::fromLatin1(kMainWindowTitle);
    const QString mark = recorder_.recording() ? QStringLiteral(" (recording)") : QString();
    const QString& current = document_.file().path;
    setWindowFilePath(current);
    const QString shownName = !current.isEmpty()                                  ? QFileInfo(current).fileName()
                              : document_.name() != QLatin1String("application") ? document_.name()
                                                                                  : QStringLiteral("New application");
    set_caption(shownName + (document_.dirty() ? QStringLiteral("*") : QString()) + mark);
    if (current.isEmpty()) {
        setWindowModified(false);
        setWindowTitle(title + mark);
        return;
    }
    setWindowTitle(QFileInfo(current).fileName() + QStringLiteral("[*]") + mark + QStringLiteral(" \u2013 ") + title);
    setWindowModified(document_.dirty());
}

} // namespace formwick
