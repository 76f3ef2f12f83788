// Why a definition file was refused, as the user reads it.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace formwick {

// Naming the file, with a place in the file given as the editor shows it:
// "\"stock.json\" cannot be loaded:\nStartup page, Program starts from: ...
// (in the file: startup.startTarget)".
QString refused_file_text(const QString& path, const std::vector<std::string>& messages);
// The reasons alone, one a line.
QString refused_reasons(const QString& path, const std::vector<std::string>& messages);

} // namespace formwick
