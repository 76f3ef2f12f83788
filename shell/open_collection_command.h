// Asking which collection store to open, for the Collection window: for now
// an SQLite file through the program's open dialog. One call, so a dialog
// that also offers a database server can take its place.
#pragma once

#include "collect/collection_reader.h"

#include <QString>

#include <memory>

class QWidget;

namespace formwick {

class CDialogs;
class StoredSettings;

// The file dialog's filter of a collection store.
inline constexpr const char* kCollectionFilter = "Collections (*.sqlite)|*.sqlite|All Files (*.*)|*.*||";

// The store the user chose, opened for reading; null when cancelled, or
// when it cannot be opened, with the reason in `error`.
std::unique_ptr<CollectionReader> ask_for_collection(QWidget* parent, CDialogs& dialogs, StoredSettings& settings,
                                                     QString& error);

} // namespace formwick
