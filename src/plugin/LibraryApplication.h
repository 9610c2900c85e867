#pragma once

#include "framework/Messages.h"

#include <QObject>
#include <QTranslator>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QApplication;

namespace r10::plugin {

// The library's own application object, distinct from the host's: it owns every window the
// library creates (top-level widgets cannot take a QObject parent, so it keeps and frees
// them itself), and it is where an error escaping a window handler is shown.
class TLibraryApplication : public QObject, public framework::MessageService
{
    Q_OBJECT
public:
    // Reuses the host's QApplication; creates one of its own when the host has none.
    TLibraryApplication();
    ~TLibraryApplication() override; // frees every window it still owns

    // Takes ownership of a top-level window; returns it for convenience.
    template <typename W> W *Adopt(W *window)
    {
        own(window);
        return window;
    }
    int OwnedWindowCount() const;
    std::vector<QWidget *> OwnedWindows() const;

    // The hidden application window (created once, on the first call).
    QWidget *CreateHandle();
    QWidget *Handle() const { return m_handle.data(); }

    bool OwnsQApplication() const { return m_ownApp != nullptr; }
    const QString &Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }

    // Runs a window handler; an escaping error is shown in the standard error box, the silent
    // abort shows nothing. Never throws.
    void HandleException(const std::function<void()> &handler) noexcept;

    // The library's message boxes (installed as the library-wide message service). While the
    // library unloads nobody could answer a box any more, so none is shown then.
    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    void beep() override;

private:
    void own(QWidget *window);

    std::unique_ptr<QApplication> m_ownApp;
    std::unique_ptr<QTranslator> m_qtTexts; // Qt's own texts in Portuguese, while loaded
    std::vector<QPointer<QWidget>> m_windows;
    QPointer<QWidget> m_handle;
    QString m_title = QStringLiteral("r10ph");
    framework::MessageService *m_previousService = nullptr;
    bool m_tearingDown = false;
};

// The library-wide instance while the library is loaded; null otherwise.
TLibraryApplication *Application();

} // namespace r10::plugin
