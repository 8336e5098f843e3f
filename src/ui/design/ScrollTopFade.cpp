#include "ui/design/ScrollTopFade.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace quellora::ui {

void fadeUnderTopEdge(QScrollArea* scroll)
{
    QWidget* viewport = scroll->viewport();
    auto* fade = new QGraphicsOpacityEffect(viewport);
    viewport->setGraphicsEffect(fade);
    const auto follow = [fade](int offset) {
        // Only content that has moved up under the edge fades; the effect is
        // off at the top, where it would only cost a picture per paint.
        const int reach = std::min(offset, topFadeHeight);
        fade->setEnabled(reach > 0);
        if (reach <= 0)
            return;
        QLinearGradient mask(0, 0, 0, reach);
        mask.setColorAt(0, Qt::transparent);
        mask.setColorAt(1, Qt::black);
        fade->setOpacityMask(mask);
    };
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, fade, follow);
    follow(scroll->verticalScrollBar()->value());
}

} // namespace quellora::ui
