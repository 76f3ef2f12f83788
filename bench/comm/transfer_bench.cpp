// Throughput of a transfer to lrzsz's rb over a socat pseudo-terminal pair at
// 115200 baud, as a fraction of the line rate (11520 bytes/s at 8N1), for an
// application file and for 1 MB.
//
// Two figures per file:
//   Raw      the pty as it is: it does not pace at the baud rate, so the rate
//            is set by how fast the sender, socat and rb take turns on the
//            processors (two hops each way, each a wake-up): on a loaded
//            machine it swings by a factor of ten from run to run.
//   Paced    through PacedLink, which holds each block until a 115200 baud
//            line would have carried it: the figure a cable would give.
// line_fraction counts from the start to the final event, fixed costs
// included (rb waits about a second after the EOT and another before asking
// for the next file; rb does not confirm the end of the batch, so the sender
// waits its batch_end half second); data_fraction counts only from the first block
// sent to the last one acknowledged. load_1m is the load average as the run
// ended; the machine is shared, so read the figures with it.
//
// Fleet: eight pty pairs, an rb on each, the file sent to all eight at once
// (a thread and a paced link each, as formwick-cli transmit does), against
// one paced transfer of the same file run just before: fleet_vs_one is the
// ratio of the two times (the goal is at most 1.3).
//
// Receive: 1 MB from sb (1K blocks) into the data receiver, the bytes from
// sb held back to the pace of the line (PacedReceive) and our answers paced
// too; data_fraction is the line rate reached from the first data to the
// last byte of the file.
#include "appfile/definition_file.h"
#include "appfile/definition_json.h"
#include "comm/file_sender.h"
#include "comm/folder_receiver.h"
#include "comm/port_transfer.h"
#include "comm/posix_transfer.h"
#include "model/messages.h"
#include "paced_link.h"
#include "paced_receive.h"
#include "tests/support/pty_peer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <thread>

using namespace formwick;
namespace fs = std::filesystem;

namespace {

constexpr double kLineBytesPerSecond = 115200.0 / 10.0;

double load_average() {
    std::ifstream in("/proc/loadavg");
    double one = -1;
    in >> one;
    return one;
}

// Times of the first block sent and of the last data byte acknowledged.
struct Timing final : TransferObserver {
    void transfer_event(const TransferEvent& e) override {
        const Millis now = steady_now();
        if (e.status == TransferStatus::Sending && first_block.count() == 0) first_block = now;
        if (e.status == TransferStatus::Sending && e.position == 100 && all_acked.count() == 0) all_acked = now;
        last = e;
    }
    Millis first_block{0}, all_acked{0};
    TransferEvent last;
};

fs::path application_file(const fs::path& folder) {
    std::ifstream in(std::string(FORMWICK_EXAMPLES) + "/stock.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CParameters parameters;
    CollectingSink sink;
    const fs::path path = folder / "STOCK.HIX";
    if (!definition_from_json(text, parameters, sink) || !write_definition(path, parameters, DefinitionFormat::Hix, sink)) return {};
    return path;
}

fs::path megabyte_file(const fs::path& folder) {
    std::mt19937 random(17);
    std::string bytes(1 << 20, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const fs::path path = folder / "OS1MB.HEX";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void transfer(benchmark::State& state, bool megabyte, bool paced) {
    for (auto _ : state) {
        test::PtyPeer peer;
        std::string why;
        if (!peer.start(why) || !peer.start_receiver({}, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        const fs::path file = megabyte ? megabyte_file(peer.folder()) : application_file(peer.folder());
        if (file.empty()) {
            state.SkipWithError("cannot build the example application file");
            return;
        }
        PosixSerialPort port;
        bench::PacedLink pacer(port);
        Timing timing;
        FileSender sender(file);
        PortTransfer transfer(paced ? static_cast<SerialLink&>(pacer) : port, timing);
        transfer.set_port(peer.sender_end());
        const Millis began = steady_now();
        if (transfer.start(sender, began)) drive_transfer(transfer, port, std::atomic<bool>{false});
        const Millis ended = steady_now();
        if (timing.last.status != TransferStatus::Complete) {
            state.SkipWithError(timing.last.text.c_str());
            return;
        }
        const double size = static_cast<double>(fs::file_size(file));
        const double whole = (ended - began).count() / 1000.0;
        const double data = (timing.all_acked - timing.first_block).count() / 1000.0;
        state.SetIterationTime(whole);
        state.counters["bytes"] = size;
        state.counters["bytes_per_s"] = size / whole;
        state.counters["line_fraction"] = size / whole / kLineBytesPerSecond;
        state.counters["data_fraction"] = size / data / kLineBytesPerSecond;
        state.counters["load_1m"] = load_average();
    }
}

// One paced transfer of `file` to the receiver of `peer`; the seconds it took, or
// a negative figure when it failed.
double paced_send(test::PtyPeer& peer, const fs::path& file) {
    PosixSerialPort port;
    bench::PacedLink pacer(port);
    Timing timing;
    FileSender sender(file);
    PortTransfer transfer(pacer, timing);
    transfer.set_port(peer.sender_end());
    const Millis began = steady_now();
    if (transfer.start(sender, began)) drive_transfer(transfer, port, std::atomic<bool>{false});
    if (timing.last.status != TransferStatus::Complete) return -1;
    return (steady_now() - began).count() / 1000.0;
}

void fleet(benchmark::State& state, bool megabyte) {
    constexpr int kPorts = 8;
    for (auto _ : state) {
        test::PtyPeer single;
        std::string why;
        if (!single.start(why) || !single.start_receiver({}, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        const fs::path file = megabyte ? megabyte_file(single.folder()) : application_file(single.folder());
        const double one = paced_send(single, file);
        std::vector<std::unique_ptr<test::PtyPeer>> peers;
        for (int i = 0; i < kPorts; ++i) {
            peers.push_back(std::make_unique<test::PtyPeer>());
            if (!peers.back()->start(why) || !peers.back()->start_receiver({}, why)) {
                state.SkipWithError(why.c_str());
                return;
            }
        }
        std::vector<double> took(kPorts);
        const Millis began = steady_now();
        {
            std::vector<std::jthread> senders;
            for (int i = 0; i < kPorts; ++i) senders.emplace_back([&, i] { took[i] = paced_send(*peers[i], file); });
        }
        const double all = (steady_now() - began).count() / 1000.0;
        if (one < 0 || *std::min_element(took.begin(), took.end()) < 0) {
            state.SkipWithError("a transfer failed");
            return;
        }
        state.SetIterationTime(all);
        state.counters["bytes"] = static_cast<double>(fs::file_size(file));
        state.counters["one_s"] = one;
        state.counters["fleet_s"] = all;
        state.counters["fleet_vs_one"] = all / one;
        state.counters["load_1m"] = load_average();
    }
}

// When the file under way started arriving and when it was all there.
struct ReceiveTiming final : TransferObserver {
    void transfer_event(const TransferEvent& e) override {
        const Millis now = steady_now();
        if (e.status == TransferStatus::Receiving && first_data.count() == 0 && e.position > 0) first_data = now;
        if (e.status == TransferStatus::Receiving && e.position == 100 && all_there.count() == 0) all_there = now;
        last = e;
    }
    Millis first_data{0}, all_there{0};
    TransferEvent last;
};

void BM_PacedReceive1MB(benchmark::State& state) {
    for (auto _ : state) {
        test::PtyPeer peer;
        std::string why;
        const fs::path file = megabyte_file(peer.folder());
        fs::create_directory(peer.folder() / "in");
        if (!peer.start(why) || !peer.start_sender({"-k", file.filename()}, why) || !peer.hold_far_end(why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        PosixSerialPort port;
        bench::PacedLink pacer(port);
        ReceiveTiming timing;
        FolderReceiver receiver(peer.folder() / "in");
        PortTransfer transfer(pacer, timing);
        transfer.set_port(peer.sender_end());
        bench::PacedReceive paced(transfer, kDefaultBaud);
        const Millis began = steady_now();
        if (transfer.start(receiver, began)) drive_transfer(paced, port, std::atomic<bool>{false});
        const Millis ended = steady_now();
        if (!receiver.all_arrived()) {
            state.SkipWithError(timing.last.text.c_str());
            return;
        }
        const double size = static_cast<double>(fs::file_size(file));
        // The first event with data comes after the first block: count it in.
        const double data = (timing.all_there - timing.first_data).count() / 1000.0 + 1029.0 / kLineBytesPerSecond;
        state.SetIterationTime((ended - began).count() / 1000.0);
        state.counters["bytes"] = size;
        state.counters["line_fraction"] = size / ((ended - began).count() / 1000.0) / kLineBytesPerSecond;
        state.counters["data_fraction"] = size / data / kLineBytesPerSecond;
        state.counters["load_1m"] = load_average();
    }
}

void BM_FleetHix(benchmark::State& state) { fleet(state, false); }
void BM_Fleet1MB(benchmark::State& state) { fleet(state, true); }

void BM_RawHix(benchmark::State& state) { transfer(state, false, false); }
void BM_Raw1MB(benchmark::State& state) { transfer(state, true, false); }
void BM_PacedHix(benchmark::State& state) { transfer(state, false, true); }
void BM_Paced1MB(benchmark::State& state) { transfer(state, true, true); }

BENCHMARK(BM_RawHix)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Raw1MB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PacedHix)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Paced1MB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FleetHix)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Fleet1MB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PacedReceive1MB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
