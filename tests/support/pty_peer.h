// The independent peer of the transfer tests: lrzsz's rb (or sb) on one end
// of a pseudo-terminal pair made by socat, our side on the other end.
//
//   sender -- DIR/A ==socat== pipes -- rb, in DIR/received
//   receiver -- DIR/A ==socat== DIR/B -- sb FILES, in DIR (or on pipes)
//
// rb always runs on pipes to socat's own stdin and stdout, never on a
// terminal of its own. After each answer it sends, rb flushes its terminal's
// input; on a pseudo-terminal the sender's next block can already be there
// (a real line is far too slow for that), and on a loaded machine a block was
// now and then thrown away, the transfer then failing on a time-out. rb also
// flushes its terminal as it exits, which on a pseudo-terminal drops what it
// wrote just before and socat has not read yet, such as its cancel. On pipes
// nothing is dropped. socat ignores the end of rb's output, and rb's input
// pipe stays open here, so that socat neither stops nor fails when rb ends
// and relays rb's last bytes to the sender.
//
// Every wait is bounded, and whatever was started is ended by its process id.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace formwick::test {

// The full path of an executable found on PATH, or "" when there is none.
std::string find_program(const std::string& name);

// The lrzsz YMODEM receiver and sender under whichever name this system
// gives them.
std::string find_ymodem_receiver();
std::string find_ymodem_sender();

// What a child gets as stdin and stdout: a terminal device opened for both,
// or two descriptors of the parent; nothing when neither is given.
struct ChildStdio {
    std::string tty;
    int in = -1, out = -1;
};

// A child process started with posix_spawn.
class Child {
  public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts argv[0] (a full path) in `folder`; stderr goes to `log`.
    bool spawn(const std::vector<std::string>& argv, const std::filesystem::path& folder, const ChildStdio& io,
               const std::filesystem::path& log, std::string& why);
    // Waits at most `limit` for the child to end: its exit status, 128 +
    // the signal that ended it, or -1 when it is still running.
    int wait(std::chrono::milliseconds limit);
    bool running();
    void signal(int sig);
    // Ends the child (SIGTERM, then SIGKILL) and reaps it.
    void stop();
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// A program run to its end: its status (-1 when it did not start or did not
// end in time, and then `why` says which), and what it wrote to stdout and
// stderr.
struct ProgramRun {
    int status = -1;
    std::string out, err, why;
};

// Runs `program` (a full path) with `args` in `folder` with no input, its
// output kept in FOLDER/program.out and program.err; a run that outlasts
// `limit` is ended.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& folder, std::chrono::milliseconds limit);

// A pty pair and, on demand, the receiver on its far end.
class PtyPeer {
  public:
    PtyPeer();
    ~PtyPeer();

    // Starts socat; false with the reason when the harness cannot run.
    bool start(std::string& why);
    // The options every rb start begins with; by default -u (keep the name's
    // case) and -y (replace a file of the same name).
    void set_receiver_options(std::vector<std::string> options) { receiverOptions_ = std::move(options); }
    // Starts rb with `extra` options on pipes, socat between them and the
    // sender's end (in place of the pair start() made); false with the reason.
    bool start_receiver(const std::vector<std::string>& extra, std::string& why);
    // The same without start() first.
    bool start_with_pipes(const std::vector<std::string>& extra, std::string& why);
    // Starts sb with `args` (options, then files) in folder() on the far end,
    // or on pipes; its log is sb.log.
    bool start_sender(const std::vector<std::string>& args, std::string& why);
    bool start_sender_with_pipes(const std::vector<std::string>& args, std::string& why);

    // Keeps the sender's end open in this process too, for a sender that is
    // another program: when it exits, socat sees no hang-up and so does not
    // hang up rb's end while rb still has the last block to read (a tty
    // hang-up throws away input not yet read). A cable keeps the line too.
    bool hold_sender_end(std::string& why);
    // The same for the far end, for a peer (sb) that exits once it has sent
    // the end of its batch, before our side has read it: socat would hang
    // up our end and the last block would be lost.
    bool hold_far_end(std::string& why);
    // Writes `bytes` into the far end as if its program had: noise on the line.
    bool write_from_far_end(const std::string& bytes);

    std::string sender_end() const { return (dir_ / "A").string(); }
    std::string receiver_end() const { return (dir_ / "B").string(); }
    const std::filesystem::path& folder() const { return dir_; }
    std::filesystem::path received() const { return dir_ / "received"; }
    // The peer program (rb or sb).
    Child& receiver() { return receiver_; }
    Child& sender() { return receiver_; }
    // rb's (or sb's) messages, with its carriage returns turned into line ends.
    std::string receiver_log() const;
    std::string sender_log() const { return receiver_log(); }

  private:
    bool start_socat(const std::string& far_end, const ChildStdio& io, std::string& why);
    bool rb_argv(const std::vector<std::string>& extra, std::vector<std::string>& argv, std::string& why) const;
    bool sb_argv(const std::vector<std::string>& args, std::vector<std::string>& argv, std::string& why) const;
    bool spawn_peer(const std::vector<std::string>& argv, const std::filesystem::path& folder, const ChildStdio& io,
                    std::string& why);
    bool pipes_to_socat(const std::vector<std::string>& argv, const std::filesystem::path& folder, std::string& why);

    std::filesystem::path dir_;
    Child socat_;
    Child receiver_;
    std::vector<std::string> receiverOptions_ = {"-u", "-y"};
    int held_ = -1;       // the read end of rb's input pipe, in pipe wiring
    int heldSender_ = -1; // see hold_sender_end()
    int heldFar_ = -1;    // see hold_far_end()
};

} // namespace formwick::test
