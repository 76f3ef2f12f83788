// The runtime's terminal calls: free functions (display_putc, key_get,
// sound, file_open, ...) that dispatch to the services installed in the
// calling thread's current run (runtime/run/run_context.h). The services'
// contract itself is runtime/services/terminal.h.
//
// Stop: when the host stops a run, every waiting service (key_get,
// key_get_timeout, key_wait_for, wait_ms) throws TerminalStop{1}. The
// runtime never catches it; it unwinds to the host's run entry.
#pragma once

#include "runtime/services/terminal.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace formwick {

// The current run's services (never a null member); defined with the run
// context (run_context.cpp).
const Terminal& services();
// Installs the terminal for the current run; null members get the null services.
void services_install(const Terminal& t);
// Back to the null services (after a run, and between tests).
void services_uninstall();

// RAII installation for tests and hosts.
class ScopedServices {
public:
    explicit ScopedServices(const Terminal& t) { services_install(t); }
    ~ScopedServices() { services_uninstall(); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;
};

// The runtime's calls, each over the current run's services.
inline DisplayState& display_state() { return services().display->state(); }
inline void display_putc(int code) { services().display->putc(code); }
inline void display_refresh() { services().display->refresh(); }
inline void display_glyph(int code) { services().display->glyph(code); }
inline void display_set_font(int font) { services().display->set_font(font); }
inline void display_set_custom_font(const std::uint8_t* image, std::size_t size) {
    services().display->set_custom_font(image, size);
}
inline void display_line(int x0, int y0, int x1, int y1, int mode) {
    services().display->line(x0, y0, x1, y1, mode);
}
inline void display_image(int x, int y, ImageView image) { services().display->image(x, y, image); }
inline int display_save(const char* name) { return services().display->save(name); }
inline int display_restore(const char* name) { return services().display->restore(name); }

// Formats like printf, byte by byte without UTF-8 handling, writing every
// byte with display_putc; term_printf then refreshes. Both return 0.
inline void term_vprintf_bytes(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return;
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    for (int i = 0; i < n; ++i) display_putc(static_cast<unsigned char>(text[i]));
}

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline int term_printf_raw(const char* format, ...) {
    va_list args;
    va_start(args, format);
    term_vprintf_bytes(format, args);
    va_end(args);
    return 0;
}

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline int term_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    term_vprintf_bytes(format, args);
    va_end(args);
    display_refresh();
    return 0;
}

inline int term_clear() {
    display_putc(12);
    display_refresh();
    return 12;
}

inline int key_get() { return services().keys->get(); }
inline int key_get_timeout() { return services().keys->get_timeout(); }
template <class... Codes> int key_wait_for(int count, Codes... codes) {
    const int list[] = {0, static_cast<int>(codes)...};
    int n = count < static_cast<int>(sizeof...(Codes)) ? count : static_cast<int>(sizeof...(Codes));
    if (count < 1) return KEY_NONE;
    return services().keys->wait_for(list + 1, n);
}
inline void key_flush() { services().keys->flush(); }
inline void key_unget(int code) { services().keys->unget(code); }
inline int key_poll() { return services().keys->poll(); }
inline void wait_ms(int ms) { services().keys->wait_ms(ms); }
// Throws TerminalStop when the host has stopped the run: long work that
// never waits (an index rebuild) calls it now and then.
inline void stop_poll() { services().keys->wait_ms(0); }

inline void scanner_arm(int read_mode) { services().keys->scanner_arm(read_mode); }
inline int scanner_read(char* buffer, int max_length) { return services().keys->scanner_read(buffer, max_length); }
inline void scanner_disarm() { services().keys->scanner_disarm(); }

inline int busy_start(TickCallback callback, void* context) { return services().keys->busy_start(callback, context); }
inline int busy_stop(TickCallback callback, void* context) { return services().keys->busy_stop(callback, context); }

inline void clock_get_date(DateRecord& date) { services().clock->get_date(date); }
inline void clock_get_time(TimeRecord& time) { services().clock->get_time(time); }
inline int clock_set_date(const DateRecord& date) { return services().clock->set_date(date); }

// sound(steps, volume, tone1, ..., 0): the list ends at the first 0 and
// holds at most 10 codes.
template <class... Tones> void sound(int steps, int volume, Tones... tones) {
    const int list[] = {static_cast<int>(tones)..., 0};
    int count = 0;
    while (count < 10 && list[count] != 0) ++count;
    services().sound->sound(steps, volume, list, count);
}

inline void led_show(int colour, bool blink, int time_ms) { services().leds->show(colour, blink, time_ms); }
inline void led_off() { services().leds->off(); }

inline int file_open(const char* name, int mode) { return services().files->open(name, mode); }
inline long long file_read(int h, void* buffer, long long count) { return services().files->read(h, buffer, count); }
inline long long file_write(int h, const void* buffer, long long count) {
    return services().files->write(h, buffer, count);
}
inline long long file_seek(int h, long long offset, int from) { return services().files->seek(h, offset, from); }
inline int file_truncate(int h, long long size) { return services().files->truncate(h, size); }
inline int file_close(int h) { return services().files->close(h); }
inline int file_remove(const char* name) { return services().files->remove(name); }
inline int file_rename(const char* from, const char* to) { return services().files->rename(from, to); }
inline long long ramdisk_file_size(const char* name) { return services().files->file_size(name); }
inline std::vector<RamDiskEntry> ramdisk_list() { return services().files->list(); }

} // namespace formwick
