#include "simulator/core/pcfolder/pc_folder.h"

#include "base/whole_file.h"
#include "comm/folder_sink.h"
#include "model/text_codec.h"
#include "runtime/run/terminal_calls.h"
#include "runtime/text/rt_printf.h"
#include "runtime/ui/communicate.h"

#include <strings.h>

#include <memory>
#include <string>
#include <vector>

namespace formwick {

namespace {

struct TerminalFile {
    std::string name, index;
};

struct PcFolder {
    std::filesystem::path folder;
    std::vector<TerminalFile> receivable; // the definition's data and lookup files
    PcFolderReport told;
};

// The lines of one transfer, told together at its end.
struct Report {
    std::string text;
    void add(const std::string& line) { text += (text.empty() ? "" : "\n") + line; }
    void tell(const PcFolder& pc) const {
        if (pc.told && !text.empty()) pc.told(text);
    }
};

constexpr int kProgressRow = 7;

void show_progress(const std::string& name, long long done, long long size) {
    const int percent = size > 0 ? static_cast<int>(done * 100 / size) : 100;
    rt_goto(0, kProgressRow);
    rt_printf("%-12.12S %3d%%", name.c_str(), percent);
}

// Copies one RAM disk file into the folder; false when it did not arrive whole.
bool deliver(const PcFolder& pc, FolderSink& sink, const char* name, Report& report) {
    const long long size = ramdisk_file_size(name);
    const int h = size < 0 ? -1 : file_open(name, FILE_READ);
    if (h < 0) {
        report.add(std::string(name) + " could not be read on the terminal");
        return false;
    }
    std::string reason, stored;
    bool ok = sink.open_file({name, static_cast<std::uint64_t>(size), {}}, reason);
    long long done = 0;
    std::vector<std::uint8_t> buffer(1024);
    while (ok) {
        show_progress(name, done, size);
        const long long got = file_read(h, buffer.data(), static_cast<long long>(buffer.size()));
        if (got <= 0) break;
        ok = sink.write({buffer.data(), static_cast<std::size_t>(got)}, reason);
        done += got;
    }
    file_close(h);
    ok = ok && done == size && sink.close_file(stored, reason);
    if (!ok) {
        sink.abandon_file();
        report.add(std::string(name) + " was not sent: " + (reason.empty() ? "it could not be read whole" : reason));
        return false;
    }
    show_progress(name, done, size);
    report.add(std::string(name) + " arrived as " + (pc.folder / stored).string());
    return true;
}

int transmit(const PcFolder& pc, const char* const* files, int count) {
    FolderSink sink(pc.folder);
    Report report;
    int result = 0;
    for (int i = 0; i < count && result == 0; ++i)
        if (!deliver(pc, sink, files[i], report)) result = -2;
    report.tell(pc);
    return result;
}

// The folder's file of this name, in any case; empty when there is none.
std::filesystem::path in_folder(const PcFolder& pc, const std::string& name) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(pc.folder, ec))
        if (entry.is_regular_file() && ::strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0) return entry.path();
    return {};
}

// Puts the PC's file onto the RAM disk. The file is read whole first, so one
// that cannot be read leaves the terminal's file as it was; false, with the
// reason in `why`, when it did not go on whole.
bool take(const std::filesystem::path& from, const TerminalFile& file, std::string& why) {
    std::string bytes;
    if (!read_whole_file(from, bytes, why)) return false;
    const int h = file_open(file.name.c_str(), FILE_WRITE | FILE_CREATE | FILE_TRUNCATE);
    const long long size = static_cast<long long>(bytes.size());
    const bool ok = h >= 0 && file_write(h, bytes.data(), size) == size;
    if (h >= 0) file_close(h);
    if (!ok) {
        why = "the terminal could not store it";
        return false;
    }
    // The index of a file that came anew is stale: it is built again.
    file_remove(file.index.c_str());
    return true;
}

int receive(const PcFolder& pc) {
    Report report;
    int received = 0;
    for (const TerminalFile& file : pc.receivable) {
        const std::filesystem::path from = in_folder(pc, file.name);
        if (from.empty()) continue;
        std::string why;
        if (!take(from, file, why)) {
            report.add(from.string() + " could not be put onto the terminal: " + why);
            report.tell(pc);
            return -2;
        }
        report.add(file.name + " was taken from " + from.string());
        ++received;
    }
    if (received == 0) report.add("No file in " + pc.folder.string() + " is named as one of the application's files");
    report.tell(pc);
    return received > 0 ? received : -2;
}

} // namespace

CommProtocols pc_folder_protocols(const std::filesystem::path& folder, const CParameters& definition,
                                  PcFolderReport told) {
    auto pc = std::make_shared<PcFolder>();
    pc->folder = folder;
    pc->told = std::move(told);
    auto add = [&pc](const std::u16string& name, const std::u16string& index) {
        if (!name.empty()) pc->receivable.push_back({utf16_to_utf8(name), utf16_to_utf8(index)});
    };
    for (const CParamData& d : definition.dataFiles) add(d.fileNameText(), d.indexNameText());
    for (const CParamLookup& l : definition.lookups)
        if (l.used) add(l.fileNameText(), l.indexNameText());
    CommProtocols protocols;
    protocols.ryvo_transmit = [pc](const char* const* files, int count) { return transmit(*pc, files, count); };
    protocols.ryvo_receive = [pc] { return receive(*pc); };
    return protocols;
}

} // namespace formwick
