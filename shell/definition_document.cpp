/*
 * Holds the definition's file path, format, unsaved name and dirty flag, and runs loading, saving,
 * building and reloading through them. Each replacement of the definition is bracketed by
 * aboutToReplace and replaced, and set_file and set_dirty each emit stateChanged. Loads read into
 * a copy and replace the definition only on success, so a refused file leaves it as it was. Only a
 * JSON file is watched, and changes to it arrive as changedOnDisk.
 */
#include "shell/definition_document.h"

#include "model/messages.h"
#include "shell/definition_watcher.h"
#include "shell/stored_settings.h"

#include <QFileInfo>

namespace formwick {

QString definition_stem(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // ".fwk.json" is checked first, so "stock.fwk.json" gives "stock", not "stock.fwk". A name
    // that is only the suffix falls through to the base name.
    for (const QLatin1StringView suffix : {QLatin1StringView(".fwk.json"), QLatin1StringView(".json")})
        if (name.endsWith(suffix, Qt::CaseInsensitive) && name.size() > suffix.size())
            return name.left(name.size() - suffix.size());
    // completeBaseName drops the last extension, so "app.HIX" gives "app"; when that is empty, as
    // for ".HIX", the whole name is used.
    return QFileInfo(path).completeBaseName().isEmpty() ? name : QFileInfo(path).completeBaseName();
}

DefinitionDocument::DefinitionDocument(CParameters& definition, StoredSettings& settings, QObject* parent)
    : QObject(parent), definition_(definition), settings_(settings), watcher_(new DefinitionWatcher(this)) {
    connect(watcher_, &DefinitionWatcher::changed, this, &DefinitionDocument::changedOnDisk);
}

DefinitionDocument::~DefinitionDocument() = default;

void DefinitionDocument::set_dirty(bool dirty) {
    dirty_ = dirty;
    emit stateChanged();
}

void DefinitionDocument::set_file(const QString& path, DefinitionFormat format) {
    unsavedName_.clear();
    // Stored as an absolute path, so the recent list and the watcher see one form per file.
    file_.path = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    file_.format = format;
    if (!file_.path.isEmpty()) settings_.add_recent_file(file_.path);
    // Only a JSON definition is followed on disk: it is the text users edit.
    watcher_->watch(format == DefinitionFormat::Json ? file_.path : QString());
    emit stateChanged();
}

void DefinitionDocument::replace_with(CParameters&& loaded) {
    // Emitted before the move, so listeners can still act on the old definition.
    emit aboutToReplace();
    definition_ = std::move(loaded);
    emit replaced();
}

void DefinitionDocument::reset() {
    emit aboutToReplace();
    definition_.reset();
    emit replaced();
    set_file(QString(), DefinitionFormat::Json);
    set_dirty(false);
}

bool DefinitionDocument::load(const QString& path, MessageSink& messages) {
    settings_.set_last_folder_of(path);
    // Reads into a copy of the current definition; read_definition also sets format through the
    // pointer.
    CParameters loaded = definition_;
    DefinitionFormat format = DefinitionFormat::Json;
    if (!read_definition(path.toStdString(), loaded, messages, &format)) return false;
    replace_with(std::move(loaded));
    set_file(path, format);
    set_dirty(false);
    return true;
}

void DefinitionDocument::adopt(const QString& path, DefinitionFormat format) { set_file(path, format); }

void DefinitionDocument::start_unsaved(CParameters&& started, const QString& name) {
    replace_with(std::move(started));
    set_file(QString(), DefinitionFormat::Json);
    unsavedName_ = name;
    // Marked dirty at once, so the new definition counts as unsaved changes.
    set_dirty(true);
}

bool DefinitionDocument::write(const QString& path, DefinitionFormat format, MessageSink& messages) {
    settings_.set_last_folder_of(path);
    return write_definition(path.toStdString(), definition_, format, messages);
}

bool DefinitionDocument::save(MessageSink& messages) {
    if (file_.path.isEmpty()) return false;
    return save_as(file_.path, file_.format, messages);
}

bool DefinitionDocument::save_as(const QString& path, DefinitionFormat format, MessageSink& messages) {
    if (!write(path, format, messages)) return false;
    set_file(path, format);
    set_dirty(false);
    return true;
}

bool DefinitionDocument::build(const QString& path, MessageSink& messages) {
    if (!write(path, DefinitionFormat::Hix, messages)) return false;
    // The HIX file becomes the current file only when there was none or it was HIX already; a JSON
    // document keeps its own file and its dirty flag.
    if (file_.path.isEmpty() || file_.format == DefinitionFormat::Hix) {
        set_file(path, DefinitionFormat::Hix);
        set_dirty(false);
    }
    return true;
}

bool DefinitionDocument::reload(MessageSink& messages) {
    // Only a JSON file can be reloaded, and the file and its format stay as they were.
    if (file_.path.isEmpty() || file_.format != DefinitionFormat::Json) return false;
    CParameters loaded = definition_;
    if (!read_definition(file_.path.toStdString(), loaded, messages)) return false;
    replace_with(std::move(loaded));
    set_dirty(false);
    return true;
}

QString DefinitionDocument::folder() const {
    return file_.path.isEmpty() ? settings_.last_folder() : QFileInfo(file_.path).absolutePath();
}

QString DefinitionDocument::name() const {
    if (!file_.path.isEmpty()) return definition_stem(file_.path);
    return unsavedName_.isEmpty() ? QStringLiteral("application") : unsavedName_;
}

QStringList DefinitionDocument::recent_files() const { return settings_.recent_files(); }

bool DefinitionDocument::still_exists(const QString& path) {
    // A path that no longer exists is also removed from the recent files.
    if (QFileInfo::exists(path)) return true;
    settings_.remove_recent_file(path);
    return false;
}

} // namespace formwick
