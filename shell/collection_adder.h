// CollectionAdder: Add to Collection for the data files a transfer
// brought. Each file is a delivery known by an id given when it arrived,
// so adding the same batch twice adds nothing. Before adding, the user
// names the terminal (the chooser: the dialog in the program, a script in
// tests); a delivery the rules would only guess about (an anomaly, equal
// content) is asked about through the dialog seam, and added as new only
// on Yes.
#pragma once

#include "model/parameters.h"
#include "shell/store_location.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace formwick {

class CDialogs;
class StoredSettings;

// Asks for a terminal's name: the known ones offered, one suggested, the
// files named; empty when the user cancelled.
using TerminalChooser =
    std::function<QString(QWidget* parent, const QStringList& known, const QString& suggested, const QString& files)>;

class CollectionAdder {
public:
    CollectionAdder(CDialogs& dialogs, StoredSettings& settings, TerminalChooser chooser);
    void set_chooser(TerminalChooser chooser) { chooser_ = std::move(chooser); }

    // The file `folder`/`kept` arrived just now by a transfer: from now on
    // it is that delivery.
    void arrived(const QString& folder, const std::string& kept);

    struct File {
        std::string kept; // the name it was kept under in the folder
        int data = 0;     // which data file of the definition
    };
    struct Result {
        bool cancelled = false; // the user gave no terminal: nothing was added
        QStringList lines;      // a line per file: what happened
        QStringList failures;   // the lines of files that could not be added
    };
    // Adds the files of `folder` to the store at `store` (a file or a
    // server), for the port they came over (remembering which terminal was
    // named for it).
    Result add(QWidget* parent, const StoreLocation& store, const CParameters& definition, const QString& folder,
               const std::vector<File>& files, const QString& port);

private:
    CDialogs& dialogs_;
    StoredSettings& settings_;
    TerminalChooser chooser_;
    std::map<std::string, std::pair<std::string, std::string>> deliveries_; // path -> id, time of arrival
};

} // namespace formwick
