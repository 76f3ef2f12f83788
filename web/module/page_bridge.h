// What the web terminal asks of the page it runs in: the processor back
// between waits, the frame, the LED and the beeper's tones. Implemented
// with Emscripten in page_bridge.cpp; the page's side is page.js.
#pragma once

#include "simulator/core/beeper/audio_output.h"
#include "simulator/core/host/terminal_host.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace formwick::web {

// The runtime's waits end in the page's event loop: pause() returns after
// the time asked for or when the page wakes it (a key), whichever is first.
// Before it gives the processor away it lets the page paint a new frame.
class BrowserYield final : public PageYield {
public:
    // The host clock's zero is now, when the host is made with it.
    explicit BrowserYield(std::function<void()> beforePause);
    HostClock::Millis real_now() override;
    void pause(HostClock::Millis ms) override;

private:
    std::function<void()> beforePause_;
    double origin_; // the page's milliseconds at the host clock's zero
};

// Tone sequences for the page's Web Audio square wave.
class BrowserAudio final : public AudioOutput {
public:
    void play(std::int64_t at, const std::vector<ToneSegment>& sequence) override;
};

// Tells the page that a new frame can be read.
void page_frame_ready();
// Tells the page how the LED looks now.
void page_led(bool lit, int red, int green, int blue);
// Tells the page that the run has ended (the application returned or failed).
void page_run_ended(const char* why);

} // namespace formwick::web
