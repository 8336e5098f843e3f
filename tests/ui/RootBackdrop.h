#pragma once

#include "ui/shell/RootBackground.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace quellora::ui::uitest {

// The main window's backdrop under a screen, as the root view paints it.
class RootBackdrop final : public QWidget {
public:
    explicit RootBackdrop(QWidget* screen)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintRootBackground(painter, rect());
    }
};

} // namespace quellora::ui::uitest
