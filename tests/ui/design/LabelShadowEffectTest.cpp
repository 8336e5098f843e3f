#include "ui/design/LabelShadowEffect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace quellora::ui {
namespace {

struct ShadowedLabel : ::testing::Test {
    void SetUp() override
    {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(260, 120);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        label = new QLabel(QStringLiteral("Legendary"), &window);
        QFont font = label->font();
        font.setPixelSize(40);
        label->setFont(font);
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(text);
        label->setGeometry(20, 30, 220, 56);
        shadow = new LabelShadowEffect(label, QColor(0, 0, 0, 200), 7, QPointF(0, 1));
        label->setGraphicsEffect(shadow);
        // Something beside and over the label that is repainted often.
        ticker = new QWidget(&window);
        ticker->setGeometry(0, 0, 260, 120);
        ticker->setAttribute(Qt::WA_TransparentForMouseEvents);
        ticker->lower();
        window.show();
        QApplication::processEvents();
    }

    QWidget window;
    QLabel* label = nullptr;
    LabelShadowEffect* shadow = nullptr;
    QWidget* ticker = nullptr;
};

// Repaints that come from what lies under the label reuse its picture; a new
// text makes it again.
TEST_F(ShadowedLabel, MakesItsPictureOncePerLook)
{
    window.grab();
    const int made = shadow->picturesMade();
    EXPECT_GE(made, 1);
    for (int k = 0; k < 20; ++k)
        ticker->repaint();
    window.grab();
    EXPECT_EQ(shadow->picturesMade(), made);

    label->setText(QStringLiteral("Ancient"));
    window.grab();
    EXPECT_EQ(shadow->picturesMade(), made + 1);
    label->resize(200, 56);
    window.grab();
    EXPECT_EQ(shadow->picturesMade(), made + 2);

    // On a screen of twice the pixels the picture is made at that ratio,
    // not the one made for the first screen scaled up.
    QImage sharp(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
    sharp.setDevicePixelRatio(2);
    sharp.fill(Qt::white);
    window.render(&sharp);
    EXPECT_EQ(shadow->picturesMade(), made + 3);
    window.grab();
    EXPECT_EQ(shadow->picturesMade(), made + 4);
}

// White text on white: all that shows is the shadow, dark below and around
// the letters, reaching past the label's own edge but not far beyond it.
TEST_F(ShadowedLabel, ShadowsTheTextBeyondTheLabelsEdge)
{
    const QImage picture = window.grab().toImage();
    int darkest = 255;
    for (int y = 30; y < 86; ++y)
        for (int x = 20; x < 240; ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    EXPECT_LT(darkest, 200);
    // Left of the label's own edge, within the blur's reach of the first letter.
    int besideDarkest = 255;
    for (int y = 30; y < 86; ++y)
        for (int x = 14; x < 20; ++x)
            besideDarkest = std::min(besideDarkest, qGray(picture.pixel(x, y)));
    EXPECT_LT(besideDarkest, 255);
    for (int x = 0; x < 260; ++x) {
        EXPECT_EQ(qGray(picture.pixel(x, 2)), 255) << "far above the text, at x " << x;
        EXPECT_EQ(qGray(picture.pixel(x, 117)), 255) << "far below the text, at x " << x;
    }
    label->setGraphicsEffect(nullptr);
    const QImage plain = window.grab().toImage();
    EXPECT_EQ(qGray(plain.pixel(130, 58)), 255) << "without the shadow the white text does not show";
}

} // namespace
} // namespace quellora::ui
