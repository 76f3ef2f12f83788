// KeyScriptRecorder: writes the key script of a run as a person uses the
// terminal, for the player to replay to the same screens.
//
// It hears the run's input from the terminal host (input_listener.h) and
// turns it into script lines:
// - digits and points typed outside alpha mode become one line ("8712345");
//   letters and signs (multi-tap letters, letters of the PC keyboard) become
//   TYPE "..." together with the digits around them;
// - other keys become key lines, repeats one line (DOWN x3), with ALPHA ON
//   or ALPHA OFF before them where alpha mode changes what they send;
// - a trigger press whose read takes an entered barcode becomes SCAN "...";
//   a trigger whose barcode entry was cancelled writes nothing;
// - the time-outs the runtime took become WAIT lines as long as the time
//   that passed (time-outs in a row make one WAIT), rounded up to a tenth of
//   a second so the same time-outs happen on replay. Time that passes while
//   the terminal waits for a key writes nothing.
// Checks (EXPECT lines) are added between the events as they come.
//
// Safe to call from any thread; the host calls it outside its own locks.
#pragma once

#include "runtime/services/records.h"
#include "simulator/core/host/input_listener.h"
#include "simulator/core/keys/key_list.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace formwick {

struct RecordingStart {
    std::string definition;     // the definition's file name, for the header
    std::filesystem::path definitionPath; // where it is, for the DEFINITION line (empty: unsaved)
    TerminalModel model = TerminalModel::KTM3300;
    DateRecord date;            // the terminal's date and time when the recording began
    TimeRecord time;
    bool alpha = false;         // alpha mode then
};

class KeyScriptRecorder final : public InputListener {
public:
    explicit KeyScriptRecorder(RecordingStart start);

    void key_sent(int code) override;
    void letter_committed(int letter) override;
    void alpha_changed(bool on) override;
    void barcode_entered(const std::optional<std::string>& text) override;
    void timed_out(HostClock::Millis started, HostClock::Millis at) override;

    // Adds lines (checks) after what was recorded so far.
    void add_lines(const std::vector<std::string>& lines);
    // The RAM disk files the script puts on the RAM disk before the run, as
    // paths relative to the script's folder.
    void set_files(std::vector<std::string> paths);
    // The DEFINITION line's path, relative to the script's folder (empty:
    // no DEFINITION line).
    void set_definition(std::string path);
    // How many input and check lines have been recorded.
    std::size_t line_count();

    // The whole script: the header (definition, model, date, how to replay
    // it as `name`, DEFINITION, MODEL, CLOCK, FILE lines), then the recorded
    // lines.
    std::string script(const std::string& name = "TEST.keys");

private:
    struct Press {
        int code = 0;
        int count = 0;
        bool alpha = false;
    };
    void typed(char c);          // lock held
    void flush();                // lock held: the typed text, the press run or the trigger
    void put(std::string line); // lock held
    void put_alpha(bool on);    // lock held

    std::mutex mutex_;
    RecordingStart start_;
    std::vector<std::string> files_;
    std::string definitionLine_;
    std::vector<std::string> lines_;
    bool alpha_ = false;       // alpha mode of the terminal
    bool scriptAlpha_ = false; // alpha mode the script has set so far
    std::string typed_;
    Press press_;
    bool trigger_ = false;     // a trigger press that may start a scan
    bool waiting_ = false;     // the last line is a WAIT that time-outs in a row extend
    HostClock::Millis waitStart_ = 0;
};

} // namespace formwick
