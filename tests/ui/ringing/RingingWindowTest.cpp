#include "ui/ringing/RingingWindow.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>

#include <functional>

namespace quellora::ui {
namespace {

// Content that remembers what of it was painted.
class PaintedArea final : public QWidget {
public:
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
};

// Going full screen at the size it already had, or taking a new size, the
// whole window is painted again, not just what changed inside it.
TEST(RingingWindow, IsPaintedWholeWhenItGoesFullScreenAndWhenItsSizeChanges)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    RingingWindow window;
    auto* content = new PaintedArea;
    window.setContent(content);
    window.setGeometry(screen);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.hasPainted(); }));
    QCoreApplication::processEvents();

    const auto paintedWholeAfter = [&](const std::function<void()>& change) {
        content->painted = QRegion();
        change();
        return QTest::qWaitFor([&] { return (QRegion(content->rect()) - content->painted).isEmpty(); });
    };
    EXPECT_TRUE(paintedWholeAfter([&] { window.setWindowState(window.windowState() | Qt::WindowFullScreen); }))
        << "went full screen";
    EXPECT_TRUE(paintedWholeAfter([&] {
        window.setWindowState(Qt::WindowNoState);
        window.resize(screen.size() / 2);
    })) << "made smaller";
    EXPECT_TRUE(paintedWholeAfter([&] { window.resize(screen.size()); })) << "made larger";
}

} // namespace
} // namespace quellora::ui
