// The YMODEM sender fed a hostile receiver: whatever the answers and their
// timing, nothing crashes, "complete" comes only when every byte of the
// file was acknowledged, the acknowledged count never goes back or past the
// file, and once the line falls silent the transfer ends within its
// time-outs. The first two bytes of the input give the file's size.
#include "comm/ymodem_sender.h"
#include "fuzz/common/fuzz_check.h"
#include "fuzz/common/line_script.h"

using namespace formwick;

namespace {

YmodemTimeouts quick() {
    YmodemTimeouts t;
    t.start = Millis(2000);
    t.answer = Millis(1000);
    t.tries = 4;
    t.batch_end = Millis(300);
    t.abort_linger = Millis(300);
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t file_size = (data[0] | data[1] << 8) % 5000;
    std::vector<std::uint8_t> contents(file_size);
    for (std::size_t i = 0; i < file_size; ++i) contents[i] = static_cast<std::uint8_t>(i * 31);
    YmodemSender sender("F.HIX", contents, quick(), {1700000000, 0100644});
    Millis now{0};
    sender.start(now);
    std::size_t acknowledged = 0;
    const auto check_step = [&] {
        FUZZ_CHECK(sender.take_output().size() <= 2 * (ymodem::kLongBlock + ymodem::kFrameOverhead));
        FUZZ_CHECK(sender.acknowledged() >= acknowledged && sender.acknowledged() <= file_size);
        acknowledged = sender.acknowledged();
        if (sender.outcome() == SenderOutcome::Complete) FUZZ_CHECK(sender.acknowledged() == file_size);
    };
    for (const fuzz::LineRecord& r : fuzz::read_line_script(data + 2, size - 2)) {
        if (!sender.running()) break;
        for (const Millis until = now + r.delay; now < until && sender.running();) {
            now = std::min(until, std::max(now, sender.deadline()));
            sender.tick(now);
            check_step();
        }
        // One byte at a time, as a slow line may hand them over.
        for (std::uint8_t b : r.bytes) {
            sender.receive({&b, 1}, now);
            check_step();
        }
    }
    // A silent line: the transfer ends within its time-outs.
    const Millis silent = now;
    for (int ticks = 0; sender.running(); ++ticks) {
        FUZZ_CHECK(ticks < 100);
        now = std::max(now, sender.deadline());
        sender.tick(now);
        check_step();
    }
    FUZZ_CHECK(now - silent <= Millis(30000));
    FUZZ_CHECK(sender.outcome() != SenderOutcome::Running);
    return 0;
}
