#include "appfile/definition_file.h"

#include "appfile/build_application.h"
#include "appfile/definition_json.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace formwick {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCannotUpdate = "Cannot update formwick application file!!!";
constexpr const char* kCannotBuild = "Cannot build formwick application file!!!";

std::string named(const fs::path& path, const std::string& why) { return path.string() + ": " + why; }

// The loader refuses some files without a message of its own; say why.
std::string explanation(AppFileFailure failure) {
    switch (failure) {
    case AppFileFailure::NoEndRecord: return "not an application file: the last line is not the end record";
    case AppFileFailure::HeaderLength: return "not an application file: no 29-byte application header";
    case AppFileFailure::BlockMissing: return "incomplete application file: a block of the image is missing";
    default: return "not a definition or application file";
    }
}

bool read_all(const fs::path& path, std::string& content, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        why = "cannot be read";
        return false;
    }
    content = text.str();
    return true;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The mode a new file gets from the process's umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Fills the new file beside the target: either the descriptor (`content`
// given) or, for an application file, the builder over the file's name.
struct Producer {
    std::optional<std::string_view> content;
    const CParameters* definition = nullptr;
};

bool write_beside(const fs::path& path, const Producer& produce, MessageSink& messages) {
    const bool hix = produce.definition != nullptr;
    const auto refuse = [&](const char* title, const std::string& why) {
        if (hix && title) messages.error(title);
        messages.error(named(path, why));
        return false;
    };
    struct stat old{};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return refuse(kCannotUpdate, "is a folder");
    // A read-only file is not replaced, even where the folder would allow it.
    if (exists && (old.st_mode & S_IWUSR) == 0) return refuse(kCannotUpdate, "the file is read-only");

    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return refuse(kCannotBuild, std::string("cannot be written: ") + std::strerror(errno));
    const fs::path temp = pattern;
    const auto give_up = [&](int opened, const char* title, const std::string& why) {
        if (opened >= 0) ::close(opened);
        std::error_code ec;
        fs::remove(temp, ec);
        return refuse(title, why);
    };
    ::fchmod(fd, exists ? (old.st_mode & 07777) : new_file_mode());

    int out = fd;
    if (produce.content) {
        if (!write_all(fd, *produce.content))
            return give_up(fd, kCannotBuild, std::string("cannot be written: ") + std::strerror(errno));
    } else {
        ::close(fd);
        out = -1;
        CollectingSink built;
        if (!CBuildApplication(temp, built).build(*produce.definition)) {
            for (const std::string& m : built.messages) messages.error(m);
            return give_up(-1, nullptr, "not written; the old file is kept");
        }
        out = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (out < 0) return give_up(-1, kCannotBuild, std::string("cannot be written: ") + std::strerror(errno));
    }
    // On the disk before it takes the old file's place, so a crash leaves
    // the old file or the whole new one.
    if (::fsync(out) != 0) return give_up(out, kCannotBuild, std::string("cannot be written: ") + std::strerror(errno));
    if (::close(out) != 0) return give_up(-1, kCannotBuild, std::string("cannot be written: ") + std::strerror(errno));
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return give_up(-1, kCannotUpdate, std::string("cannot be replaced: ") + std::strerror(errno));
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

std::optional<DefinitionFormat> detect_definition_format(std::string_view content) {
    const std::size_t first = content.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    if (content[first] == '{') return DefinitionFormat::Json;
    if (content[first] == ':') return DefinitionFormat::Hix;
    return std::nullopt;
}

std::optional<DefinitionFormat> detect_definition_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char head[256] = {};
    in.read(head, sizeof head);
    return detect_definition_format(std::string_view(head, static_cast<std::size_t>(in.gcount())));
}

DefinitionFormat format_for_name(const fs::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".json" ? DefinitionFormat::Json : DefinitionFormat::Hix;
}

bool read_definition(const fs::path& path, CParameters& definition, MessageSink& messages,
                     DefinitionFormat* format) {
    std::string content, why;
    if (!read_all(path, content, why)) {
        messages.error(named(path, why));
        return false;
    }
    const std::optional<DefinitionFormat> found = detect_definition_format(content);
    if (!found) {
        messages.error(named(path, "not a definition or application file"));
        return false;
    }
    CParameters loaded = definition;
    CollectingSink sink;
    bool ok;
    if (*found == DefinitionFormat::Json) {
        ok = definition_from_json(content, loaded, sink);
    } else {
        CBuildApplication builder(path, sink);
        ok = builder.load(loaded);
        if (!ok && sink.messages.empty()) sink.messages.push_back(named(path, explanation(builder.failure())));
    }
    if (!ok) {
        if (sink.messages.empty()) sink.messages.push_back(named(path, explanation(AppFileFailure::None)));
        for (const std::string& m : sink.messages) messages.error(m);
        return false;
    }
    definition = std::move(loaded);
    if (format) *format = *found;
    return true;
}

bool write_file_atomically(const fs::path& path, std::string_view content, MessageSink& messages) {
    return write_beside(path, Producer{content, nullptr}, messages);
}

bool write_definition(const fs::path& path, const CParameters& definition, DefinitionFormat format,
                      MessageSink& messages) {
    if (format == DefinitionFormat::Hix) return write_beside(path, Producer{std::nullopt, &definition}, messages);
    std::string text;
    if (!definition_to_json(definition, text, messages)) return false;
    return write_file_atomically(path, text, messages);
}

} // namespace formwick
