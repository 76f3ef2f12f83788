// The YMODEM receiver and its folder sink fed a hostile sender: whatever the
// bytes and their timing, nothing crashes, nothing is ever written outside
// the folder (no name, no part file), a file only ever gets whole blocks of
// at most 1024 bytes and never more than its header's size, what the
// receiver sends stays small, and once the line falls silent the transfer
// ends within its time-outs.
#include "comm/folder_sink.h"
#include "comm/ymodem_receiver.h"
#include "fuzz/common/fuzz_check.h"
#include "fuzz/common/line_script.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

using namespace formwick;
namespace fs = std::filesystem;

namespace {

char g_root[] = "/tmp/formwick-fuzz-rx-XXXXXX";

// The folder of this process: ROOT/in; ROOT must never hold anything else.
// It is removed as the process ends.
fs::path root() {
    static const bool made = [] {
        FUZZ_CHECK(::mkdtemp(g_root) != nullptr);
        fs::create_directory(fs::path(g_root) / "in");
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(g_root, ec);
        });
        return true;
    }();
    (void)made;
    return g_root;
}

// Forwards to the folder sink and checks what the receiver hands over.
struct CheckingSink final : ReceiveSink {
    explicit CheckingSink(const fs::path& folder) : sink(folder) {}
    bool open_file(const ymodem::FileHeader& header, std::string& reason) override {
        FUZZ_CHECK(!open);
        open = sink.open_file(header, reason);
        size = header.size;
        written = 0;
        return open;
    }
    bool write(std::span<const std::uint8_t> bytes, std::string& reason) override {
        FUZZ_CHECK(open);
        FUZZ_CHECK(!bytes.empty() && bytes.size() <= ymodem::kLongBlock);
        written += bytes.size();
        FUZZ_CHECK(!size || written <= *size);
        return sink.write(bytes, reason);
    }
    bool close_file(std::string& stored, std::string& reason) override {
        FUZZ_CHECK(open);
        open = false;
        const bool kept = sink.close_file(stored, reason);
        if (kept) {
            FUZZ_CHECK(!stored.empty() && stored.find('/') == std::string::npos && stored[0] != '.');
            FUZZ_CHECK(fs::file_size(sink.folder() / stored) == written);
        }
        return kept;
    }
    void abandon_file() override {
        open = false;
        sink.abandon_file();
    }

    FolderSink sink;
    bool open = false;
    std::optional<std::uint64_t> size;
    std::uint64_t written = 0;
};

ReceiverTimeouts quick() {
    ReceiverTimeouts t;
    t.start = Millis(2000);
    t.request = Millis(500);
    t.answer = Millis(1000);
    t.gap = Millis(300);
    t.quiet = Millis(100);
    t.tries = 4;
    t.abort_linger = Millis(300);
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = root() / "in";
    {
        CheckingSink sink(folder);
        YmodemReceiver receiver(sink, quick());
        Millis now{0};
        receiver.start(now);
        for (const fuzz::LineRecord& r : fuzz::read_line_script(data, size)) {
            if (!receiver.running()) break;
            // The time passes in steps no longer than the receiver's own deadlines.
            for (const Millis until = now + r.delay; now < until && receiver.running();) {
                now = std::min(until, std::max(now, receiver.deadline()));
                receiver.tick(now);
                FUZZ_CHECK(receiver.take_output().size() <= 64);
            }
            receiver.receive(r.bytes, now);
            // At most an ACK, a request and a burst of CANs per byte taken.
            FUZZ_CHECK(receiver.take_output().size() <= 16 * (r.bytes.size() + 1));
        }
        // A silent line: the transfer ends within its time-outs.
        const Millis silent = now;
        for (int ticks = 0; receiver.running(); ++ticks) {
            FUZZ_CHECK(ticks < 200);
            now = std::max(now, receiver.deadline());
            receiver.tick(now);
            receiver.take_output();
        }
        FUZZ_CHECK(now - silent <= Millis(30000));
        FUZZ_CHECK(receiver.outcome() != ReceiverOutcome::Running);
        FUZZ_CHECK(!sink.open);
    }
    // Nothing outside the folder, nothing half-written inside it.
    for (const auto& e : fs::directory_iterator(root())) FUZZ_CHECK(e.path() == folder);
    for (const auto& e : fs::directory_iterator(folder)) {
        FUZZ_CHECK(e.is_regular_file());
        FUZZ_CHECK(e.path().extension() != ".part");
        fs::remove(e.path());
    }
    return 0;
}
