/*
 * Finds the next tab stop by walking Qt's circular focus chain one widget at a time. Each
 * candidate must pass takesTab; exclusiveItems then decides whether it stands for a whole radio
 * group.
 */
#include "framework/TabStops.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QList>
#include <QWidget>

namespace r10::framework {

namespace {

// The items a radio item is exclusive with, itself included; empty for any other control.
QList<QAbstractButton *> exclusiveItems(QWidget *widget)
{
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button || !button->isCheckable())
        return {};
    // An explicit group overrides autoExclusive: in a non-exclusive one each button is its own
    // stop.
    if (QButtonGroup *group = button->group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton *>{};
    if (!button->autoExclusive() || !button->parentWidget())
        return {};
    QList<QAbstractButton *> siblings;
    for (QAbstractButton *b : button->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        if (b->autoExclusive() && b->isCheckable())
            siblings << b;
    return siblings;
}

bool takesTab(QWidget *window, QWidget *w)
{
    // isVisibleTo ignores whether the window itself is shown yet.
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
           w->isVisibleTo(window) && w->isEnabled();
}

} // namespace

QWidget *nextTabStop(QWidget *window, QWidget *from, bool forward)
{
    QWidget *start = from ? from : window;
    const QList<QAbstractButton *> leaving = exclusiveItems(from);
    QWidget *w = start;
    while (true) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // Back at the start means no other stop exists; the start itself is never returned.
        if (!w || w == start)
            return nullptr;
        if (!takesTab(window, w))
            continue;
        const QList<QAbstractButton *> items = exclusiveItems(w);
        if (!items.isEmpty()) {
            if (leaving.contains(w))
                continue;
            QAbstractButton *ticked = nullptr;
            for (QAbstractButton *b : items)
                if (b->isChecked() && takesTab(window, b))
                    ticked = b;
            // With A, B and C where C is ticked, A and B are skipped. A ticked item that is
            // disabled doesn't count, so the first usable one is taken.
            if (ticked && ticked != w)
                continue;
        }
        return w;
    }
}

} // namespace r10::framework
