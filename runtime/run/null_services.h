// The quiet null services a run uses for every member of its Terminal a
// host leaves null, so a test can install only the services it exercises.
#pragma once

#include "runtime/services/terminal.h"

namespace formwick {

namespace services_detail {

// Open to derive from: a test display overrides only what it records.
class NullDisplay : public DisplayService {
public:
    DisplayState& state() override { return state_; }
    void putc(int) override {}
    void refresh() override {}
    void glyph(int) override {}
    void set_font(int) override {}
    void set_custom_font(const std::uint8_t*, std::size_t) override {}
    void line(int, int, int, int, int) override {}
    void image(int, int, ImageView) override {}
    int save(const char*) override { return -1; }
    int restore(const char*) override { return -1; }

private:
    DisplayState state_;
};

// With no keys installed nothing can ever be typed: a wait ends the run.
class NullKeys final : public KeyService {
public:
    int get() override { throw TerminalStop{}; }
    int get_timeout() override { return KEY_NONE; }
    int wait_for(const int*, int count) override {
        if (count < 1) return KEY_NONE;
        throw TerminalStop{};
    }
    void flush() override {}
    void unget(int) override {}
    int poll() override { return KEY_NONE; }
    void wait_ms(int) override {}
    void scanner_arm(int) override {}
    int scanner_read(char*, int) override { return -1; }
    void scanner_disarm() override {}
    int busy_start(TickCallback, void*) override { return 0; }
    int busy_stop(TickCallback, void*) override { return 0; }
};

class NullClock final : public ClockService {
public:
    void get_date(DateRecord& d) override { d = DateRecord{}; }
    void get_time(TimeRecord& t) override { t = TimeRecord{255, 255, 255}; }
    int set_date(const DateRecord&) override { return -1; }
};

class NullSound final : public SoundService {
public:
    void sound(int, int, const int*, int) override {}
};

class NullLeds final : public LedService {
public:
    void show(int, bool, int) override {}
    void off() override {}
};

class NullFiles final : public FileService {
public:
    int open(const char*, int) override { return -1; }
    long long read(int, void*, long long) override { return -1; }
    long long write(int, const void*, long long) override { return -1; }
    long long seek(int, long long, int) override { return -1; }
    int truncate(int, long long) override { return -1; }
    int close(int) override { return -1; }
    int remove(const char*) override { return -1; }
    int rename(const char*, const char*) override { return -1; }
    long long file_size(const char*) override { return -1; }
    std::vector<RamDiskEntry> list() override { return {}; }
};

} // namespace services_detail

} // namespace formwick
