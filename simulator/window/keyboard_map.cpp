/*
 * Turns a Qt key into the terminal's key by naming it as a browser does and passing that name to
 * pc_key. It also builds the help tooltip: the PC keyboard's lines plus a right-click line, laid
 * out as one HTML table.
 */
#include "simulator/window/keyboard_map.h"

#include "simulator/core/keys/pc_keyboard.h"

#include <Qt>

namespace formwick {

namespace {

// Qt's name of a key as the browser names it, which the mapping uses.
QString key_name(int qt_key, const QString& text) {
    switch (qt_key) {
    case Qt::Key_Return:
    // The main Enter and the keypad Enter give the same name.
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_Backspace: return QStringLiteral("Backspace");
    case Qt::Key_Escape: return QStringLiteral("Escape");
    case Qt::Key_Up: return QStringLiteral("ArrowUp");
    case Qt::Key_Down: return QStringLiteral("ArrowDown");
    case Qt::Key_F1: return QStringLiteral("F1");
    case Qt::Key_F2: return QStringLiteral("F2");
    case Qt::Key_F3: return QStringLiteral("F3");
    case Qt::Key_F4: return QStringLiteral("F4");
    case Qt::Key_Space: return QStringLiteral(" ");
    case Qt::Key_Period: return QStringLiteral(".");
    default: break;
    }
    // Digits are named from the key code rather than the text, so Key_5 gives "5" whatever text
    // came with it.
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return QString(QChar('0' + (qt_key - Qt::Key_0)));
    // Any other key uses its text only when that is one character, so "a" stays "a"; otherwise the
    // name is empty.
    return text.size() == 1 ? text : QString();
}

} // namespace

KeyboardKey keyboard_key(int qt_key, const QString& text) {
    const PcKey key = pc_key(key_name(qt_key, text).toStdString());
    return {key.code, key.letter};
}

HelpSection keyboard_help_section() {
    HelpSection section{QStringLiteral("PC keyboard"), {}};
    for (const PcKeyHelp& line : pc_keyboard_help())
        section.rows.push_back({QString::fromUtf8(line.keys), QString::fromUtf8(line.does)});
    // Added after the library's lines, so it is always the last row.
    section.rows.push_back({QStringLiteral("Right click"), QStringLiteral("menu (model, zoom, exit)")});
    return section;
}

QString help_tooltip(const std::vector<HelpSection>& sections) {
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    bool first = true;
    for (const HelpSection& section : sections) {
        // A blank line between sections, inside the table so the columns go on.
        if (!first) html += QStringLiteral("<tr><td colspan=\"2\">&nbsp;</td></tr>");
        first = false;
        html += QStringLiteral("<tr><td colspan=\"2\"><b>%1</b></td></tr>").arg(section.title.toHtmlEscaped());
        for (const auto& [keys, meaning] : section.rows)
            html += QStringLiteral("<tr><td style=\"white-space:pre\">%1</td><td style=\"white-space:pre\">&nbsp;&nbsp;%2</td></tr>")
                        .arg(keys.toHtmlEscaped(), meaning.toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

QString keyboard_help() { return help_tooltip({keyboard_help_section()}); }

} // namespace formwick
