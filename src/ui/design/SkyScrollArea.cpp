/*
 * Builds a scroll area that leaves its own surfaces unpainted and scrolls only up and down.
 */
#include "ui/design/SkyScrollArea.h"

#include "ui/design/SlimScrollBarStyle.h"
#include "ui/design/WheelNeedsFocus.h"

#include <QScrollArea>
#include <QScrollBar>

namespace quellora::ui {

QScrollArea* skyScrollArea(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    // The viewport is a separate widget that fills itself by default, so clearing the scroll area
    // alone would still hide the sky.
    scroll->viewport()->setAutoFillBackground(false);
    SlimScrollBarStyle::apply(scroll->verticalScrollBar());
    guardValueControlsFromTheWheel();
    return scroll;
}

} // namespace quellora::ui
