// The web video tests' main(): one offscreen QApplication made as the program
// makes its own, with no GL share context asked for up front: the player asks
// for it as its module loads. CI runs as root, where the web engine's sandbox cannot
// start, so this test process alone turns it off; it also accepts the test
// server's throw-away certificate. The program itself keeps both checks.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --ignore-certificate-errors --disable-gpu");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
