/*
 * Starts and ends child processes with posix_spawn, runs a program to its end with its output kept
 * in files, and wires the lrzsz YMODEM peer to socat. PtyPeer owns a fresh folder under /tmp, in
 * which socat makes the links A and B. start() makes two pseudo-terminals. The pipe variants
 * instead put rb or sb on two pipes and start socat with STDIO on the other pipe ends. The peer,
 * rb or sb, always runs in the single Child receiver_ and logs to rb.log.
 */
#include "tests/support/pty_peer.h"

#include "tests/support/files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn is handed the parent's environment through this.
extern char** environ;

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace formwick::test {

using formwick::testing::read_file;

namespace {

constexpr milliseconds kStartLimit{5000}; // for socat to make its links

} // namespace

// Searches PATH in order and returns the first entry that is executable. An empty entry means the
// current folder, and /usr/bin then /bin are searched when PATH is unset.
std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

std::string find_ymodem_receiver() {
    for (const char* name : {"rb", "lrb"}) {
        const std::string found = find_program(name);
        if (!found.empty()) return found;
    }
    return "";
}

std::string find_ymodem_sender() {
    for (const char* name : {"sb", "lsb"}) {
        const std::string found = find_program(name);
        if (!found.empty()) return found;
    }
    return "";
}

Child::~Child() { stop(); }

// The file actions run in the child in this order: a tty is opened as fd 0 and copied to 1,
// explicit descriptors then replace 0 and 1, stderr goes to `log` truncated, and the chdir comes
// last. A relative log path is therefore taken from the parent's folder. dup2 clears close-on-exec
// on the copy, so pipe ends made with O_CLOEXEC survive as 0 and 1.
bool Child::spawn(const std::vector<std::string>& argv, const fs::path& folder, const ChildStdio& io,
                  const fs::path& log, std::string& why) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!io.tty.empty()) {
        posix_spawn_file_actions_addopen(&actions, 0, io.tty.c_str(), O_RDWR | O_NOCTTY, 0);
        posix_spawn_file_actions_adddup2(&actions, 0, 1);
    }
    if (io.in >= 0) posix_spawn_file_actions_adddup2(&actions, io.in, 0);
    if (io.out >= 0) posix_spawn_file_actions_adddup2(&actions, io.out, 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // posix_spawn does no PATH search, so argv[0] must be a path. The argument pointers stay valid
    // because `argv` outlives the call.
    const int err = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        pid_ = -1;
        why = "cannot start " + argv[0] + ": " + std::strerror(err);
        return false;
    }
    // Reset so that a reused Child does not report the previous run's status.
    status_ = -1;
    return true;
}

// Polls waitpid every 10 ms until the limit passes, and a limit of 0 checks once. Once the child
// is reaped, pid_ is -1 and later calls return the saved status. A child ended by SIGTERM (15)
// gives 143, and a waitpid error also gives -1.
int Child::wait(milliseconds limit) {
    if (pid_ < 0) return status_;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int raw = 0;
        const pid_t r = ::waitpid(pid_, &raw, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return status_;
        }
        if (r < 0 || std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(milliseconds(10));
    }
}

// A child still running when `limit` passes is stopped by `child`'s destructor on return, after
// both output files were read.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
                       milliseconds limit) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const fs::path out = folder / "program.out", err = folder / "program.err";
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Child child;
    ProgramRun run;
    const bool started = child.spawn(argv, folder, {"", -1, fd}, err, run.why);
    ::close(fd);
    if (started) run.status = child.wait(limit);
    if (started && run.status == -1) run.why = program + " did not end in time";
    run.out = read_file(out);
    run.err = read_file(err);
    return run;
}

// wait() also returns -1 for a Child that never started (pid_ -1, status_ -1), so pid_ > 0 tells
// that case apart.
bool Child::running() { return wait(milliseconds(0)) == -1 && pid_ > 0; }

void Child::signal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
}

// Each stage gets 2 s to end the child, and the last wait's result is not checked.
void Child::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT); // a stopped child would not act on SIGTERM
    ::kill(pid_, SIGTERM);
    if (wait(milliseconds(2000)) != -1) return;
    ::kill(pid_, SIGKILL);
    wait(milliseconds(2000));
}

PtyPeer::PtyPeer() {
    char name[] = "/tmp/formwick-pty-XXXXXX";
    // On failure dir_ stays empty, and start_socat reports it. received() is made up front as rb's
    // working folder.
    if (const char* made = ::mkdtemp(name)) {
        dir_ = made;
        fs::create_directory(received());
    }
}

PtyPeer::~PtyPeer() {
    // The peer is stopped before socat, and both are stopped before the folder holding their links
    // and logs is removed.
    receiver_.stop();
    socat_.stop();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
    if (held_ >= 0) ::close(held_);
    if (heldSender_ >= 0) ::close(heldSender_);
    if (heldFar_ >= 0) ::close(heldFar_);
}

bool PtyPeer::hold_far_end(std::string& why) {
    heldFar_ = ::open(receiver_end().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (heldFar_ < 0) why = "cannot open " + receiver_end() + ": " + std::strerror(errno);
    return heldFar_ >= 0;
}

bool PtyPeer::write_from_far_end(const std::string& bytes) {
    // Uses the held far end when there is one, and otherwise opens B just for this write. A short
    // write counts as failure.
    const int fd = heldFar_ >= 0 ? heldFar_ : ::open(receiver_end().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd != heldFar_) ::close(fd);
    return ok;
}

bool PtyPeer::hold_sender_end(std::string& why) {
    heldSender_ = ::open(sender_end().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (heldSender_ < 0) why = "cannot open " + sender_end() + ": " + std::strerror(errno);
    return heldSender_ >= 0;
}

// Both sides are raw pseudo-terminals without echo: A for our side and B for the far end.
bool PtyPeer::start(std::string& why) { return start_socat("pty,raw,echo=0,link=" + receiver_end(), {}, why); }

bool PtyPeer::start_socat(const std::string& far_end, const ChildStdio& io, std::string& why) {
    if (dir_.empty()) {
        why = std::string("cannot make a folder in /tmp: ") + std::strerror(errno);
        return false;
    }
    const std::string socat = find_program("socat");
    if (socat.empty()) {
        why = "socat is not installed (Debian package socat), so there is no pseudo-terminal pair";
        return false;
    }
    // -d -d makes socat log its progress to stderr, which spawn sends to socat.log.
    const std::vector<std::string> argv = {socat, "-d", "-d", "pty,raw,echo=0,link=" + sender_end(), far_end};
    if (!socat_.spawn(argv, dir_, io, dir_ / "socat.log", why)) return false;
    // With a pipe on socat's stdin, only link A is made, so only A is waited for. Otherwise both A
    // and B are polled every 10 ms for up to kStartLimit.
    const bool two_ptys = io.in < 0;
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    while (!(fs::exists(sender_end()) && (!two_ptys || fs::exists(receiver_end())))) {
        if (!socat_.running() || std::chrono::steady_clock::now() >= until) {
            why = "socat made no pseudo-terminal pair (see " + (dir_ / "socat.log").string() + ")";
            return false;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    return true;
}

bool PtyPeer::start_receiver(const std::vector<std::string>& extra, std::string& why) {
    // rb goes on pipes, in place of the pair start() made: see pty_peer.h.
    socat_.stop();
    std::error_code ignored;
    fs::remove(sender_end(), ignored);
    fs::remove(receiver_end(), ignored);
    return start_with_pipes(extra, why);
}

bool PtyPeer::start_with_pipes(const std::vector<std::string>& extra, std::string& why) {
    std::vector<std::string> argv;
    return rb_argv(extra, argv, why) && pipes_to_socat(argv, received(), why);
}

bool PtyPeer::rb_argv(const std::vector<std::string>& extra, std::vector<std::string>& argv, std::string& why) const {
    const std::string rb = find_ymodem_receiver();
    if (rb.empty()) {
        why = "the YMODEM receiver rb is not installed (Debian package lrzsz)";
        return false;
    }
    argv = {rb};
    // The default options come first, so with the defaults argv is rb -u -y followed by `extra`.
    argv.insert(argv.end(), receiverOptions_.begin(), receiverOptions_.end());
    argv.insert(argv.end(), extra.begin(), extra.end());
    return true;
}

bool PtyPeer::sb_argv(const std::vector<std::string>& args, std::vector<std::string>& argv, std::string& why) const {
    const std::string sb = find_ymodem_sender();
    if (sb.empty()) {
        why = "the YMODEM sender sb is not installed (Debian package lrzsz)";
        return false;
    }
    argv = {sb};
    argv.insert(argv.end(), args.begin(), args.end());
    return true;
}

bool PtyPeer::start_sender_with_pipes(const std::vector<std::string>& args, std::string& why) {
    std::vector<std::string> argv;
    return sb_argv(args, argv, why) && pipes_to_socat(argv, dir_, why);
}

bool PtyPeer::pipes_to_socat(const std::vector<std::string>& argv, const fs::path& folder, std::string& why) {
    int to_peer[2], from_peer[2];
    if (::pipe2(to_peer, O_CLOEXEC) != 0) {
        why = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(from_peer, O_CLOEXEC) != 0) {
        why = std::string("cannot make a pipe: ") + std::strerror(errno);
        ::close(to_peer[0]);
        ::close(to_peer[1]);
        return false;
    }
    // The peer reads to_peer[0] and writes from_peer[1], while socat reads from_peer[0] and writes
    // to_peer[1]. The parent's other copies are closed afterwards, so that socat sees the end of
    // from_peer once the peer exits.
    const bool ok = spawn_peer(argv, folder, {"", to_peer[0], from_peer[1]}, why) &&
                    start_socat("STDIO,ignoreeof", {"", from_peer[0], to_peer[1]}, why);
    // Held open so that socat's writes to an ended peer do not fail (and end
    // socat) before it has relayed the peer's last bytes.
    held_ = to_peer[0];
    for (int fd : {to_peer[1], from_peer[0], from_peer[1]}) ::close(fd);
    return ok;
}

bool PtyPeer::start_sender(const std::vector<std::string>& args, std::string& why) {
    std::vector<std::string> argv;
    // sb gets the far-end terminal B as both stdin and stdout and runs in the peer's folder.
    return sb_argv(args, argv, why) && spawn_peer(argv, dir_, {receiver_end(), -1, -1}, why);
}

bool PtyPeer::spawn_peer(const std::vector<std::string>& argv, const fs::path& folder, const ChildStdio& io,
                         std::string& why) {
    return receiver_.spawn(argv, folder, io, dir_ / "rb.log", why);
}

std::string PtyPeer::receiver_log() const {
    std::string text = read_file(dir_ / "rb.log");
    // Each carriage return becomes a line end, so text rewritten over one terminal line shows as
    // separate lines.
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

} // namespace formwick::test
