/*
 * Starts and drives the runtime: runtime_main deletes the index files, takes the parameters into
 * the run's state, then shows the three-item main menu forever. Input runs start_application,
 * which makes the version, lookup and data-file checks in that order and runs the flow only when
 * all of them pass. The data-file check also applies the start-up delete setting and sets aside a
 * data file that exists but will not open.
 */
#include "runtime/app/runtime_entry.h"

#include "runtime/app/app_state.h"
#include "runtime/app/descriptors.h"
#include "runtime/app/lookups.h"
#include "runtime/app/menu_run.h"
#include "runtime/app/open_database.h"
#include "runtime/app/store_record.h"
#include "runtime/app/values.h"
#include "runtime/db/block_cache.h"
#include "runtime/pictures/pictures.h"
#include "runtime/run/presentation_state.h"
#include "runtime/run/terminal_calls.h"
#include "runtime/ui/communicate.h"
#include "runtime/ui/main_menu.h"
#include "runtime/ui/menu_items.h"
#include "runtime/ui/message.h"
#include "runtime/ui/startup_screens.h"
#include "runtime/ui/texts.h"
#include "runtime/ui/utility_screens.h"

#include <cctype>
#include <string>

namespace formwick {

namespace {

enum DeleteData { kDeleteNo = 0, kDeleteManual = 1, kDeleteAuto = 2, kDeleteCommunication = 3 };

// Compares the last four characters uppercased, so "a.idx" matches; names under four characters
// never do.
bool has_index_extension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".IDX";
}

// Shown at start and whenever the main menu returns -1: the custom splash when the start-up
// settings ask for it, else the version screen.
void show_start_screen() {
    display_state().cursorMode = 0;
    display_refresh();
    term_clear();
    if (app_parameters().startup.useCustomSplash) show_startup_screen();
    else show_version_screen();
    key_get_timeout();
}

void input_action(const RtMainMenuItem*) { start_application(); }
void communicate_action(const RtMainMenuItem*) { communicate_menu(); }
void utilities_action(const RtMainMenuItem*) { utilities_menu(); }

ImageView menu_picture(int i, ImageView built_in) {
    const CParamStartup& s = app_parameters().startup;
    if (!s.hasMenuImage(i)) return built_in;
    return ImageView{s.menuImages[i].data(), s.menuImages[i].size()};
}

// A data file that exists but does not open: its records are kept under a
// backup name and its index goes, so the next start begins with a new file.
void set_aside(const DatabaseDescriptor& d) {
    // When every backup name is taken the name is empty and the data file stays in place; the
    // index is removed either way.
    std::string backup = data_backup_name(d.file_name);
    if (!backup.empty()) file_rename(d.file_name, backup.c_str());
    file_remove(d.index_name);
}

} // namespace

void delete_index_files() {
    for (const RamDiskEntry& e : ramdisk_list())
        if (!e.directory && e.name != "." && e.name != ".." && has_index_extension(e.name))
            file_remove(e.name.c_str());
}

int format_version_number(const char* text) {
    std::string t = text ? text : "";
    // Shape "Vdd.dd" with either case of V; the digits at positions 1, 2, 4 and 5 form one decimal
    // number, so "V00.01" gives 1.
    if (t.size() != 6 || (t[0] != 'V' && t[0] != 'v') || t[3] != '.') return -1;
    const int digits[4] = {1, 2, 4, 5};
    int n = 0;
    for (int pos : digits) {
        if (!std::isdigit(static_cast<unsigned char>(t[pos]))) return -1;
        n = n * 10 + (t[pos] - '0');
    }
    return n;
}

int version_check(const char* version_text) {
    // Only number 1 passes; a malformed text (-1) fails like an old one.
    if (format_version_number(version_text) == 1) return 1;
    rt_message(rt_text(MSG_APPLICATION_TOO_OLD), MSG_ERROR);
    return 0;
}

int lookup_check() {
    for (int l = 0; l < kLookupCount; ++l)
        if (app_parameters().lookups[l].used && !check_lookup(l)) return 0;
    return 1;
}

int data_file_check() {
    const int delete_data = app_parameters().startup.deleteData;
    for (int n = 0; n < kDataFileCount; ++n) {
        DatabaseDescriptor d = data_descriptor(app_parameters().dataFiles[n]);
        bool exists = ramdisk_file_size(d.file_name) >= 0;
        // Automatic deletion removes an existing file unasked; manual deletion asks for each
        // existing file and removes it only on answer 1.
        bool remove = exists && (delete_data == kDeleteAuto ||
                                 (delete_data == kDeleteManual &&
                                  rt_message(rt_text(MSG_DELETE_DATA_FILES), MSG_WARNING | MSG_YES_NO) == 1));
        if (remove) {
            file_remove(d.file_name);
            exists = false;
        }
        // No data file: its index goes too, so no index outlives its records.
        if (!exists) {
            file_remove(d.index_name);
            continue;
        }
        // A trial open and close; the first file that fails is reported and set aside, and later
        // files are not checked.
        OpenDatabase db;
        int r = db.open(d);
        if (r == 0) r = db.close();
        if (r != 0) {
            db_report_failure(d, r);
            set_aside(d);
            return 0;
        }
    }
    return 1;
}

void start_application(const char* format_version) {
    term_clear();
    int first = app_parameters().startup.startTarget == 1 ? 9 : 1;
    // The checks short-circuit, so a failed one skips those after it.
    if (!version_check(format_version) || !lookup_check() || !data_file_check()) return;
    run_flow(first);
    term_clear();
}

void runtime_take_settings(const CParameters& p) {
    // The state keeps pointers into p (language, start-up, data files, custom font), so p must
    // outlive the run.
    app_set_parameters(&p);
    rt_state_reset();
    PresentationState& state = rt_state();
    state.language = p.language.used ? &p.language : nullptr;
    state.menuFontType = p.language.menuFont;
    state.boxFontType = p.language.stringFont;
    state.messageFontType = p.language.messageFont;
    state.startup = &p.startup;
    state.dataFiles = p.dataFiles.data();
    state.readMode = p.barcode.readMode;
    if (p.startup.hasCustomFont()) {
        state.customFont = p.startup.customFont.data();
        state.customFontSize = p.startup.customFont.size();
    }
    values_reset();
    values_load_fixed(p.startup);
    db_set_error_reporter(show_database_error);
    db_runtime_start();
    app_set_goto_state(-1);
}

void runtime_main(const CParameters& p) {
    // Deleted before any data file opens, so each index is rebuilt from its data file on its first
    // open.
    delete_index_files();
    runtime_take_settings(p);

    // The items point into these for the whole run: runtime_main never returns.
    const std::string texts[3] = {rt_text(TEXT_INPUT), rt_text(TEXT_COMMUNICATE), rt_text(TEXT_UTILITIES)};
    const RtMainMenuItem items[3] = {
        {texts[0].c_str(), menu_picture(0, picture_menu_input()), input_action},
        {texts[1].c_str(), menu_picture(1, picture_menu_communicate()), communicate_action},
        {texts[2].c_str(), menu_picture(2, picture_menu_utilities()), utilities_action},
    };
    const std::string title = app_ansi_text(p.startup.terminalId);

    key_flush();
    show_start_screen();
    int index = 0;
    for (;;) {
        // -1 brings the start screen back; the loop has no exit, so the host stops the runtime by
        // unwinding out of it.
        if (rt_main_menu(rt_state().menuFontType, title.c_str(), index, items, p.startup.dateFormat) == -1)
            show_start_screen();
        wait_ms(2);
    }
}

} // namespace formwick
