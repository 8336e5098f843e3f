#pragma once

#include "core/missions/ColorTilesMission.h"

#include <QVariantAnimation>
#include <QWidget>

#include <vector>

namespace quellora::ui {

class MissionScaffold;
struct MissionServices;

// A square grid lights a few tiles for a moment, then darkens them; the user
// taps every tile that was lit, for a few rounds. Arrow keys move a focus
// mark over the grid and Space or Return taps the marked tile.
class ColorTilesMissionView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal gridSide = 320;
    static constexpr qreal gap = 6;

    ColorTilesMissionView(int difficulty, const MissionServices& services,
                          std::function<void(MissionOutcome)> onComplete, QWidget* parent = nullptr);

    const ColorTilesMission& mission() const { return m_mission; }
    MissionScaffold* scaffold() const { return m_scaffold; }
    // The widget that draws the grid, and the centre of tile `index` in it.
    QWidget* grid() const;
    QPointF tileCentre(int index) const;
    // The colour a tile shows once its fade has finished.
    static QColor fillColour(ColorTilesMission::TileFill fill);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Grid;
    void changed();

    ColorTilesMission m_mission;
    Grid* m_grid;
    MissionScaffold* m_scaffold;
    Connection m_changed;
    int m_cursor = -1;
};

} // namespace quellora::ui
