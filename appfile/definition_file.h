// The one way to read and write a definition file: a JSON definition or an
// application file (".HIX"), told apart by their content, not their name.
//
// Reading gives one set of messages to every caller (window, command line,
// editor): the reason the file cannot be opened, the format's own refusal
// ("forms[2].lines[4].maximum: 150 is above 100", "Not a Formwick
// application ..."), or one line naming the file when it is refused without
// a word of its own. On any refusal the target definition is as it was.
//
// Writing goes through the one atomic writer (base/atomic_file.h): the old
// file is replaced only by a complete new one. On any failure (full disk, a
// folder that cannot be written, a read-only target) the old file is as it
// was, and the message names the file and says why; an application file's
// refusal is headed by "Cannot update formwick application file!!!" (the
// old file stays) or "Cannot build formwick application file!!!" (no new
// file could be made or written).
#pragma once

#include "model/messages.h"
#include "model/parameters.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace formwick {

enum class DefinitionFormat { Json, Hix };

// JSON when the first character that is not blank is '{', an application
// file when it is ':' (an Intel HEX record); nothing otherwise.
std::optional<DefinitionFormat> detect_definition_format(std::string_view content);
// The format of the file at `path` by its content; nothing when it cannot be
// read or is neither.
std::optional<DefinitionFormat> detect_definition_file(const std::filesystem::path& path);
// The format a new file of this name gets: JSON for ".json" (any case), an
// application file otherwise.
DefinitionFormat format_for_name(const std::filesystem::path& path);

// Reads `path` into `definition`; false, with the reasons in `messages`,
// when it is refused (`definition` unchanged then). `format` receives what
// the file was.
bool read_definition(const std::filesystem::path& path, CParameters& definition, MessageSink& messages,
                     DefinitionFormat* format = nullptr);

// Writes `definition` to `path` in `format` (canonical JSON, or a built
// application file), atomically as described above.
bool write_definition(const std::filesystem::path& path, const CParameters& definition, DefinitionFormat format,
                      MessageSink& messages);

// Writes `content` to `path` atomically (same rules, no title), for any
// other file a user keeps.
bool write_file_atomically(const std::filesystem::path& path, std::string_view content, MessageSink& messages);

} // namespace formwick
