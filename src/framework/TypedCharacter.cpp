#include "TypedCharacter.h"

#include <QKeyEvent>

namespace r10::framework {

QChar typedCharacter(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    // Alt combinations are menu and accelerator keys, not typed characters.
    if (mods.testFlag(Qt::AltModifier))
        return {};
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
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return {};
    return text.at(0);
}

} // namespace r10::framework
