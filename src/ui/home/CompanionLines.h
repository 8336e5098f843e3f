#pragma once

#include "core/model/Garden.h"
#include "ui/home/PaintCache.h"

#include <QWidget>

namespace quellora::ui {

// The lines under the home companion: the stage line, the stage name and the
// status line. A layer of its own above the companion's drawing, whose figure
// reaches down behind them.
class CompanionLines final : public QWidget {
    Q_OBJECT
public:
    static constexpr double stageLine = 14;
    static constexpr double nameLine = 42;
    static constexpr double statusLine = 18;
    static constexpr double gap = 6;
    static constexpr double totalHeight = stageLine + gap + nameLine + gap + statusLine;

    explicit CompanionLines(QWidget* parent = nullptr);
    void setContent(const Garden& garden, bool dayTone);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend struct CompanionLinesTestAccess;

    void paintLines(QPainter& painter);

    Garden m_garden;
    bool m_day = false;
    double m_revision = 0;
    PaintCache m_cache;
};

} // namespace quellora::ui
