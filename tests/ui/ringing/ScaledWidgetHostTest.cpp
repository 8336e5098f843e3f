// A widget shown smaller than it is laid out: drawn and clicked at the same
// scale, with nothing to scroll.
#include "ui/ringing/ScaledWidgetHost.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace quellora::ui {
namespace {

TEST(ScaledWidgetHost, ClicksLandOnTheChildDrawnUnderThemAtEveryScale)
{
    for (const qreal scale : {1.0, 0.8, 0.63}) {
        SCOPED_TRACE(scale);
        QWidget parent;
        auto* content = new QWidget;
        auto* left = new QPushButton(QStringLiteral("left"), content);
        auto* right = new QPushButton(QStringLiteral("right"), content);
        left->setGeometry(20, 300, 200, 60);
        right->setGeometry(260, 300, 200, 60);
        int leftClicks = 0;
        int rightClicks = 0;
        QObject::connect(left, &QPushButton::clicked, left, [&] { ++leftClicks; });
        QObject::connect(right, &QPushButton::clicked, right, [&] { ++rightClicks; });

        auto* host = new ScaledWidgetHost(content, &parent);
        host->setNaturalSizeAndScale(QSize(480, 571), scale);
        host->move(100, 50);
        parent.resize(800, 700);
        parent.setAttribute(Qt::WA_DontShowOnScreen);
        parent.show();
        QApplication::processEvents();

        EXPECT_EQ(host->size(), QSize(qRound(480 * scale), qRound(571 * scale)));
        EXPECT_EQ(content->size(), QSize(480, 571));
        const QPointF rightCentre = host->mapFromHosted(right, QRectF(right->rect()).center());
        EXPECT_NEAR(rightCentre.x(), 360 * scale, 1);
        EXPECT_NEAR(rightCentre.y(), 330 * scale, 1);

        // Where the parent sees the right button is where it takes the click.
        const QPoint at = (rightCentre + QPointF(host->pos())).toPoint();
        QWidget* target = parent.childAt(at);
        ASSERT_EQ(target, host->viewport());
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&parent, at));
        EXPECT_EQ(rightClicks, 1);
        EXPECT_EQ(leftClicks, 0);

        // Nothing to scroll: the card stays under the pointer.
        EXPECT_EQ(host->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(host->verticalScrollBar()->maximum(), 0);
    }
}

} // namespace
} // namespace quellora::ui
