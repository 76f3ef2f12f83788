/*
 * Connects the C++ terminal to the page that hosts it, through Emscripten. The JavaScript
 * functions call optional callbacks on the module object, and BrowserYield and BrowserAudio send
 * waits and tone sequences through them. A pause suspends the WebAssembly stack with Asyncify
 * until a timer fires or the page calls Module.fwWake, whichever comes first. Each resumer clears
 * the other, so a wait ends once.
 */
#include "web/module/page_bridge.h"

#include <emscripten.h>

// The page's functions live on the module object; each is optional, so the
// module also runs under node with none of them.
EM_JS(void, fw_js_pause, (double ms), {
    return Asyncify.handleSleep(function(wakeUp) {
        var done = false;
        var timer = 0;
        // The done flag lets the timer and a wake from the page resume the stack at most once;
        // clearing the timer and Module.fwWake stops either from firing later.
        var finish = function() {
            if (done) return;
            done = true;
            clearTimeout(timer);
            Module.fwWake = null;
            wakeUp();
        };
        timer = setTimeout(finish, ms);
        Module.fwWake = finish;
    });
});

EM_JS(void, fw_js_frame, (), {
    if (Module.onFrame) Module.onFrame();
});

EM_JS(void, fw_js_led, (int lit, int red, int green, int blue), {
    if (Module.onLed) Module.onLed(lit != 0, red, green, blue);
});

EM_JS(void, fw_js_tones, (double at, const int* segments, int count), {
    if (!Module.onTones) return;
    var tones = [];
    for (var i = 0; i < count; ++i) {
        // segments is a byte address; shifting it by 2 makes it an index into HEAP32, and each
        // tone takes three ints: frequency, start and duration.
        var p = (segments >> 2) + 3 * i;
        tones.push({frequency: HEAP32[p], start: HEAP32[p + 1], duration: HEAP32[p + 2]});
    }
    Module.onTones(at, tones);
});

EM_JS(void, fw_js_run_ended, (const char* why), {
    if (Module.onRunEnded) Module.onRunEnded(UTF8ToString(why));
});

namespace formwick::web {

BrowserYield::BrowserYield(std::function<void()> beforePause)
    : beforePause_(std::move(beforePause)), origin_(emscripten_get_now()) {}

// Milliseconds since construction, truncated to the host clock's integer type.
HostClock::Millis BrowserYield::real_now() { return static_cast<HostClock::Millis>(emscripten_get_now() - origin_); }

void BrowserYield::pause(HostClock::Millis ms) {
    // The callback runs before the stack is suspended, so the page can paint first.
    if (beforePause_) beforePause_();
    fw_js_pause(static_cast<double>(ms));
}

// Segment times are relative to `at`, which fits an int for any sequence.
void BrowserAudio::play(std::int64_t at, const std::vector<ToneSegment>& sequence) {
    std::vector<int> flat;
    flat.reserve(sequence.size() * 3);
    for (const ToneSegment& s : sequence) {
        flat.push_back(s.frequency);
        // The start is stored relative to at: with at 5000, a start of 5250 becomes 250. The
        // absolute at travels separately as a double.
        flat.push_back(static_cast<int>(s.start - at));
        flat.push_back(s.duration);
    }
    fw_js_tones(static_cast<double>(at), flat.data(), static_cast<int>(sequence.size()));
}

void page_frame_ready() { fw_js_frame(); }

void page_led(bool lit, int red, int green, int blue) { fw_js_led(lit ? 1 : 0, red, green, blue); }

void page_run_ended(const char* why) { fw_js_run_ended(why); }

} // namespace formwick::web
