/*
 * Maps a runtime text id to its built-in English text. When the presentation state holds a
 * language whose used flag is set, a filled translation slot is returned in its place. Ids fall
 * into three ranges: labels from 0, box words from TEXT_ERROR and messages from
 * MSG_DATA_FILE_OPEN. Each range is backed by one built-in array and one group of translation
 * slots. The builtin span functions expose the same arrays in slot order, so they can be shown
 * beside the translations.
 */
#include "runtime/ui/texts.h"

#include "runtime/run/presentation_state.h"

#include <cstring>

namespace formwick {

namespace {

const char* const kLabels[] = {
    "Input", "Communicate", "Utilities", "Version", "Time & date", "Power & memory",
    "Disk menu", "Browse", "Format", "Ryvo", "Transmit", "Receive",
};

const char* const kBoxWords[] = {
    "Error", "Warning", "Information", "Press any key", "Yes", "No", "Enter password",
};

const char* const kMessages[] = {
    "Data file already open!",
    "Lookup file database error!",
    "Ryvo communication error!",
    "User aborted communication protocol!",
    "No data file(s) are defined!",
    "No lookup file(s) defined!",
    "No files on disk!",
    "Are you sure you want to delete the data file(s)?",
    "Are you sure you want to delete this file?",
    "All data will be lost, Format ramdisk now?",
    "Set entered time or date! Continue?",
    "Wrong password entered!",
    "Wrong data type!",
    "Data too short!",
    "Ramdisk full, data not stored!",
    "Under or overflow numeric or real!",
    "Error in systemsetting(s)!",
    "Battery low, please recharge!",
    "No build application loaded!",
    "Build application version too old!",
    "Do you want to use the set time and date?",
    "Cannot open/create database.",
    "Cannot open/create index.",
    "Duplicate item found in database.",
    "search item not found in database.",
    "Cannot read from database.",
    "Cannot write to database.",
    "Cannot read from index.",
    "Cannot write to index.",
    "File does not exist.",
    "Cannot search data file.",
    "Cannot search lookup file.",
    "Database has wrong format.",
};

// The counts come from the arrays themselves, so adding a text widens its id range in rt_text with
// no other edit; with 12 labels, ids 0..11 are labels.
constexpr int kLabelCount = sizeof kLabels / sizeof kLabels[0];
constexpr int kBoxWordCount = sizeof kBoxWords / sizeof kBoxWords[0];
constexpr int kMessageCount = sizeof kMessages / sizeof kMessages[0];

// A translated slot, or null when it is empty. A slot without its
// terminating zero is not trusted.
template <std::size_t N> const char* translated(const Text<N>& slot) {
    // An empty first byte means no translation. A slot with no zero anywhere in its N bytes is
    // refused, so the returned pointer never runs past the slot.
    if (slot[0] == '\0' || std::memchr(slot.data(), '\0', N) == nullptr) return nullptr;
    return slot.data();
}

} // namespace

std::span<const char* const> rt_builtin_labels() { return kLabels; }
std::span<const char* const> rt_builtin_box_words() { return kBoxWords; }
std::span<const char* const> rt_builtin_messages() { return kMessages; }
std::array<std::span<const char* const>, 3> rt_builtin_groups() {
    return {rt_builtin_labels(), rt_builtin_box_words(), rt_builtin_messages()};
}

// Ids between the ranges (12..19, 27..99) and negative ids match no branch and return the empty
// built-in text. Ids past the last message fall back to the TEXT_ERROR box word through one
// recursive call. Example: id 101 gives kMessages[1], or the text in message slot 1 when that slot
// is filled.
const char* rt_text(int id) {
    const CParamLanguage* language = rt_state().language;
    const bool use = language != nullptr && language->used != 0;
    const char* built_in = "";
    const char* translation = nullptr;
    if (id >= 0 && id < kLabelCount) {
        built_in = kLabels[id];
        // The translation slot index is the offset inside the id range, so the slot order must
        // follow the order of the built-in array.
        if (use) translation = translated(language->menuTexts[static_cast<std::size_t>(id)]);
    } else if (id >= TEXT_ERROR && id < TEXT_ERROR + kBoxWordCount) {
        built_in = kBoxWords[id - TEXT_ERROR];
        if (use) translation = translated(language->stringTexts[static_cast<std::size_t>(id - TEXT_ERROR)]);
    } else if (id >= MSG_DATA_FILE_OPEN && id < MSG_DATA_FILE_OPEN + kMessageCount) {
        built_in = kMessages[id - MSG_DATA_FILE_OPEN];
        if (use) translation = translated(language->messageTexts[static_cast<std::size_t>(id - MSG_DATA_FILE_OPEN)]);
    } else if (id >= MSG_DATA_FILE_OPEN + kMessageCount) {
        return rt_text(TEXT_ERROR);
    }
    return translation ? translation : built_in;
}

} // namespace formwick
