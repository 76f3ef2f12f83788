/*
 * Shared helpers for the shell window tests: whole-file text input and output, a patch of one
 * Intel HEX data byte, the texts of tables, views and menus, serial port links, and small
 * definitions told apart by their first start-up constant. ShellFixture owns one test's objects.
 * reset makes a temporary folder with a RAM_DISK, then the definition, the config, settings built
 * over that config, and scripted dialogs. open_window or open_terminal then build widgets that
 * refer to those objects, and close drops the window, document and terminal; reset calls close
 * first, so no widget outlives what it refers to.
 */
#include "shell_fixture.h"

#include "appfile/definition_file.h"
#include "appfile/definition_json.h"
#include "shell/serial_ports.h"
#include "simulator/core/runner/stat_display_screen.h"

#include <QFile>
#include <QSettings>
#include <QTest>

#include <chrono>
#include <fstream>
#include <sstream>

namespace formwick::test {

void write_text(const QString& path, const std::string& text) {
    // Binary mode writes "\r\n" exactly as given.
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

std::string read_text(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void patch_hex_byte(const QString& path, unsigned record_address, unsigned index, unsigned char value) {
    std::istringstream in(read_text(path));
    std::string out, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A record reads ":LLAAAATT", then data pairs, then a checksum pair; only a data record
        // (type 00) at the wanted 16-bit address, longer than one with no data, is patched.
        if (line.size() > 11 && std::stoul(line.substr(3, 4), nullptr, 16) == record_address &&
            line.substr(7, 2) == "00") {
            std::vector<unsigned> bytes;
            // bytes holds the count, the address high and low bytes, the type, the data, then the
            // checksum, so data byte `index` sits at 4 + index: index 11 is bytes[15].
            for (std::size_t i = 1; i + 1 < line.size(); i += 2) bytes.push_back(std::stoul(line.substr(i, 2), nullptr, 16));
            bytes[4 + index] = value;
            unsigned sum = 0;
            for (std::size_t i = 0; i + 1 < bytes.size(); ++i) sum += bytes[i];
            // The checksum is the two's complement of the low byte of the sum of every other byte:
            // a sum of 0x1A3 gives 0x100 - 0xA3 = 0x5D.
            bytes.back() = (0x100 - (sum & 0xFF)) & 0xFF;
            char hex[3];
            line = ":";
            for (unsigned b : bytes) {
                std::snprintf(hex, sizeof hex, "%02X", b);
                line += hex;
            }
            // 0x10000 cannot match a four-digit address, so later records at the same address are
            // left as they were.
            record_address = 0x10000; // only the first one
        }
        out += line + "\r\n";
    }
    write_text(path, out);
}

QStringList column(QTableWidget* table, int c) {
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return texts;
}

QStringList row(QTableWidget* table, int r) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c) texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return texts;
}

QStringList row(QTableView* view, int r) {
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    for (int c = 0; c < model->columnCount(); ++c) texts << model->index(r, c).data().toString();
    return texts;
}

QStringList headers(QTableView* view) {
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    for (int c = 0; c < model->columnCount(); ++c) texts << model->headerData(c, Qt::Horizontal).toString();
    return texts;
}

QString without_mnemonic(QString text) {
    // In Qt menu texts "&&" is a literal ampersand and a single "&" marks the mnemonic; the pairs
    // are parked as \x01 so remove() spares them, then restored as one "&": "Save && &Build"
    // becomes "Save & Build".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

QStringList menu_layout(const QMenu& menu) {
    QStringList items;
    for (QAction* a : menu.actions()) {
        const QString text = without_mnemonic(a->text());
        items << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? text + " >" : text);
    }
    return items;
}

QAction* action(QWidget* menu, const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); }

bool link_port(int number, const QString& device) {
    QDir().mkpath(port_links_folder());
    const QString link = QDir(port_links_folder()).filePath(QStringLiteral("COM%1").arg(number));
    // QFile::link fails when the link name already exists, so an older link is removed first.
    QFile::remove(link);
    return QFile::link(device, link);
}

CParameters fixed_layout(int fields) {
    CParameters p;
    CParamData& d = p.dataFiles[0];
    d.fixedSize = 1;
    d.useDelimiter = 0;
    d.fieldCount = fields;
    for (int i = 0; i < fields; ++i) {
        // The first field is 6 characters and each later one 4, with field i feeding variable i +
        // 1: fields = 3 gives sizes 6, 4, 4 on variables 1, 2, 3.
        d.fields[static_cast<std::size_t>(i)].fieldSize = i == 0 ? 6 : 4;
        d.fields[static_cast<std::size_t>(i)].variable1 = i + 1;
    }
    d.addDate = 1;
    d.addTime = 1;
    return p;
}

void set_prompt(CParameters& p, const char* text) { set_text_bytes(p.startup.constants[0], text); }

QString prompt(const CParameters& p) { return QString::fromStdString(std::string(text_bytes(p.startup.constants[0]))); }

std::string json_text(const CParameters& p) {
    std::string json;
    CollectingSink sink;
    definition_to_json(p, json, sink);
    return json;
}

CParameters read_back(const QString& path) {
    CParameters p;
    CollectingSink sink;
    read_definition(path.toStdString(), p, sink);
    return p;
}

void ShellFixture::reset() {
    // Widgets go first because they hold references to the definition, settings and dialogs
    // replaced below; clearing the QSettings profile keeps saved values from crossing tests.
    close();
    QSettings("Formwick", "Formwick").clear();
    folder = std::make_unique<QTemporaryDir>();
    QDir(folder->path()).mkdir("RAM_DISK");
    definition = std::make_unique<CParameters>();
    config = std::make_unique<CFormwickConfig>();
    settings = std::make_unique<StoredSettings>(*config);
    dialogs = std::make_unique<CScriptedDialogs>();
}

void ShellFixture::close() {
    window.reset();
    document.reset();
    terminal.reset();
}

bool ShellFixture::open_terminal(TerminalModel model) {
    terminal = std::make_unique<CTerminalDialog>(path("RAM_DISK").toStdString());
    document = std::make_unique<DefinitionDocument>(*definition, *settings);
    // When the skin does not apply, the terminal and document stay in place until close().
    if (!terminal->apply_skin(model)) return false;
    terminal->show();
    return true;
}

bool ShellFixture::use_stock_example(const QString& examples) {
    const std::string json = read_text(examples + QStringLiteral("/stock.json"));
    CollectingSink sink;
    if (!definition_from_json(json, *definition, sink)) return false;
    write_text(path("stock.json"), json);
    return QFile::copy(examples + QStringLiteral("/Articles.txt"), ramdisk("Articles.txt"));
}

bool ShellFixture::open_window(int terminal, int port) {
    // With the defaults the file reads "[GLOBAL]\r\nCOM=3\r\nTERMINAL=1\r\n"; it is loaded before
    // the window asks settings for the model.
    write_text(path("Formwick.CFG"), "[GLOBAL]\r\nCOM=" + std::to_string(port) + "\r\nTERMINAL=" + std::to_string(terminal) + "\r\n");
    config->load(path("Formwick.CFG").toStdString());
    window = std::make_unique<CFormwickDlg>(*definition, *settings, *dialogs, path("RAM_DISK").toStdString());
    if (!window->open(settings->terminal_model())) return false;
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

QMenu* ShellFixture::open_menu() {
    window->show_context_menu(window->mapToGlobal(QPoint(100, 100)));
    return window->context_menu();
}

bool ShellFixture::screen_shows(const char* text) const {
    // Gives the session up to 100 ms to reach its waiting state, then searches every row of every
    // reading of the display for `text` as a substring.
    window->session().wait_waiting(std::chrono::milliseconds(100));
    for (const std::vector<std::string>& reading : StatDisplayScreen(window->session().display()).readings())
        for (const std::string& row : reading)
            if (row.find(text) != std::string::npos) return true;
    return false;
}

QStringList ShellFixture::shown(const char* kind) const {
    QStringList texts;
    for (const auto& box : dialogs->shown)
        if (box.kind == QLatin1String(kind)) texts << box.text;
    return texts;
}

} // namespace formwick::test
