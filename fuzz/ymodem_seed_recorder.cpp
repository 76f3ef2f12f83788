// Records seeds for the transfer fuzz targets from real exchanges with
// lrzsz over a socat pty pair, in the line script form (common/line_script.h):
//
//   ymodem_seed_recorder receiver OUT FILE...   sb sends FILEs to our receiver;
//                                               OUT gets what sb said and when
//   ymodem_seed_recorder sender OUT SIZE        we send SIZE bytes to rb; OUT
//                                               gets the size and what rb said
//
// Built on demand only (it needs rb, sb and socat): the seeds it made are
// committed in ymodem_receiver/corpus and ymodem_sender/corpus.
#include "comm/file_sender.h"
#include "comm/folder_receiver.h"
#include "comm/port_transfer.h"
#include "comm/posix_transfer.h"
#include "tests/support/pty_peer.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace formwick;
namespace fs = std::filesystem;

namespace {

// Passes everything on to the transfer and writes what arrives, with the
// silence before it, as line script records.
class Recording final : public SerialTransfer {
  public:
    Recording(SerialTransfer& inner, std::ofstream& out) : inner_(inner), out_(out), last_(steady_now()) {}
    void abort(Millis now) override { inner_.abort(now); }
    void receive(std::span<const std::uint8_t> bytes, Millis now) override {
        for (std::size_t at = 0; at < bytes.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, bytes.size() - at);
            const long long tens = at == 0 ? std::min<long long>((now - last_).count() / 10, 255) : 0;
            out_.put(static_cast<char>(tens));
            out_.put(static_cast<char>(n));
            out_.write(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::streamsize>(n));
        }
        last_ = now;
        inner_.receive(bytes, now);
    }
    void tick(Millis now) override { inner_.tick(now); }
    void port_lost(const std::string& reason) override { inner_.port_lost(reason); }
    bool running() const override { return inner_.running(); }
    Millis deadline() const override { return inner_.deadline(); }

  private:
    SerialTransfer& inner_;
    std::ofstream& out_;
    Millis last_;
};

struct Quiet final : TransferObserver {
    void transfer_event(const TransferEvent& e) override { last = e; }
    TransferEvent last;
};

int fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return fail("usage: ymodem_seed_recorder receiver OUT FILE... | sender OUT SIZE");
    const std::string mode = argv[1];
    std::ofstream out(argv[2], std::ios::binary);
    test::PtyPeer peer;
    std::string why;
    if (!peer.start(why)) return fail(why);
    PosixSerialPort port;
    Quiet observer;
    std::atomic<bool> stop{false};
    if (mode == "receiver") {
        std::vector<std::string> args = {"-k"};
        for (int i = 3; i < argc; ++i) {
            fs::copy_file(argv[i], peer.folder() / fs::path(argv[i]).filename());
            args.push_back(fs::path(argv[i]).filename());
        }
        fs::create_directory(peer.folder() / "in");
        if (!peer.start_sender(args, why) || !peer.hold_far_end(why)) return fail(why);
        FolderReceiver receiver(peer.folder() / "in");
        PortTransfer transfer(port, observer);
        transfer.set_port(peer.sender_end());
        Recording recording(transfer, out);
        if (transfer.start(receiver, steady_now())) drive_transfer(recording, port, stop);
        std::printf("%s\n", transfer.last_event().text.c_str());
        return receiver.all_arrived() ? 0 : 1;
    }
    if (mode == "sender") {
        const unsigned size = static_cast<unsigned>(std::stoul(argv[3]));
        out.put(static_cast<char>(size & 0xFF));
        out.put(static_cast<char>(size >> 8));
        std::vector<char> contents(size);
        for (unsigned i = 0; i < size; ++i) contents[i] = static_cast<char>(i * 31);
        const fs::path file = peer.folder() / "F.HIX";
        std::ofstream(file, std::ios::binary).write(contents.data(), size);
        if (!peer.start_receiver({}, why) || !peer.hold_sender_end(why)) return fail(why);
        FileSender sender(file);
        PortTransfer transfer(port, observer);
        transfer.set_port(peer.sender_end());
        Recording recording(transfer, out);
        if (transfer.start(sender, steady_now())) drive_transfer(recording, port, stop);
        std::printf("%s\n", transfer.last_event().text.c_str());
        return transfer.last_event().status == TransferStatus::Complete ? 0 : 1;
    }
    return fail("unknown mode " + mode);
}
