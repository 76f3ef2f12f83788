// The terminal services: everything the runtime asks of a terminal, as six
// interfaces a host implements and installs for a run (Terminal). This
// folder holds only the contract: the runtime's free functions over the
// current run's services (display_putc, key_get, sound, ...) are in
// runtime/run/terminal_calls.h, and the quiet null services that stand in
// for a member left null in runtime/run/null_services.h.
//
// All calls are made on the runtime thread, except the busy-animation tick
// callback, which the host calls on its timer thread with the context it
// was installed with; it reaches its services through that context.
//
// Stop: when the host stops a run, every waiting service (key_get,
// key_get_timeout, key_wait_for, wait_ms) throws TerminalStop{1}. The
// runtime never catches it; it unwinds to the host's run entry.
#pragma once

#include "runtime/services/keys.h"
#include "runtime/services/records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formwick {

// Thrown by a waiting service when the host's stop event is set.
struct TerminalStop {
    int code = 1;
};

// ---------------------------------------------------------------- display
class DisplayService {
public:
    virtual ~DisplayService() = default;
    virtual DisplayState& state() = 0;
    // One byte at the cursor with control codes 1, 2, 7, 8, 9 (+ "r"), 10,
    // 12, 13; any other byte draws its glyph and moves one column right.
    virtual void putc(int code) = 0;
    virtual void refresh() = 0;
    // The glyph `code` at the cursor, without moving it.
    virtual void glyph(int code) = 0;
    // Built-in font 0..4.
    virtual void set_font(int font) = 0;
    // A custom font image (narrow, or wide when it starts 0xFE 0xFE). The
    // caller keeps the image alive while it is selected.
    virtual void set_custom_font(const std::uint8_t* image, std::size_t size) = 0;
    // mode 0 background, 1 dark, 2 invert. Refreshes.
    virtual void line(int x0, int y0, int x1, int y1, int mode) = 0;
    // Opaque, clipped at the edges. Refreshes.
    virtual void image(int x, int y, ImageView image) = 0;
    // The screen to or from a RAM disk file; 0, or -1 on failure.
    virtual int save(const char* name) = 0;
    virtual int restore(const char* name) = 0;
};

// ------------------------------------------------- keys, scanner, tick, stop
// Called on the host's timer thread with the context given to busy_start.
using TickCallback = void (*)(void* context);

class KeyService {
public:
    virtual ~KeyService() = default;
    // Next key, waiting as long as needed; sounds the click, drops the other
    // queued keys, records it as the last key.
    virtual int get() = 0;
    // As get(), but gives up after 250 ticks (5 s) with KEY_NONE.
    virtual int get_timeout() = 0;
    // get() until the key is one of `codes`, then empties the queue.
    virtual int wait_for(const int* codes, int count) = 0;
    virtual void flush() = 0;
    virtual void unget(int code) = 0;
    // The front key if one is queued (no click, nothing dropped), else KEY_NONE.
    virtual int poll() = 0;
    // Waits up to `ms` milliseconds, waking early when a key is queued;
    // throws TerminalStop when the stop is set. wait_ms(0) only checks the
    // stop.
    virtual void wait_ms(int ms) = 0;

    virtual void scanner_arm(int read_mode) = 0;
    // One read attempt: 0 with the barcode (UTF-8, at most max_length bytes,
    // NUL-terminated) in `buffer`, or -1.
    virtual int scanner_read(char* buffer, int max_length) = 0;
    virtual void scanner_disarm() = 0;

    // The busy animation's tick callback with its context: installed in the
    // first free of 20 slots (0, or -1 when all are taken), removed by
    // busy_stop with the same callback and context.
    virtual int busy_start(TickCallback callback, void* context) = 0;
    virtual int busy_stop(TickCallback callback, void* context) = 0;
};

// ------------------------------------------------------------------ clock
class ClockService {
public:
    virtual ~ClockService() = default;
    virtual void get_date(DateRecord& date) = 0; // zeros on failure
    virtual void get_time(TimeRecord& time) = 0; // 255 in each byte on failure
    // Checks only that the date can be represented: 0 or -1.
    virtual int set_date(const DateRecord& date) = 0;
};

// ------------------------------------------------------------ sound, LED
class SoundService {
public:
    virtual ~SoundService() = default;
    // Up to 10 tone codes, each `steps` x 20 ms; volume 0 does nothing; a new
    // call cuts the sequence in progress. Returns at once.
    virtual void sound(int steps, int volume, const int* tones, int count) = 0;
};

class LedService {
public:
    virtual ~LedService() = default;
    virtual void show(int colour, bool blink, int time_ms) = 0;
    virtual void off() = 0;
};

// ------------------------------------------------------------------ files
// RAM disk files, named by plain names relative to the RAM disk folder and
// resolved case-insensitively. A name with a path separator, a drive, "..",
// or a control character is refused (-1): nothing outside the folder is
// ever touched.
enum FileOpenMode {
    FILE_READ = 1,
    FILE_WRITE = 2,
    FILE_CREATE = 4,   // create when missing
    FILE_TRUNCATE = 8, // empty it on open
};

enum FileSeekFrom { FILE_SEEK_SET = 0, FILE_SEEK_CUR = 1, FILE_SEEK_END = 2 };

struct RamDiskEntry {
    std::string name;
    long long size = 0;
    bool directory = false;
};

class FileService {
public:
    virtual ~FileService() = default;
    // A handle >= 0, or -1.
    virtual int open(const char* name, int mode) = 0;
    // Bytes transferred (a short count at the end of the file), or -1.
    virtual long long read(int handle, void* buffer, long long count) = 0;
    virtual long long write(int handle, const void* buffer, long long count) = 0;
    // The new position, or -1.
    virtual long long seek(int handle, long long offset, int from) = 0;
    virtual int truncate(int handle, long long size) = 0;
    virtual int close(int handle) = 0;
    virtual int remove(const char* name) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    // Creates the folder when missing; the file's size, or -1.
    virtual long long file_size(const char* name) = 0;
    // The folder's entries in directory order.
    virtual std::vector<RamDiskEntry> list() = 0;
};

// ---------------------------------------------------------- installation
// What a host installs for a run; a null member gets the null service.
struct Terminal {
    DisplayService* display = nullptr;
    KeyService* keys = nullptr;
    ClockService* clock = nullptr;
    SoundService* sound = nullptr;
    LedService* leds = nullptr;
    FileService* files = nullptr;
};

} // namespace formwick
