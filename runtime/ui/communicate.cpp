/*
 * Runs the Communicate item. The startup protocol setting picks either a network transfer (Ryvo)
 * or a serial transfer (Xaplink), and each one calls the run's installed protocol or, where none
 * is set, the PC protocol from rt_pc_protocols. A network transfer offers Transmit only when a
 * defined data file exists on the RAM disk, and it sends those files by name. After a successful
 * send it may delete them and their indexes; after a receive it removes the stale indexes. Any
 * other result is reported as aborted or as an error in a message box.
 */
#include "runtime/ui/communicate.h"

#include "model/text_codec.h"
#include "runtime/pictures/pictures.h"
#include "runtime/run/presentation_state.h"
#include "runtime/run/terminal_calls.h"
#include "runtime/text/center.h"
#include "runtime/text/font.h"
#include "runtime/text/rt_printf.h"
#include "runtime/ui/list.h"
#include "runtime/ui/message.h"
#include "runtime/ui/texts.h"

#include <string>
#include <vector>

namespace formwick {

namespace {

// The startup deleteData value under which transmitted data files and their indexes are removed
// after a successful send.
constexpr int kDeleteDataOnCommunication = 3;

// The PC receive waits for the clear key and reports an abort, so no file ever counts as received
// and no index is removed.
int pc_ryvo_receive() {
    key_wait_for(1, KEY_CLEAR);
    return PROTOCOL_ABORTED;
}

int pc_ryvo_transmit(const char* const*, int) {
    key_wait_for(1, KEY_CLEAR);
    return PROTOCOL_ABORTED;
}

// The PC Xaplink takes any one key and returns the abort code, which serial_transfer reports as
// aborted because it is negative.
int pc_xaplink() {
    key_get();
    return PROTOCOL_ABORTED;
}

// The data file name and its index file name, both converted from UTF-16 to UTF-8.
struct DataFileNames {
    std::string data, index;
};

// The defined data files (those with fields) that exist on the RAM disk.
std::vector<DataFileNames> existing_data_files() {
    std::vector<DataFileNames> files;
    // Without a data file table there is nothing to send; otherwise each of the three slots is
    // checked.
    if (rt_state().dataFiles == nullptr) return files;
    for (int i = 0; i < 3; ++i) {
        const CParamData& d = rt_state().dataFiles[i];
        if (d.fieldCount <= 0) continue;
        DataFileNames names{utf16_to_utf8(d.fileNameText()), utf16_to_utf8(d.indexNameText())};
        // A negative RAM disk size is taken to mean the file is absent, and a slot with an empty
        // name is skipped.
        if (!names.data.empty() && ramdisk_file_size(names.data.c_str()) >= 0) files.push_back(names);
    }
    return files;
}

void success_sound() { sound(5, 32, TONE_600HZ, TONE_1000HZ, TONE_1500HZ, 0); }

void network_transfer() {
    const std::vector<DataFileNames> files = existing_data_files();
    std::vector<RtMenuItem> items;
    // Transmit is listed only when there is something to send, so the choice index means different
    // things: with files, 0 is transmit and 1 is receive; without files, 0 is receive.
    if (!files.empty()) items.push_back({rt_text(TEXT_TRANSMIT), nullptr});
    items.push_back({rt_text(TEXT_RECEIVE), nullptr});
    const int choice = rt_list(rt_text(TEXT_RYVO), items.data(), static_cast<int>(items.size()));
    // A negative choice means the list was left with clear.
    if (choice < 0) return;
    const bool transmit = !files.empty() && choice == 0;

    rt_use_builtin_font(3);
    rt_goto(0, 0);
    rt_center("Ryvo", true);
    display_image(95, 16, transmit ? picture_transmit() : picture_receive());

    const CommProtocols pc = rt_pc_protocols();
    int result;
    if (transmit) {
        std::vector<const char*> names;
        for (const auto& f : files) names.push_back(f.data.c_str());
        // The run's own protocol is used when it is set; otherwise the PC one is used.
        const auto& send = rt_protocols().ryvo_transmit ? rt_protocols().ryvo_transmit : pc.ryvo_transmit;
        result = send(names.data(), static_cast<int>(names.size()));
    } else {
        const auto& receive = rt_protocols().ryvo_receive ? rt_protocols().ryvo_receive : pc.ryvo_receive;
        result = receive();
    }

    // A transmit succeeds on 0, while a receive succeeds on a positive result, taken as the count
    // of files received.
    if (transmit && result == 0) {
        success_sound();
        const CParamStartup* s = rt_state().startup;
        if (s != nullptr && s->deleteData == kDeleteDataOnCommunication) {
            for (const auto& f : files) {
                file_remove(f.data.c_str());
                file_remove(f.index.c_str());
            }
        }
    } else if (!transmit && result > 0) {
        success_sound();
        // Received data files make their indexes stale: they are built again.
        for (std::size_t i = 0; i < files.size() && i < static_cast<std::size_t>(result); ++i)
            file_remove(files[i].index.c_str());
    } else if (result == PROTOCOL_ABORTED) {
        rt_message(rt_text(MSG_USER_ABORTED), MSG_ERROR);
    } else {
        rt_message(rt_text(MSG_RYVO_ERROR), MSG_ERROR);
    }
}

void serial_transfer() {
    rt_goto(0, 0);
    rt_center("Xaplink", true);
    const CommProtocols pc = rt_pc_protocols();
    const auto& run = rt_protocols().xaplink ? rt_protocols().xaplink : pc.xaplink;
    // Only a negative result is reported; zero or positive ends silently.
    if (run() < 0) rt_message(rt_text(MSG_USER_ABORTED), MSG_ERROR);
}

} // namespace

CommProtocols rt_pc_protocols() { return CommProtocols{pc_ryvo_receive, pc_ryvo_transmit, pc_xaplink}; }

void communicate_menu() {
    rt_select_font(rt_state().menuFontType);
    term_clear();
    const CParamStartup* s = rt_state().startup;
    // Protocol 1 selects the network transfer; any other value, or no startup parameters at all,
    // selects the serial one.
    if (s != nullptr && s->protocol == 1) network_transfer();
    else serial_transfer();
    term_clear();
}

} // namespace formwick
