/*
 * Ties a run's Communicate transfers to a folder on the PC. pc_folder_protocols gathers the
 * definition's data and lookup file names into a shared PcFolder and returns transmit and receive
 * callbacks that hold it. Transmit copies the named RAM disk files through a FolderSink, drawing
 * progress on the simulated screen. Receive copies the matching folder files onto the RAM disk and
 * removes their indexes.
 */
#include "cli/pcfolder/pc_folder.h"

#include "comm/folder_sink.h"
#include "model/text_codec.h"
#include "runtime/services/terminal.h"
#include "runtime/text/rt_printf.h"
#include "runtime/ui/communicate.h"

#include <strings.h>

#include <memory>
#include <string>
#include <vector>

namespace formwick::cli {

namespace {

struct TerminalFile {
    std::string name, index;
};

struct PcFolder {
    std::filesystem::path folder;
    std::vector<TerminalFile> receivable; // the definition's data and lookup files
};

constexpr int kProgressRow = 7;

void show_progress(const std::string& name, long long done, long long size) {
    // An integer percentage: 512 of 2048 bytes gives 25. A zero-length file shows 100 rather than
    // dividing by zero.
    const int percent = size > 0 ? static_cast<int>(done * 100 / size) : 100;
    rt_goto(0, kProgressRow);
    rt_printf("%-12.12S %3d%%", name.c_str(), percent);
}

// Copies one RAM disk file into the folder; false when it did not arrive whole.
bool deliver(FolderSink& sink, const char* name) {
    const long long size = ramdisk_file_size(name);
    // A negative size means the file is not on the RAM disk, so it is not opened and the delivery
    // fails.
    const int h = size < 0 ? -1 : file_open(name, FILE_READ);
    if (h < 0) return false;
    std::string reason, stored;
    bool ok = sink.open_file({name, static_cast<std::uint64_t>(size), {}}, reason);
    long long done = 0;
    std::vector<std::uint8_t> buffer(1024);
    while (ok) {
        // Progress is drawn before each read, so the last chunk shows only through the draw after
        // a successful close.
        show_progress(name, done, size);
        const long long got = file_read(h, buffer.data(), static_cast<long long>(buffer.size()));
        if (got <= 0) break;
        ok = sink.write({buffer.data(), static_cast<std::size_t>(got)}, reason);
        done += got;
    }
    file_close(h);
    // A short read or an early end leaves done different from size. That, or any refusal by the
    // sink, abandons the partial file instead of keeping it.
    ok = ok && done == size && sink.close_file(stored, reason);
    if (!ok) sink.abandon_file();
    else show_progress(name, done, size);
    return ok;
}

int transmit(const PcFolder& pc, const char* const* files, int count) {
    FolderSink sink(pc.folder);
    for (int i = 0; i < count; ++i)
        if (!deliver(sink, files[i])) return -2;
    return 0;
}

// The folder's file of this name, in any case; empty when there is none.
std::filesystem::path in_folder(const PcFolder& pc, const std::string& name) {
    std::error_code ec;
    // An error opening the folder just ends the loop with an empty result. The comparison ignores
    // case, so "DATA1.TXT" matches "Data1.txt", and the first match in directory order wins.
    for (const auto& entry : std::filesystem::directory_iterator(pc.folder, ec))
        if (entry.is_regular_file() && ::strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0) return entry.path();
    return {};
}

bool take(const std::filesystem::path& from, const TerminalFile& file) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    const int h = file_open(file.name.c_str(), FILE_WRITE | FILE_CREATE | FILE_TRUNCATE);
    bool ok = h >= 0;
    char buffer[1024];
    for (std::size_t got; ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        ok = file_write(h, buffer, static_cast<long long>(got)) == static_cast<long long>(got);
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (h >= 0) file_close(h);
    // The index of a file that came anew is stale: it is built again.
    if (ok) file_remove(file.index.c_str());
    return ok;
}

int receive(const PcFolder& pc) {
    int received = 0;
    for (const TerminalFile& file : pc.receivable) {
        const std::filesystem::path from = in_folder(pc, file.name);
        if (from.empty()) continue;
        if (!take(from, file)) return -2;
        ++received;
    }
    // Returns the number of files taken. A folder holding none of them counts as failure, -2, the
    // same as a failed copy.
    return received > 0 ? received : -2;
}

} // namespace

CommProtocols pc_folder_protocols(const std::filesystem::path& folder, const CParameters& definition) {
    auto pc = std::make_shared<PcFolder>();
    pc->folder = folder;
    auto add = [&pc](const std::u16string& name, const std::u16string& index) {
        // An entry with an empty file name is skipped, and only lookups marked used are added.
        if (!name.empty()) pc->receivable.push_back({utf16_to_utf8(name), utf16_to_utf8(index)});
    };
    for (const CParamData& d : definition.dataFiles) add(d.fileNameText(), d.indexNameText());
    for (const CParamLookup& l : definition.lookups)
        if (l.used) add(l.fileNameText(), l.indexNameText());
    CommProtocols protocols;
    // Both callbacks share the PcFolder through the shared_ptr, which keeps it alive as long as
    // either callback exists.
    protocols.ryvo_transmit = [pc](const char* const* files, int count) { return transmit(*pc, files, count); };
    protocols.ryvo_receive = [pc] { return receive(*pc); };
    return protocols;
}

} // namespace formwick::cli
