#include "plugin/LibraryApplication.h"

#include "errors/Errors.h"
#include "framework/BrazilianLocale.h"
#include "framework/HandlerGuard.h"
#include "framework/KeyboardRules.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace r10::plugin {

namespace {

TLibraryApplication *g_application = nullptr;

// QApplication keeps references to these for its whole life.
int g_argc = 1;
char g_arg0[] = "r10ph";
char *g_argv[] = {g_arg0, nullptr};

void showBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

TLibraryApplication *Application()
{
    return g_application;
}

TLibraryApplication::TLibraryApplication()
{
    setObjectName(QStringLiteral("Application"));
    if (!QCoreApplication::instance())
        m_ownApp = std::make_unique<QApplication>(g_argc, g_argv);
    m_previousService = framework::setMessageService(this);
    m_qtTexts = framework::installBrazilianLocale();
    g_application = this;
}

TLibraryApplication::~TLibraryApplication()
{
    m_tearingDown = true;
    // Newest first, as the platform frees the components of an owner. A window still open is
    // hidden first, while it is whole, so nothing of it runs inside its destructor; and its
    // controls are silenced, since no handler may act once LibExit has freed the session.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (QWidget *window = it->data()) {
            window->blockSignals(true);
            for (QObject *child : window->findChildren<QObject *>())
                child->blockSignals(true);
            window->hide();
            delete window;
        }
    }
    m_windows.clear();
    delete m_handle.data();
    framework::removeKeyboardRules();
    framework::setMessageService(m_previousService);
    if (g_application == this)
        g_application = nullptr;
}

void TLibraryApplication::own(QWidget *window)
{
    if (!window)
        return;
    // Drop the entries of windows freed meanwhile (modal windows are freed by their call).
    std::erase_if(m_windows, [](const QPointer<QWidget> &w) { return w.isNull(); });
    m_windows.emplace_back(window);
}

int TLibraryApplication::OwnedWindowCount() const
{
    return static_cast<int>(OwnedWindows().size());
}

std::vector<QWidget *> TLibraryApplication::OwnedWindows() const
{
    std::vector<QWidget *> alive;
    for (const auto &w : m_windows)
        if (w)
            alive.push_back(w.data());
    return alive;
}

QWidget *TLibraryApplication::CreateHandle()
{
    if (!m_handle) {
        m_handle = new QWidget;
        m_handle->setObjectName(QStringLiteral("TApplication"));
        m_handle->setWindowTitle(m_title);
    }
    return m_handle;
}

void TLibraryApplication::HandleException(const std::function<void()> &handler) noexcept
{
    framework::guarded(handler);
}

void TLibraryApplication::error(const QString &text)
{
    if (m_tearingDown)
        return;
    showBox(QMessageBox::Critical, m_title, text);
}

void TLibraryApplication::warning(const QString &text)
{
    if (m_tearingDown)
        return;
    showBox(QMessageBox::Warning, m_title, text);
}

void TLibraryApplication::information(const QString &text)
{
    if (m_tearingDown)
        return;
    showBox(QMessageBox::Information, m_title, text);
}

void TLibraryApplication::beep()
{
    QApplication::beep();
}

} // namespace r10::plugin
