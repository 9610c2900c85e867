#include "framework/KeyboardRules.h"

#include "framework/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace r10::framework {

namespace {

class KeyboardRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride)
            return popupOverride(watched, static_cast<QKeyEvent *>(event));
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (std::exchange(m_closedByKey, 0) == key->key() && !QApplication::activePopupWidget())
            return true; // the key that closed the pop-up ends there
        if (isAltCharacter(*key) && !QApplication::activePopupWidget()) {
            messages().beep();
            return true;
        }
        return false;
    }

private:
    // While a pop-up is open the window's shortcuts stay out. The window system hands the
    // shortcut test to the window behind the pop-up; the pop-up gets it instead (a list takes
    // Enter or Alt+Up there), and the test ends claimed, so no shortcut runs. A key that closed
    // the pop-up is not delivered again to the window behind it.
    bool popupOverride(QObject *watched, QKeyEvent *key)
    {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return false;
        QWidget *inside = popup->focusWidget() ? popup->focusWidget() : popup;
        if (watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == popup || popup->isAncestorOf(widget))
                return false; // the pop-up's own answer, asked for below
        }
        QKeyEvent asked(QEvent::ShortcutOverride, key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                        key->count());
        asked.ignore();
        QCoreApplication::sendEvent(inside, &asked);
        // Alt+Up closes a drop-down list as Alt+Down does.
        auto *list = qobject_cast<QComboBox *>(popup->parentWidget());
        if (list && QApplication::activePopupWidget() == popup && key->key() == Qt::Key_Up &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier)
            list->hidePopup();
        m_closedByKey = QApplication::activePopupWidget() == popup ? 0 : key->key();
        key->accept();
        return true;
    }

    int m_closedByKey = 0;
};

} // namespace

namespace {
QPointer<KeyboardRules> rules;
} // namespace

void installKeyboardRules()
{
    if (!qApp)
        return;
    if (!rules)
        rules = new KeyboardRules(qApp);
    // The last filter installed runs first: the rules go before every window's key preview.
    qApp->removeEventFilter(rules);
    qApp->installEventFilter(rules);
}

void removeKeyboardRules()
{
    delete rules.data();
}

bool isAltCharacter(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (!mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::MetaModifier))
        return false;
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return true;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace r10::framework
