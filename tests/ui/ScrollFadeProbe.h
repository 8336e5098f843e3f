#pragma once

#include "Gallery.h"
#include "ImageDifference.h"
#include "ui/design/ScrollTopFade.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace quellora::ui::uitest {

// `host` with `scroll` scrolled down by `offset`, or as far as it goes (a card
// then lies under the top edge), pictured with and without the scrolled
// content: right under the edge the content has faded away, a little lower it
// shows in full. The picture is kept in the gallery as `name`.
inline void expectContentFadesUnderTheTop(QWidget& host, QScrollArea& scroll, int offset, const QString& name)
{
    ASSERT_GT(scroll.verticalScrollBar()->maximum(), topFadeHeight) << "the content scrolls past the fade";
    scroll.verticalScrollBar()->setValue(std::min(offset, scroll.verticalScrollBar()->maximum()));
    QApplication::processEvents();
    const auto picture = [&host] {
        QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        host.render(&image);
        return image;
    };
    const QImage shown = picture();
    gallery::keep(shown, name);
    scroll.widget()->hide();
    const QImage backdrop = picture();
    scroll.widget()->show();
    QApplication::processEvents();

    const QRect viewport(scroll.viewport()->mapTo(&host, QPoint(0, 0)), scroll.viewport()->size());
    const auto row = [&viewport](const QImage& image, int y) {
        return image.copy(viewport.left(), y, viewport.width(), 1);
    };
    EXPECT_LE(worstDifference(row(shown, viewport.top()), row(backdrop, viewport.top())), 6)
        << "no hard edge under the header";
    int below = 0;
    for (int y = viewport.top() + topFadeHeight + 2; y < viewport.top() + topFadeHeight + 40; ++y)
        below = std::max(below, worstDifference(row(shown, y), row(backdrop, y)));
    EXPECT_GT(below, 40) << "under the fade the content shows whole";
}

} // namespace quellora::ui::uitest
