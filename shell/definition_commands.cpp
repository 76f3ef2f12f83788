// The main window's commands that change or write the definition: Edit,
// New Application, Load Build Application, Save, Save As, Build
// Application, and the save question before New, Load and Exit.
#include "editors/editor_sheet.h"
#include "shell/definition_watcher.h"
#include "shell/formwick_dlg.h"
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

QString CFormwickDlg::dialog_folder() const {
    return current_.path.isEmpty() ? settings_.last_folder() : QFileInfo(current_.path).absolutePath();
}

bool CFormwickDlg::ask_save() {
    if (!dirty_) return true;
    switch (dialogs_.question(this, QString::fromLatin1(kMainWindowTitle), QString::fromLatin1(kSaveQuestion))) {
    case DialogAnswer::Cancel: return false;
    case DialogAnswer::Yes:
        // To the current file when there is one; a name is asked only when
        // there is none.
        if (current_.path.isEmpty())
            build_application();
        else
            cmd_save();
        // Still dirty: the save dialog was cancelled or the write failed.
        return !dirty_;
    case DialogAnswer::No:
        // The changes stay marked until the command replaces them, so a
        // command cancelled later (Load's file dialog) still leaves them
        // unsaved and Exit still asks.
        return true;
    }
    return false;
}

void CFormwickDlg::cmd_edit() {
    if (!end_recording_with_question()) return;
    session().stop();
    if (edit_definition(definition_, dialogs_, this)) set_dirty(true);
    restart_run();
}

void CFormwickDlg::cmd_new() {
    if (!end_recording_with_question() || !ask_save()) return;
    session().stop();
    definition_.reset();
    restart_run();
    set_current_file(QString(), DefinitionFormat::Json);
    set_dirty(false);
}

void CFormwickDlg::cmd_load() {
    if (!end_recording_with_question() || !ask_save()) return;
    const QString path = dialogs_.openFileName(this, QStringLiteral("Load Build Application"),
                                               QString::fromLatin1(kDefinitionFilter), dialog_folder());
    if (path.isEmpty()) return;
    load_file(path);
    // After OK the changes are given up, also when the file is refused.
    set_dirty(false);
}

bool CFormwickDlg::load_file(const QString& path) {
    settings_.set_last_folder_of(path);
    CollectingSink sink;
    CParameters loaded = definition_;
    DefinitionFormat format = DefinitionFormat::Json;
    // A refused file leaves the definition, and the run on it, as they were.
    if (!read_definition(path.toStdString(), loaded, sink, &format)) {
        dialogs_.error(this, joined(sink.messages));
        return false;
    }
    session().stop();
    definition_ = std::move(loaded);
    restart_run();
    set_current_file(path, format);
    set_dirty(false);
    offer_lookup_files();
    return true;
}

void CFormwickDlg::cmd_save() {
    if (current_.path.isEmpty()) {
        cmd_save_as();
        return;
    }
    save_to(current_.path, current_.format);
}

void CFormwickDlg::cmd_save_as() {
    const QString name = current_.path.isEmpty() ? QStringLiteral("application")
                                                 : QFileInfo(current_.path).baseName();
    const SaveChoice choice =
        dialogs_.saveFile(this, QStringLiteral("Save As"), QString::fromLatin1(kDefinitionFilter),
                          dialog_folder() + u'/' + name + QString::fromLatin1(kDefinitionSuffix));
    if (choice.path.isEmpty()) return;
    // A kind chosen alone decides the format; else the name's extension does.
    const DefinitionFormat format = choice.filter == kFilterJson  ? DefinitionFormat::Json
                                    : choice.filter == kFilterHix ? DefinitionFormat::Hix
                                                                  : format_for_name(choice.path.toStdString());
    save_to(choice.path, format);
}

bool CFormwickDlg::save_to(const QString& path, DefinitionFormat format) {
    settings_.set_last_folder_of(path);
    CollectingSink sink;
    if (!write_definition(path.toStdString(), definition_, format, sink)) {
        dialogs_.error(this, joined(sink.messages));
        return false;
    }
    set_current_file(path, format);
    set_dirty(false);
    return true;
}

void CFormwickDlg::cmd_build() { build_application(); }

bool CFormwickDlg::build_application() {
    const QString suggested = current_.path.isEmpty() ? dialog_folder()
                                                      : dialog_folder() + u'/' + QFileInfo(current_.path).baseName() +
                                                            QStringLiteral(".HIX");
    const SaveChoice choice = dialogs_.saveFile(this, QStringLiteral("Build Application"),
                                                QString::fromLatin1(kAppFileFilter), suggested);
    if (choice.path.isEmpty()) return false;
    settings_.set_last_folder_of(choice.path);
    CollectingSink sink;
    const bool built = write_definition(choice.path.toStdString(), definition_, DefinitionFormat::Hix, sink);
    if (!built) {
        // A failed build keeps the changes marked as unsaved, so Exit still asks.
        dialogs_.error(this, joined(sink.messages));
        return true;
    }
    // The build saves the work when it writes the current file, or when
    // there is none (it becomes the current file). With a JSON definition
    // as the current file, the changes stay marked until that file is
    // saved: building the terminal's file must not let Exit drop them.
    if (current_.path.isEmpty() || current_.format == DefinitionFormat::Hix) {
        set_current_file(choice.path, DefinitionFormat::Hix);
        set_dirty(false);
    }
    return true;
}

void CFormwickDlg::set_current_file(const QString& path, DefinitionFormat format) {
    current_.path = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    current_.format = format;
    if (!current_.path.isEmpty()) settings_.add_recent_file(current_.path);
    // Only a JSON definition is followed on disk: it is the text users edit.
    watcher_->watch(format == DefinitionFormat::Json ? current_.path : QString());
    update_title();
}

void CFormwickDlg::set_dirty(bool dirty) {
    dirty_ = dirty;
    update_title();
}

// "<file>[*] – Formwick for R58 and KTM3300", with " (recording)" after the
// file name (or after the program's name when there is no file) while a
// test is being recorded.
void CFormwickDlg::update_title() {
    const QString title = QString::fromLatin1(kMainWindowTitle);
    const QString mark = recording() ? QStringLiteral(" (recording)") : QString();
    setWindowFilePath(current_.path);
    if (current_.path.isEmpty()) {
        setWindowModified(false);
        setWindowTitle(title + mark);
        return;
    }
    setWindowTitle(QFileInfo(current_.path).fileName() + QStringLiteral("[*]") + mark + QStringLiteral(" \u2013 ") + title);
    setWindowModified(dirty_);
}

} // namespace formwick
