// Test entry: ui tests get a QApplication on the offscreen platform; plain tests need nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#ifdef TELLURA_UI_TESTS
#include <QApplication>
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    setenv("TELLURA_AUDIO", "null", 0);
#ifdef TELLURA_UI_TESTS
    // Test discovery runs this binary at build time, outside ctest's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
