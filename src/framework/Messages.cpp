/*
 * Sends each message to the installed service or, while the pointer is null, to a Qt fallback. The
 * pointer is read on every messages() call, so a change takes effect at the next one.
 */
#include "framework/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace r10::framework {

namespace {

MessageService *g_installed = nullptr;

void showBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Runs a nested event loop, so timers and other events are still handled while the caller
    // waits.
    box.exec();
}

} // namespace

void QtMessageService::error(const QString &text)
{
    showBox(QMessageBox::Critical, text);
}

void QtMessageService::warning(const QString &text)
{
    showBox(QMessageBox::Warning, text);
}

void QtMessageService::information(const QString &text)
{
    showBox(QMessageBox::Information, text);
}

void QtMessageService::beep()
{
    QApplication::beep();
}

MessageService &messages()
{
    static QtMessageService production;
    return g_installed ? *g_installed : production;
}

MessageService *setMessageService(MessageService *service)
{
    // Handing back the old pointer lets a caller put it back later and so nest installations.
    MessageService *previous = g_installed;
    g_installed = service;
    return previous;
}

} // namespace r10::framework
