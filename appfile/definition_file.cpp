/*
 * Reads and writes definition files in either format, picking the format from the content on
 * reading and from the caller on writing. read_definition loads into a copy through a collecting
 * sink, commits the copy only on success and forwards the collected messages only on failure.
 * write_definition builds the bytes, JSON text or an application file, and hands them to
 * write_bytes, which replaces the file through replace_file and words any failure.
 */
#include "appfile/definition_file.h"

#include "appfile/application_codec.h"
#include "appfile/definition_json.h"
#include "base/atomic_file.h"
#include "base/whole_file.h"

#include <cctype>
#include <fstream>

namespace formwick {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCannotUpdate = "Cannot update formwick application file!!!";
constexpr const char* kCannotBuild = "Cannot build formwick application file!!!";

std::string named(const fs::path& path, const std::string& why) { return path.string() + ": " + why; }

// The loader refuses some files without a message of its own; say why.
std::string explanation(AppFileFailure failure) {
    // Damaged, NotApplication, OtherVersion and None fall to the generic line; this text is used
    // only when the loader left no message.
    switch (failure) {
    case AppFileFailure::NoEndRecord: return "not an application file: the last line is not the end record";
    case AppFileFailure::HeaderLength: return "not an application file: no 29-byte application header";
    case AppFileFailure::BlockMissing: return "incomplete application file: a block of the image is missing";
    default: return "not a definition or application file";
    }
}

// Writes through the one atomic writer and words its refusal; an application
// file's refusal is headed by the title the window shows for it.
bool write_bytes(const fs::path& path, std::string_view bytes, bool application, MessageSink& messages) {
    // Failures are sorted into two headings: a new file that could not be made or written, and an
    // old one that could not be replaced.
    const FileResult result = replace_file(path, bytes);
    if (result) return true;
    std::string why = result.why;
    bool update = true;
    switch (result.fault) {
    // Nothing new could be made, so an application file gets the build title rather than the
    // update one.
    case FileFault::CannotCreate:
    case FileFault::CannotWrite:
        why = "cannot be written: " + why;
        update = false;
        break;
    case FileFault::CannotReplace:
    case FileFault::Taken: why = "cannot be replaced: " + why; break;
    // Any other fault keeps the bare reason and, for an application file, the update title.
    default: break;
    }
    // For example a CannotWrite failure on an application file gives two errors: kCannotBuild,
    // then "<path>: cannot be written: <reason>".
    if (application) messages.error(update ? kCannotUpdate : kCannotBuild);
    messages.error(named(path, why));
    return false;
}

} // namespace

std::optional<DefinitionFormat> detect_definition_format(std::string_view content) {
    // Leading spaces, tabs, CR and LF are skipped; content that is empty or all blank is neither
    // format.
    const std::size_t first = content.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    if (content[first] == '{') return DefinitionFormat::Json;
    if (content[first] == ':') return DefinitionFormat::Hix;
    return std::nullopt;
}

std::optional<DefinitionFormat> detect_definition_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Only the first 256 bytes are looked at; a file that cannot be opened reads nothing, gcount
    // is 0 and the result is nothing, as it is for a file whose first 256 bytes are all blank.
    char head[256] = {};
    in.read(head, sizeof head);
    return detect_definition_format(std::string_view(head, static_cast<std::size_t>(in.gcount())));
}

DefinitionFormat format_for_name(const fs::path& path) {
    std::string extension = path.extension().string();
    // Lowercased byte by byte, so ".JSON" and ".Json" also give JSON; no extension or any other
    // gives an application file.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".json" ? DefinitionFormat::Json : DefinitionFormat::Hix;
}

bool read_definition(const fs::path& path, CParameters& definition, MessageSink& messages,
                     DefinitionFormat* format) {
    std::string content, why;
    if (!read_whole_file(path, content, why)) {
        messages.error(named(path, why));
        return false;
    }
    const std::optional<DefinitionFormat> found = detect_definition_format(content);
    if (!found) {
        messages.error(named(path, "not a definition or application file"));
        return false;
    }
    // The loader works on a copy, so any refusal, including a partly loaded application file,
    // leaves `definition` as it was.
    CParameters loaded = definition;
    // Messages are collected rather than passed on; on success they are dropped, on failure each
    // becomes an error.
    CollectingSink sink;
    bool ok;
    if (*found == DefinitionFormat::Json) {
        ok = definition_from_json(content, loaded, sink);
    } else {
        const AppFileFailure failure = load_application(content, loaded, sink);
        ok = failure == AppFileFailure::None;
        // A refusal that came without a word of its own gets one line naming the file and what the
        // failure means.
        if (!ok && sink.messages.empty()) sink.messages.push_back(named(path, explanation(failure)));
    }
    if (!ok) {
        // A JSON refusal with no message gets the generic line naming the file.
        if (sink.messages.empty()) sink.messages.push_back(named(path, explanation(AppFileFailure::None)));
        for (const std::string& m : sink.messages) messages.error(m);
        return false;
    }
    definition = std::move(loaded);
    // The format is reported only on success.
    if (format) *format = *found;
    return true;
}

bool write_file_atomically(const fs::path& path, std::string_view content, MessageSink& messages) {
    // Same failure wording as a JSON definition, never headed by an application title.
    return write_bytes(path, content, false, messages);
}

bool write_definition(const fs::path& path, const CParameters& definition, DefinitionFormat format,
                      MessageSink& messages) {
    // The application file is built fully in memory, so the old file is touched only by
    // replace_file.
    if (format == DefinitionFormat::Hix) return write_bytes(path, build_application(definition), true, messages);
    std::string text;
    if (!definition_to_json(definition, text, messages)) return false;
    return write_bytes(path, text, false, messages);
}

} // namespace formwick
