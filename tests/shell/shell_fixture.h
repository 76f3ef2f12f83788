// What the shell's window tests share: a private folder per test, the main
// window on a settings file and a RAM disk of that folder with scripted
// dialogs, its context menu, and definitions told apart by one text.
#pragma once

#include "shell/main_window.h"
#include "shell/settings_file.h"
#include "shell/stored_settings.h"
#include "widgets/dialogs.h"

#include <QDir>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace formwick::test {

void write_text(const QString& path, const std::string& text);
std::string read_text(const QString& path);

// Sets one data byte of an Intel HEX file's record at `record_address` and
// mends the record's checksum.
void patch_hex_byte(const QString& path, unsigned record_address, unsigned index, unsigned char value);

// The texts of one column or one row of a table, "" for an empty cell.
QStringList column(QTableWidget* table, int c);
QStringList row(QTableWidget* table, int r);
// The texts of a row, and of the horizontal header, of a view's model.
QStringList row(QTableView* view, int r);
QStringList headers(QTableView* view);

// The texts of a menu's actions, "-" for separators, submenus with ">".
// A menu's items as the user reads them ("-" a separator, " >" a submenu),
// without their mnemonic marks.
QStringList menu_layout(const QMenu& menu);
QString without_mnemonic(QString text);
QAction* action(QWidget* menu, const char* name);

// Points COM`number` among the serial port links at `device` (replacing an
// older link); false when the link cannot be made.
bool link_port(int number, const QString& device);

// A definition whose Data 1 has `fields` fields at fixed places (6
// characters, then 4 each; no separator), then the date and the time.
CParameters fixed_layout(int fields = 2);

// A text that tells definitions apart.
void set_prompt(CParameters& p, const char* text);
QString prompt(const CParameters& p);
// A definition as the canonical JSON text the program saves.
std::string json_text(const CParameters& p);
// The definition a file holds (a fresh one when it does not read).
CParameters read_back(const QString& path);

struct ShellFixture {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<CParameters> definition;
    std::unique_ptr<CFormwickConfig> config;
    std::unique_ptr<StoredSettings> settings;
    std::unique_ptr<CScriptedDialogs> dialogs;
    std::unique_ptr<CFormwickDlg> window;
    // A bare terminal window and a document, for driving one command owner
    // without the main window.
    std::unique_ptr<CTerminalDialog> terminal;
    std::unique_ptr<DefinitionDocument> document;

    // A fresh folder, definition, settings and dialogs (the profile cleared).
    void reset();
    void close();
    QString path(const char* name) const { return QDir(folder->path()).filePath(QString::fromLatin1(name)); }
    QString ramdisk(const char* name) const { return path("RAM_DISK") + u'/' + QString::fromLatin1(name); }
    // The window on a settings file with TERMINAL=terminal and COM=port;
    // false when it did not open.
    bool open_window(int terminal = 1, int port = 3);
    QMenu* open_menu();
    // The bare terminal showing `model` (not yet running) and the document
    // over the definition; false when the terminal did not open.
    bool open_terminal(TerminalModel model);
    CommandContext context() { return {*terminal, *document, *settings, *dialogs}; }
    // The example application of `examples` read into the definition and
    // written as stock.json, with its Articles.txt on the RAM disk.
    bool use_stock_example(const QString& examples);
    // Whether a row of the terminal's screen holds `text` (after a short
    // wait for the run to settle).
    bool screen_shows(const char* text) const;
    // The texts of the boxes of one kind ("error", "question", ...) shown.
    QStringList shown(const char* kind) const;
};

} // namespace formwick::test
