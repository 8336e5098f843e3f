// The tests of windows that cover every display run on two virtual displays,
// side by side and of different sizes, whoever starts them.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUELLORA_FIXTURES_DIR "/displays/two-displays.json");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
