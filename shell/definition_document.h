// DefinitionDocument: the definition the program works on, as a document.
// It knows the file the definition came from or was last written to (JSON
// or ".HIX") and whether it has changed since; it loads, saves, saves as
// and builds; it follows the current JSON file on disk and reads it again
// when asked; it keeps the recent files.
//
// It asks nothing and shows nothing: each operation reports its messages
// to the caller's sink and says whether it worked, and the window asks the
// user and shows the outcome. It needs QtCore only, so it is tested
// without windows.
//
// The definition object itself outlives the document (the window and the
// run read it). Before the document replaces its content it emits
// aboutToReplace(), and replaced() after, so the run on it can stop and
// start again.
#pragma once

#include "appfile/definition_file.h"
#include "model/parameters.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace formwick {

// A definition file's name without its extension: "stock" for
// "stock.fwk.json", "stock.json" and "STOCK.HIX"; other dots stay.
QString definition_stem(const QString& path);

class DefinitionWatcher;
class MessageSink;
class StoredSettings;

// The file the definition came from or was last saved to.
struct CurrentFile {
    QString path; // absolute; empty when there is none
    DefinitionFormat format = DefinitionFormat::Json;
};

class DefinitionDocument : public QObject {
    Q_OBJECT
public:
    // Over `definition` and `settings` (both outlive the document).
    DefinitionDocument(CParameters& definition, StoredSettings& settings, QObject* parent = nullptr);
    ~DefinitionDocument() override;

    CParameters& definition() { return definition_; }
    const CParameters& definition() const { return definition_; }
    const CurrentFile& file() const { return file_; }
    // Changed since it was loaded, saved or made new.
    bool dirty() const { return dirty_; }
    void set_dirty(bool dirty);

    // A new application: the definition reset, no file, nothing changed.
    void reset();
    // Reads `path` (JSON or ".HIX", told by its content) into the document.
    // A refused file leaves the definition and the current file as they
    // were; its messages go to `messages`.
    bool load(const QString& path, MessageSink& messages);
    // The definition (already read) came from `path`.
    void adopt(const QString& path, DefinitionFormat format);
    // `started` (a template) becomes the definition: no file yet, and
    // unsaved, so closing asks to save it. A file written from it is
    // suggested under `name` (the template's).
    void start_unsaved(CParameters&& started, const QString& name = QString());
    // Writes the current file in its own format; false without one.
    bool save(MessageSink& messages);
    // Writes `path` in `format`; it becomes the current file.
    bool save_as(const QString& path, DefinitionFormat format, MessageSink& messages);
    // Writes the terminal's application file `path`. The build saves the
    // work when there is no current file (the built file becomes it) or
    // the current file is a ".HIX" (it becomes the built file). A JSON
    // current file stays current and its changes stay unsaved: building
    // the terminal's file must not let a later question drop them.
    bool build(const QString& path, MessageSink& messages);
    // Reads the current JSON file again (it changed on disk). A file that
    // does not read keeps the definition as it was.
    bool reload(MessageSink& messages);

    // Where a file dialog starts: the current file's folder, else the
    // folder used last.
    QString folder() const;
    // The name a file written from the definition is suggested under: the
    // current file's name without its extension (".fwk.json", ".json",
    // ".HIX"), else the template's it was started from, else "application".
    QString name() const;

    // Most recent first.
    QStringList recent_files() const;
    // Whether `path` still exists; a gone file is taken off the recent files.
    bool still_exists(const QString& path);

signals:
    // The definition's content is about to be replaced, and has been.
    void aboutToReplace();
    void replaced();
    // The current file or the unsaved-changes mark changed.
    void stateChanged();
    // The current JSON file holds something new on disk.
    void changedOnDisk();

private:
    void set_file(const QString& path, DefinitionFormat format);
    void replace_with(CParameters&& loaded);
    bool write(const QString& path, DefinitionFormat format, MessageSink& messages);

    CParameters& definition_;
    StoredSettings& settings_;
    CurrentFile file_;
    QString unsavedName_; // the template's, while there is no file
    bool dirty_ = false;
    DefinitionWatcher* watcher_;
};

} // namespace formwick
