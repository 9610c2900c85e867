#include "framework/TypedCharacter.h"

#include <QKeyEvent>

namespace r10::framework {

QChar typedCharacter(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const QString text = event->text();
    if (mods.testFlag(Qt::AltModifier)) {
        // Ctrl+Alt is AltGr on Windows-style keyboards: it types the key's third character
        // ("€" on AltGr+E). Alt alone makes menu and accelerator keys, no character.
        if (ctrl && !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127)
            return text.at(0);
        return {};
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(ctrl ? 10 : 13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Backspace:
        return QChar(ctrl ? 127 : 8);
    case Qt::Key_Tab:
        return QChar(9);
    default:
        break;
    }
    if (ctrl) {
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            return QChar(event->key() - Qt::Key_A + 1);
        return {};
    }
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return {};
    return text.at(0);
}

} // namespace r10::framework
