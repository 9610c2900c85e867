// The report window's preview when its first generation ends without pages: the preview closes,
// the run returns, and the next run previews.

#include "ReportWindowFixture.h"
#include "errors/Errors.h"
#include "framework/Preview7.h"
#include "framework/testing/RecordingMessageService.h"
#include "reportkit/Report.h"
#include "reports/RMapaRegistroPHV6.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <utility>

using namespace reportwin;
using r10::framework::TCF_Preview7;
using r10::framework::testing::RecordingMessageService;

namespace {

// Answers the preview once its report is in the viewer; a preview left hidden inside its
// modal call (the fault this file guards against) is reported and released so the suite goes on.
class PreviewUser
{
public:
    explicit PreviewUser(QWidget &owner) : m_owner(owner)
    {
        // The timer has to do the answering because click() does not return while the preview's
        // modal loop runs; that loop still delivers timeouts, so poll() runs inside it.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    bool previewed() const { return m_previewed; }
    bool hung() const { return m_hung; }

private:
    void poll()
    {
        for (TCF_Preview7 *preview : m_owner.findChildren<TCF_Preview7 *>()) {
            if (preview->isVisible()) {
                // Only an unbroken hidden stretch counts as a hang, so a sighting of a visible
                // preview starts the count again.
                m_hiddenPolls = 0;
                if (preview->IsExecuted()) {
                    m_previewed = true;
                    preview->reject();
                }
            } else if (++m_hiddenPolls > 200) {
                // Reached on the 201st hidden poll, about two seconds at 10 ms each. The preview
                // is shown before reject() so that closing it is a real change from visible to
                // hidden.
                m_hung = true;
                preview->show();
                preview->reject();
            }
        }
    }

    QWidget &m_owner;
    // Being a member, the timer dies with this object, so the lambda's captured this is not called
    // afterwards.
    QTimer m_timer;
    bool m_previewed = false;
    bool m_hung = false;
    int m_hiddenPolls = 0;
};

struct FirstGeneration
{
    const char *what;
    std::function<void()> fault; // thrown by the report's first before-print event
    // Exact number of error messages the failed run may record: 1 for the database error, 0 for
    // the silent abort.
    int errorsShown;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const FirstGeneration &c, std::ostream *os)
{
    *os << c.what;
}

class PreviewFirstGeneration : public ReportWindowTest, public ::testing::WithParamInterface<FirstGeneration>
{
};

TEST_P(PreviewFirstGeneration, ThePreviewClosesTheRunReturnsAndTheNextRunPreviews)
{
    const FirstGeneration c = GetParam();
    filtra(2);
    RecordingMessageService mensagens;
    r10::reportkit::TppReport &report = *janela->ppRelatorio();
    // Kept so that the replacement handler can still run the report's own event.
    const std::function<void()> original = report.BeforePrint;
    bool faultDue = true;
    report.BeforePrint = [&] {
        // The flag is cleared before the throw, so the fault strikes once and the second run goes
        // straight to the original handler.
        if (std::exchange(faultDue, false))
            c.fault();
        original();
    };

    {
        // The inner scope ends this user's polling before the second one starts with fresh flags.
        PreviewUser user(*janela);
        janela->B_Visualiza->click();
        EXPECT_FALSE(user.hung()) << c.what << ": the run stayed inside the closed preview";
        EXPECT_FALSE(user.previewed());
    }
    // Without this check, a click that never started a generation could pass as a clean return.
    EXPECT_FALSE(faultDue) << "the preview's first generation ran";
    EXPECT_EQ(mensagens.errors().size(), c.errorsShown)
        << mensagens.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A leftover child would also be polled by the second PreviewUser and add to its hidden count.
    EXPECT_TRUE(janela->findChildren<TCF_Preview7 *>().isEmpty()) << "the preview was released";

    mensagens.clear();
    PreviewUser user(*janela);
    janela->B_Visualiza->click();
    EXPECT_TRUE(user.previewed()) << "the guard was released: the next Visualiza previews";
    EXPECT_FALSE(user.hung());
    EXPECT_TRUE(mensagens.errors().isEmpty());
    EXPECT_GE(report.PageCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PreviewFirstGeneration,
    ::testing::Values(FirstGeneration{"a database error",
                                      [] {
                                          throw r10::DatabaseError(QStringLiteral(
                                              "ORA-03113: end-of-file on communication channel"));
                                      },
                                      1},
                      FirstGeneration{"no pages, ended silently", [] { throw r10::AbortError(); }, 0}),
    [](const ::testing::TestParamInfo<FirstGeneration> &param) {
        // Test names allow no spaces or commas, so the texts in what cannot serve; the index
        // follows the order of the values above.
        return param.index == 0 ? std::string("Fails") : std::string("YieldsNoPages");
    });

} // namespace
