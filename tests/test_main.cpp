#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for the whole test binary: widget tests need it and the data layer's
// Qt types are happier with an event loop around.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
