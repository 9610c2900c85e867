#pragma once

#include <QString>

namespace r10::framework {

// Every message box the library shows goes through here, so headless runs and tests can
// record or answer them instead of blocking on a modal box.
class MessageService
{
public:
    virtual ~MessageService() = default;

    // Each shows one OK button and returns once the user has dismissed it.
    virtual void error(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    virtual void information(const QString &text) = 0;
    // The default system beep that refused keys and failed checks sound.
    virtual void beep() = 0;
};

// Modal QMessageBox over the active window, titled with the application's display name.
class QtMessageService : public MessageService
{
public:
    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    void beep() override;
};

// The service in use: the one installed last, or a QtMessageService.
MessageService &messages();

// Installs a service (not owned; it must outlive its installation) and returns the previous
// one; nullptr goes back to the QtMessageService.
MessageService *setMessageService(MessageService *service);

} // namespace r10::framework
