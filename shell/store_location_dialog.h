// StoreLocationDialog: where a collection is, asked in words a user who
// does not program knows: "A file on this PC" (then the usual file dialog:
// Collection.sqlite in the receive folder, or the last store) or "A server
// shared by several PCs" (host, port, database, user, password, schema),
// with "Test connection", which says plainly whether it connected, whether
// the collection's tables are there and whether the user may add to them.
// The password is kept for this session only (see store_location.h).
#pragma once

#include "shell/store_location.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace formwick {

class CDialogs;
class StoredSettings;

// Asks where the store is, for `purpose`; the last store is offered first.
// A new store file is suggested in `folder` (the receive folder when empty).
// Nothing when the user cancelled. The location chosen is remembered (the
// password for this session only). Another window opening a collection
// calls it with StorePurpose::open.
std::optional<StoreLocation> ask_store_location(QWidget* parent, StorePurpose purpose, CDialogs& dialogs,
                                                StoredSettings& settings, const QString& folder = QString());

class StoreLocationDialog : public QDialog {
    Q_OBJECT
public:
    StoreLocationDialog(StorePurpose purpose, CDialogs& dialogs, StoredSettings& settings, const QString& folder,
                        QWidget* parent = nullptr);

    // The store chosen once the dialog was accepted (and remembered).
    const std::optional<StoreLocation>& location() const { return location_; }
    // Runs "Test connection" and shows its answer; true when the store can be used.
    bool test_connection();

private:
    StoreLocation server_location() const;
    void choose();
    void update_controls();

    StorePurpose purpose_;
    CDialogs& dialogs_;
    StoredSettings& settings_;
    QString folder_;
    QRadioButton *file_, *server_;
    QWidget* serverFields_;
    QLineEdit *host_, *port_, *database_, *user_, *password_, *schema_;
    QPushButton *test_, *ok_;
    QLabel* answer_;
    std::optional<StoreLocation> location_;
};

} // namespace formwick
