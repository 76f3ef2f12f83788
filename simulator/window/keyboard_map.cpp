#include "simulator/window/keyboard_map.h"

#include "simulator/core/keys/pc_keyboard.h"

#include <Qt>

namespace formwick {

namespace {

// Qt's name of a key as the browser names it, which the mapping uses.
QString key_name(int qt_key, const QString& text) {
    switch (qt_key) {
    case Qt::Key_Return:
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
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return QString(QChar('0' + (qt_key - Qt::Key_0)));
    return text.size() == 1 ? text : QString();
}

} // namespace

KeyboardKey keyboard_key(int qt_key, const QString& text) {
    const PcKey key = pc_key(key_name(qt_key, text).toStdString());
    return {key.code, key.letter};
}

QString keyboard_help() {
    QString help = QStringLiteral("PC keyboard:\n");
    for (const PcKeyHelp& line : pc_keyboard_help())
        help += QString::fromUtf8(line.keys) + '\t' + QString::fromUtf8(line.does) + '\n';
    return help + QStringLiteral("Right click\tmenu (model, zoom, exit)");
}

} // namespace formwick
