#include "ui/shell/DeferredIconStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenuBar>

namespace quellora::ui {
namespace {

bool imagePluginMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// The application's style while a test runs.
struct AsApplicationStyle {
    AsApplicationStyle() : previous(QApplication::style()->name()) { QApplication::setStyle(style); }
    ~AsApplicationStyle() { QApplication::setStyle(previous); }
    QString previous;
    DeferredIconStyle* style = new DeferredIconStyle;
};

// A menu bar made under the style loads no image plugin; its overflow icon,
// once drawn, is the one the style itself has.
TEST(DeferredIconStyle, TheMenuBarsOverflowIconLoadsNothingUntilItIsDrawn)
{
    if (imagePluginMapped())
        GTEST_SKIP() << "an earlier test of this process loaded the image plugins";
    AsApplicationStyle application;
    QStyle& style = *application.style;
    QWidget window;
    QMenuBar bar(&window);
    const QIcon overflow = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_FALSE(overflow.isNull());
    EXPECT_FALSE(imagePluginMapped());

    const QImage drawn = overflow.pixmap(QSize(16, 16)).toImage();
    const QImage expected = application.style->baseStyle()
                                ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                                .pixmap(QSize(16, 16))
                                .toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(drawn, expected);
    // Other icons are the style's own.
    EXPECT_EQ(style.standardIcon(QStyle::SP_DialogOkButton).pixmap(QSize(16, 16)).toImage(),
              application.style->baseStyle()->standardIcon(QStyle::SP_DialogOkButton).pixmap(QSize(16, 16)).toImage());
}

} // namespace
} // namespace quellora::ui
