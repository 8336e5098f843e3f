/*
 * Shows the mission's tiles as a grid whose colours fade, and passes the model the index of a tile
 * picked by mouse or keyboard. A tap draws nothing itself: the model signals a change, and
 * changed() then updates the instruction, the progress and the grid's fade. The grid keeps the
 * colours a fade starts from and those it ends at, so a new change can take over midway. m_cursor
 * holds the keyboard mark, with -1 for hidden, and a mouse press on a tile hides it.
 */
#include "ui/missions/ColorTilesMissionView.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Easing.h"
#include "ui/design/QtText.h"
#include "ui/missions/MissionColours.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/missions/MissionServices.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace quellora::ui {

namespace {

// Blends each channel linearly, alpha included, with `t` from 0 for `from` to 1 for `to`. Halfway
// between alphas 0.07 and 0.7 the result has about 0.385.
QColor mix(const QColor& from, const QColor& to, qreal t)
{
    const auto lerp = [t](float a, float b) { return a + (b - a) * static_cast<float>(t); };
    QColor out;
    out.setRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()), lerp(from.blueF(), to.blueF()),
                lerp(from.alphaF(), to.alphaF()));
    return out;
}

} // namespace

// The grid of tiles, framed 320 points square and centred; tile colours fade
// when the pattern shows or hides and when a tile is found.
class ColorTilesMissionView::Grid : public QWidget {
public:
    Grid(ColorTilesMissionView& view) : m_view(view)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        m_fade.setStartValue(0.0);
        m_fade.setEndValue(1.0);
        m_fade.setEasingCurve(easeInOut());
        connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
        // Reads the mission through the view, so the mission has to be built before the grid.
        // Until the first fade m_to is empty and these colours are the ones painted.
        m_shown = targetColours();
        m_from = m_shown;
    }

    QSize sizeHint() const override { return {static_cast<int>(gridSide), static_cast<int>(gridSide)}; }

    // Computed from the current size, so the square stays centred without a layout step. In a
    // widget narrower than 320 the left edge turns negative and both sides are cut equally.
    QRectF frame() const { return QRectF((width() - gridSide) / 2, (height() - gridSide) / 2, gridSide, gridSide); }

    QRectF tileRect(int index) const
    {
        const int side = m_view.m_mission.side();
        // With 4 tiles a side, each is (320 - 3 * 6) / 4 = 75.5 points. Tile 5 is then row 1,
        // column 1, and starts 81.5 points from the frame's left and top. The floor of 10 first
        // applies at 21 a side, where the grid outgrows its frame.
        const qreal tile = std::max(10.0, (gridSide - (side - 1) * gap) / side);
        const QRectF area = frame();
        const int row = index / side;
        const int column = index % side;
        return {area.left() + column * (tile + gap), area.top() + row * (tile + gap), tile, tile};
    }

    // Tests the same rectangles that are painted, so a press in a gap or outside the grid hits
    // nothing and gives -1.
    int tileAt(QPointF point) const
    {
        for (int i = 0; i < m_view.m_mission.tileCount(); ++i)
            if (tileRect(i).contains(point))
                return i;
        return -1;
    }

    // The mission changed: fade every tile from what it shows now to its new
    // colour, over 0.2 s when the phase turned and 0.15 s when a tile lit.
    void follow(bool phaseTurned)
    {
        const std::vector<QColor> target = targetColours();
        // Another signal with the same targets lets the running fade finish instead of starting it
        // over.
        if (target == m_to && m_fade.state() == QAbstractAnimation::Running)
            return;
        if (target == currentColours())
            return;
        // The colours on screen must be captured before m_to is replaced and the fade is stopped,
        // because a stopped fade counts as finished and would give the end colours.
        m_from = currentColours();
        m_to = target;
        m_fade.stop();
        m_fade.setDuration(phaseTurned ? 200 : 150);
        m_fade.start();
        update();
    }

    // What the grid shows at this moment: the initial colours before any fade, a blend while one
    // runs, and the targets once it has stopped.
    std::vector<QColor> currentColours() const
    {
        if (m_to.empty())
            return m_shown;
        const qreal t = m_fade.state() == QAbstractAnimation::Running ? m_fade.currentValue().toReal() : 1.0;
        std::vector<QColor> out(m_to.size());
        // A tile without a starting colour, as when the grid has grown, takes its target at once.
        for (std::size_t i = 0; i < m_to.size(); ++i)
            out[i] = i < m_from.size() ? mix(m_from[i], m_to[i], t) : m_to[i];
        return out;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const int tile = tileAt(event->position());
        if (tile < 0) {
            event->ignore();
            return;
        }
        event->accept();
        // Cleared ahead of the tap, so that a repaint the tap causes no longer draws the mark.
        m_view.m_cursor = -1;
        m_view.m_mission.tap(tile);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const std::vector<QColor> colours = currentColours();
        for (int i = 0; i < m_view.m_mission.tileCount(); ++i) {
            const QRectF tile = tileRect(i);
            painter.setPen(Qt::NoPen);
            // The tile count comes from the model but the colours from the last fade, so the list
            // can be shorter for a while; tiles beyond it get the dark fill.
            painter.setBrush(static_cast<std::size_t>(i) < colours.size() ? colours[static_cast<std::size_t>(i)]
                                                                          : whiteAt(0.07));
            painter.drawPath(continuousRoundedRect(tile, 8));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(whiteAt(0.06), 1));
            // Half a point inwards keeps the 1-point outline within the tile's edge.
            painter.drawPath(continuousRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 7.5));
            if (i == m_view.m_cursor && m_view.hasFocus()) {
                painter.setPen(QPen(withOpacity(DOV::C::dawnSun, 0.9), 2));
                // The 2-point stroke runs 2 points outside the tile and so covers 1 to 3 points of
                // the 6-point gap.
                painter.drawPath(continuousRoundedRect(tile.adjusted(-2, -2, 2, 2), 10));
            }
        }
    }

private:
    // One settled colour per tile in index order, the order in which fades pair old and new
    // colours.
    std::vector<QColor> targetColours() const
    {
        std::vector<QColor> out;
        for (int i = 0; i < m_view.m_mission.tileCount(); ++i)
            out.push_back(fillColour(m_view.m_mission.fill(i)));
        return out;
    }

    ColorTilesMissionView& m_view;
    QVariantAnimation m_fade;
    std::vector<QColor> m_shown;
    std::vector<QColor> m_from;
    std::vector<QColor> m_to;
};

ColorTilesMissionView::ColorTilesMissionView(int difficulty, const MissionServices& services,
                                             std::function<void(MissionOutcome)> onComplete, QWidget* parent)
    : QWidget(parent)
    , m_mission(difficulty, SplitMix64{missionSeed(services)}, services.timers, services.sounds, std::move(onComplete))
{
    setObjectName(QStringLiteral("colorTilesMission"));
    setFocusPolicy(Qt::StrongFocus);
    m_grid = new Grid(*this);
    m_scaffold =
        new MissionScaffold(qtText(ColorTilesMission::title), qtText(m_mission.instruction()),
                            MissionScaffold::Progress{0, ColorTilesMission::roundCount(difficulty)}, 480, m_grid, this);
    // Connected after the grid and the scaffold exist, since changed() uses both.
    m_changed = m_mission.changed.connect([this] { changed(); });
}

QWidget* ColorTilesMissionView::grid() const
{
    return m_grid;
}

// In the grid widget's own coordinates, not the view's.
QPointF ColorTilesMissionView::tileCentre(int index) const
{
    return m_grid->tileRect(index).center();
}

QColor ColorTilesMissionView::fillColour(ColorTilesMission::TileFill fill)
{
    switch (fill) {
    case ColorTilesMission::TileFill::lit:
        return DOV::C::accent;
    case ColorTilesMission::TileFill::wrong:
        return withOpacity(systemRed, 0.7);
    case ColorTilesMission::TileFill::dark:
        return whiteAt(0.07);
    }
    // Reached just for a value outside the enumeration, which is shown as dark.
    return whiteAt(0.07);
}

void ColorTilesMissionView::changed()
{
    const QString instruction = qtText(m_mission.instruction());
    // A turn of phase is recognised by its new instruction text. The comparison must come before
    // setInstruction(), or the texts would match and each fade would take 150 ms.
    const bool phaseTurned = instruction != m_scaffold->instruction();
    m_scaffold->setInstruction(instruction);
    m_scaffold->setProgress(
        MissionScaffold::Progress{m_mission.round(), ColorTilesMission::roundCount(m_mission.difficulty())});
    m_grid->follow(phaseTurned);
}

void ColorTilesMissionView::keyPressEvent(QKeyEvent* event)
{
    const int side = m_mission.side();
    const int count = m_mission.tileCount();
    const int at = m_cursor < 0 ? 0 : m_cursor;
    // -2 stands for a key not handled here, since -1 already means a hidden mark.
    int next = -2;
    switch (event->key()) {
    case Qt::Key_Left:
        // Arrows stop at the edges and do not wrap. On a 4 by 4 grid, Right from tile 7 stays at
        // 7, Down from 7 goes to 11, and Down from 13 stays because 17 is past the end.
        next = at % side == 0 ? at : at - 1;
        break;
    case Qt::Key_Right:
        next = at % side == side - 1 ? at : at + 1;
        break;
    case Qt::Key_Up:
        next = at - side < 0 ? at : at - side;
        break;
    case Qt::Key_Down:
        next = at + side >= count ? at : at + side;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While the mark is hidden there is no tile to tap, so the key goes on to the base class.
        if (m_cursor >= 0) {
            event->accept();
            m_mission.tap(m_cursor);
            return;
        }
        break;
    default:
        break;
    }
    if (next == -2) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The first arrow press only shows the mark where it starts.
    m_cursor = m_cursor < 0 ? 0 : next;
    event->accept();
    m_grid->update();
}

void ColorTilesMissionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window, and must not replace the pattern being played.
    if (event->spontaneous())
        return;
    // Every appearance shows a new pattern; the rounds done stay done.
    m_mission.appear();
    setFocus(Qt::OtherFocusReason);
}

void ColorTilesMissionView::resizeEvent(QResizeEvent*)
{
    m_scaffold->setGeometry(rect());
}

} // namespace quellora::ui
