#include "simulator/core/runner/recording_in_progress.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace formwick {

namespace {

// Writes `bytes` beside `path` and renames the copy over it, so a failed
// write never leaves half a file.
bool write_whole_file(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            error = "cannot write " + temporary.string();
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (!ec) return true;
    error = "cannot write " + path.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
}

} // namespace

TestRecording::TestRecording(RecordingStart start, std::filesystem::path ramdisk)
    : recorder_(std::make_shared<KeyScriptRecorder>(std::move(start))), ramdisk_(std::move(ramdisk)),
      start_(read_ramdisk_files(ramdisk_)) {}

void TestRecording::check_screen(const std::vector<std::string>& rows) { recorder_->add_lines(screen_check_lines(rows)); }

bool TestRecording::check_files() {
    const std::vector<std::string> lines = file_check_lines(start_, read_ramdisk_files(ramdisk_));
    recorder_->add_lines(lines);
    return !lines.empty();
}

bool TestRecording::save(const std::filesystem::path& path, std::string& error) {
    std::vector<std::string> names;
    if (!start_.empty()) {
        const std::string folderName = path.stem().string() + "-files";
        const std::filesystem::path folder = path.parent_path() / folderName;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot make the folder " + folder.string() + ": " + ec.message();
            return false;
        }
        for (const auto& [name, bytes] : start_) {
            if (!write_whole_file(folder / name, bytes, error)) return false;
            names.push_back(folderName + "/" + name);
        }
    }
    recorder_->set_files(std::move(names));
    return write_whole_file(path, recorder_->script(path.filename().string()), error);
}

std::filesystem::path next_test_path(const std::filesystem::path& folder, const std::string& stem) {
    for (int n = 1;; ++n) {
        std::filesystem::path path = folder / (stem + "-test" + std::to_string(n) + ".keys");
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

} // namespace formwick
