#include "simulator/window/keyboard_map.h"

#include "runtime/services/keys.h"

#include <Qt>

namespace formwick {

KeyboardKey keyboard_key(int qt_key, const QString& text) {
    switch (qt_key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return {KEY_ENTER};
    case Qt::Key_Backspace: return {KEY_BS};
    case Qt::Key_Escape: return {KEY_CLEAR};
    case Qt::Key_Up: return {KEY_UP};
    case Qt::Key_Down: return {KEY_DOWN};
    case Qt::Key_F1: return {KEY_F1};
    case Qt::Key_F2: return {KEY_F2};
    case Qt::Key_F3: return {KEY_F3};
    case Qt::Key_F4: return {KEY_F4};
    case Qt::Key_Space: return {KEY_TRIGGER};
    case Qt::Key_Period: return {'.'};
    default: break;
    }
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return {'0' + (qt_key - Qt::Key_0)};
    if (text.size() == 1) {
        const char16_t c = text.at(0).unicode();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return {static_cast<int>(c), true};
    }
    return {};
}

HelpSection keyboard_help_section() {
    return {QStringLiteral("PC keyboard"),
            {{QStringLiteral("0-9 and ."), QStringLiteral("digit and point keys")},
             {QStringLiteral("Enter"), QStringLiteral("ENTER")},
             {QStringLiteral("Backspace"), QStringLiteral("BS")},
             {QStringLiteral("Escape"), QStringLiteral("CLEAR")},
             {QStringLiteral("Up, Down"), QStringLiteral("UP, DOWN")},
             {QStringLiteral("F1-F4"), QStringLiteral("F1-F4")},
             {QStringLiteral("Space (held)"), QStringLiteral("scan trigger")},
             {QStringLiteral("a-z, A-Z"), QStringLiteral("the letter, in text fields")},
             {QStringLiteral("Right click"), QStringLiteral("menu (model, zoom, exit)")}}};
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
