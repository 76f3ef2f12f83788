/*
 * Turns the messages that refused a definition file into text for the user: a leading "<path>: "
 * is cut from each message, each is put in the editor's words, and the reasons go one per line.
 */
#include "shell/refused_file.h"

#include "checks/json_places.h"

#include <QFileInfo>
#include <QStringList>

namespace formwick {

QString refused_reasons(const QString& path, const std::vector<std::string>& messages) {
    QStringList lines;
    const std::string file = path.toStdString();
    for (const std::string& m : messages) {
        // A message naming the file itself says why after the name.
        const std::string why = m.rfind(file + ": ", 0) == 0 ? m.substr(file.size() + 2) : m;
        lines << QString::fromStdString(in_editor_words(why));
    }
    return lines.join(u'\n');
}

QString refused_file_text(const QString& path, const std::vector<std::string>& messages) {
    // The headline names the file only, without its folder.
    return QStringLiteral("\"%1\" cannot be loaded:\n").arg(QFileInfo(path).fileName()) + refused_reasons(path, messages);
}

} // namespace formwick
