#include "data/Connection.h"
#include "errors/Errors.h"
#include "framework/testing/RecordingMessageService.h"
#include "reports/R10Controls.h"
#include "reports/RMapaRegistroPHV6.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using r10::reports::TF_RMapaRegistroPHV6;
using r10::reports::TLookupCombo;

// The line list's close-up handler re-reads a company setting: only a list that was open may
// trigger it, not the window hiding or closing.
TEST(LookupComboCloseUp, FiresWhenTheOpenListClosesAndNotWhenTheWindowHides)
{
    QWidget window;
    auto *combo = new TLookupCombo(&window);
    combo->addItems({QStringLiteral("Linha 1"), QStringLiteral("Linha 2")});
    QSignalSpy closedUp(combo, &TLookupCombo::closedUp);
    window.show();
    window.hide();
    window.show();
    EXPECT_EQ(closedUp.count(), 0);

    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    EXPECT_EQ(closedUp.count(), 1);
    window.hide();
    EXPECT_EQ(closedUp.count(), 1);
}

// A modeless window outlives the session module when the host calls LibExit before unloading:
// its handlers must then fail with a message, never touch the freed connection.
TEST(ReportWindowLifetime, ARunAfterTheConnectionIsGoneFailsWithAMessage)
{
    r10::framework::testing::RecordingMessageService messages;
    auto connection = std::make_unique<r10::data::Connection>();
    TF_RMapaRegistroPHV6 window(nullptr, connection.get());
    connection.reset();
    window.B_Visualiza->click();
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_EQ(messages.errors().front(), QStringLiteral("A conexão com o banco de dados foi encerrada."));
}
