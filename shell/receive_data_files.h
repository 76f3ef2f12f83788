// "Receive Data Files...": the main window's command that receives the data
// files a terminal sends into a folder the user chooses, with the progress
// window, and lists what arrived at the end.
#pragma once

#include <QString>
#include <QStringList>

namespace formwick {

inline constexpr const char* kReceiveDataFilesTitle = "Receive Data Files";

// What the message at the end lists: a line per file, then the last event's
// text.
QString received_files_message(const QStringList& results, const QString& final_text);

} // namespace formwick
