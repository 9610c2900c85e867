#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace r10::framework::testing {

// Answers the next modal dialog from a zero-delay timer, i.e. from inside the dialog's own
// event loop, and fails the running test if no modal dialog showed up. Create it right
// before the call that opens the dialog; it checks again on destruction.
//
//     ModalDialogAnswerer answer(ModalDialogAnswerer::pressButton(QDialogButtonBox::Ok));
//     window.B_VisualizaClick(nullptr); // opens a modal box
//     EXPECT_TRUE(answer.answered());
class ModalDialogAnswerer
{
public:
    using Answer = std::function<void(QWidget *dialog)>;

    explicit ModalDialogAnswerer(Answer answer, int attempts = 100)
        : m_answer(std::move(answer)), m_attemptsLeft(attempts), m_context(std::make_unique<QObject>())
    {
        QTimer::singleShot(0, m_context.get(), [this] { poll(); });
    }
    ~ModalDialogAnswerer()
    {
        if (!m_answered && !m_reported)
            ADD_FAILURE() << "the expected modal dialog never appeared";
    }
    ModalDialogAnswerer(const ModalDialogAnswerer &) = delete;
    ModalDialogAnswerer &operator=(const ModalDialogAnswerer &) = delete;

    bool answered() const { return m_answered; }
    // The dialog's window title and, for message boxes, its text and icon, as seen.
    const QString &title() const { return m_title; }
    const QString &text() const { return m_text; }
    QMessageBox::Icon icon() const { return m_icon; }

    // Ready answers.
    static Answer accept()
    {
        return [](QWidget *w) {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->accept();
            else
                w->close();
        };
    }
    static Answer reject()
    {
        return [](QWidget *w) {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
        };
    }
    // Clicks the standard button of a message box or of the dialog's button box.
    static Answer pressButton(QDialogButtonBox::StandardButton which)
    {
        return [which](QWidget *w) {
            QAbstractButton *button = nullptr;
            if (auto *box = qobject_cast<QMessageBox *>(w))
                button = box->button(static_cast<QMessageBox::StandardButton>(which));
            else if (auto *buttons = w->findChild<QDialogButtonBox *>())
                button = buttons->button(which);
            if (button) {
                button->click();
            } else {
                ADD_FAILURE() << "the modal dialog has no such button";
                reject()(w);
            }
        };
    }

private:
    void poll()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            if (--m_attemptsLeft > 0) {
                QTimer::singleShot(10, m_context.get(), [this] { poll(); });
            } else {
                m_reported = true;
                ADD_FAILURE() << "the expected modal dialog never appeared";
            }
            return;
        }
        m_answered = true;
        m_title = dialog->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            m_text = box->text();
            m_icon = box->icon();
        }
        QPointer<QWidget> guard(dialog);
        m_answer(dialog);
        // An answer that left the dialog open would hang the test in its event loop.
        if (guard && guard->isVisible()) {
            ADD_FAILURE() << "the answer left the modal dialog open";
            reject()(guard);
        }
    }

    Answer m_answer;
    int m_attemptsLeft;
    std::unique_ptr<QObject> m_context;
    bool m_answered = false;
    bool m_reported = false;
    QString m_title;
    QString m_text;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
};

} // namespace r10::framework::testing
