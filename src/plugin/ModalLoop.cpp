/*
 * Holds the caller until a window is gone by running a nested event loop for it. A QDialog uses
 * its own exec(); for another widget, an event filter ends a local loop on hide or close, and the
 * destroyed signal ends it on deletion.
 */
#include "plugin/ModalLoop.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace r10::plugin {

namespace {

// Ends the modal loop when the window goes away, whichever way it was closed.
class HideWatcher : public QObject
{
public:
    explicit HideWatcher(QEventLoop &loop) : m_loop(loop) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            m_loop.quit();
        // The event is only observed; returning true would keep it from the window.
        return false;
    }

private:
    QEventLoop &m_loop;
};

} // namespace

void ShowModal(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->exec();
        return;
    }
    // Handlers run by the loop may delete the window, so the cleanup below goes through this
    // guard.
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    HideWatcher watcher(loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->installEventFilter(&watcher);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // If the window was hidden again during show(), the quit() came before the loop ran and had no
    // effect, so entering it now could wait forever.
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(Qt::NonModal);
    }
}

} // namespace r10::plugin
