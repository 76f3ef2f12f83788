/*
 * Keeps a test recording. The constructor snapshots the RAM disk's data files, and check_screen
 * and check_files feed EXPECT lines to the shared KeyScriptRecorder. save first writes the
 * snapshot into a "<stem>-files" folder beside the script, then sets the recorder's file list and
 * definition before asking it for the script text.
 */
#include "simulator/core/runner/recording_in_progress.h"

#include "base/atomic_file.h"

#include <system_error>

namespace formwick {

namespace {

// Replaces the file whole, so a failed write never leaves half a file.
bool write_whole_file(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    const FileResult written = replace_file(path, bytes);
    if (!written) error = "cannot write " + path.string() + ": " + written.why;
    return bool(written);
}

// The definition as the script names it: relative to the script's folder,
// with "/" between folders, or absolute when no relative path leads there.
std::string definition_line(const std::filesystem::path& definition, const std::filesystem::path& script) {
    if (definition.empty()) return {};
    std::error_code ec;
    const std::filesystem::path from = std::filesystem::absolute(script, ec).parent_path();
    const std::filesystem::path to = std::filesystem::absolute(definition, ec);
    std::filesystem::path relative = to.lexically_normal().lexically_relative(from.lexically_normal());
    // lexically_relative gives an empty path when no relative route exists, such as between
    // different roots, and the absolute path is used then; generic_string gives '/' separators.
    return (relative.empty() ? to : relative).generic_string();
}

} // namespace

TestRecording::TestRecording(RecordingStart start, std::filesystem::path ramdisk)
    : definitionPath_(start.definitionPath), recorder_(std::make_shared<KeyScriptRecorder>(std::move(start))),
      ramdisk_(std::move(ramdisk)),
      start_(read_ramdisk_files(ramdisk_)) {}

void TestRecording::check_screen(const std::vector<std::string>& rows) { recorder_->add_lines(screen_check_lines(rows)); }

bool TestRecording::check_files() {
    const std::vector<std::string> lines = file_check_lines(start_, read_ramdisk_files(ramdisk_));
    recorder_->add_lines(lines);
    return !lines.empty();
}

bool TestRecording::save(const std::filesystem::path& path, std::string& error) {
    std::vector<std::string> names;
    // Without start files no folder is made and the recorder gets an empty file list.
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
            // Names are relative to the script's folder, e.g. "a-test2-files/ITEMS.DAT" for a
            // script "a-test2.keys".
            names.push_back(folderName + "/" + name);
        }
    }
    recorder_->set_files(std::move(names));
    recorder_->set_definition(definition_line(definitionPath_, path));
    return write_whole_file(path, recorder_->script(path.filename().string()), error);
}

std::filesystem::path next_test_path(const std::filesystem::path& folder, const std::string& stem) {
    // No upper bound: the loop ends at the first N whose path does not exist, and an error from
    // exists also counts as free, since it returns false then.
    for (int n = 1;; ++n) {
        std::filesystem::path path = folder / (stem + "-test" + std::to_string(n) + ".keys");
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

} // namespace formwick
