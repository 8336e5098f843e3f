/*
 * Draws a progress ring with a companion in its middle and turns ring clicks and key presses into
 * taps on the mission model. Both inputs end in tap(), which lets the model count first and then
 * starts a spring and two timed animations towards the model's new state. The animations write
 * m_growthShown and m_ringShown, and painting and layout read those instead of the model, so the
 * picture trails the count smoothly. follow() turns the growth and the spring into the companion's
 * rectangle.
 */
#include "ui/missions/ClickMissionView.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/QtText.h"
#include "ui/missions/MissionCompanion.h"
#include "ui/missions/MissionMotion.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/missions/MissionServices.h"
#include "ui/missions/ResizeHook.h"
#include "ui/missions/TabularText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace quellora::ui {

namespace {

constexpr int clickSpacing = 22;
// The ring's stroke straddles the frame's edge: room for its outer half.
constexpr int paintBleed = 6;

// Shared by the constructor, which reserves the counter's height from it, and by the counter's
// painting, so the text fits the space kept for it.
QFont clickCounterFont()
{
    return roundedFont(22, QFont::Bold);
}

} // namespace

// The 220-point frame: the track, the progress arc and the companion.
class ClickMissionView::Ring : public QWidget {
public:
    Ring(ClickMissionView& view) : m_view(view)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        // 220 points of frame plus 6 on either side make a 232-point square.
        setFixedSize(ringSide + 2 * paintBleed, ringSide + 2 * paintBleed);
        setCursor(Qt::PointingHandCursor);
    }

    // The ring's square in widget coordinates, from (6, 6) to (226, 226). Hit testing, painting
    // and the companion's centre all start from it.
    QRectF frame() const { return QRectF(paintBleed, paintBleed, ringSide, ringSide); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The model tests points measured from the frame's corner, so the bleed comes off first: a
        // press at (116, 116) is tested as (110, 110), the centre.
        const QPointF at = event->position() - frame().topLeft();
        if (event->button() != Qt::LeftButton || !ClickMission::countsClickAt(at.x(), at.y())) {
            // A press with another button or outside the counted area is left for the parent
            // widget.
            event->ignore();
            return;
        }
        event->accept();
        // This stays the last statement: a tap can end with the view gone, and this child widget
        // with it.
        m_view.tap();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = frame();
        QPen track(DOV::C::glass3, 10);
        track.setCapStyle(Qt::FlatCap);
        painter.setPen(track);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);

        const qreal share = m_view.m_ringShown;
        if (share > 0) {
            QPen arc(QBrush(DOV::sunriseBar.in(circle)), 10);
            arc.setCapStyle(Qt::RoundCap);
            painter.setPen(arc);
            // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock.
            // Starting at 90 * 16 puts the origin at the top, and the minus sign runs the arc
            // clockwise: a share of 0.25 spans -1440, a quarter turn.
            painter.drawArc(circle, 90 * 16, static_cast<int>(std::lround(-share * 360.0 * 16.0)));
        }
    }

private:
    ClickMissionView& m_view;
};

// The build order matters: the ring exists before the companion, which is its child, and both
// exist before the closing follow(), which positions one from the other.
ClickMissionView::ClickMissionView(int difficulty, const MissionServices& services,
                                   std::function<void(MissionOutcome)> onComplete, QWidget* parent)
    : QWidget(parent)
    , m_mission(difficulty, std::move(onComplete))
    , m_stage([growth = services.growthPoints] { return companionStage(growth); })
    , m_pop(design::SpringParameters{0.22, 0.5}, 1.0, this)
{
    setObjectName(QStringLiteral("clickMission"));
    setFocusPolicy(Qt::StrongFocus);

    m_content = new QWidget;
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    const int counterHeight = QFontMetrics(clickCounterFont()).height();
    m_content->setMinimumHeight(ringSide + clickSpacing + counterHeight + 2 * paintBleed);
    m_content->setMinimumWidth(ringSide + 2 * paintBleed);
    m_ring = new Ring(*this);
    m_ring->setParent(m_content);
    m_companion = makeCompanion(
        services.companion,
        [this] {
            return CompanionLook{m_stage(), m_mission.mood(), false};
        },
        m_ring);
    // Clicks belong to the ring: the companion never swallows one.
    m_companion->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_growth.setDuration(250);
    m_growth.setEasingCurve(easeOut());
    m_ringFill.setDuration(200);
    m_ringFill.setEasingCurve(easeOut());
    // Growth changes the companion's size, so each step needs new geometry, while a step of the
    // ring's fill needs just a repaint.
    connect(&m_growth, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_growthShown = value.toReal();
        follow();
    });
    connect(&m_ringFill, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_ringShown = value.toReal();
        m_ring->update();
    });
    connect(&m_pop, &SpringAnimator::valueChanged, this, [this] { follow(); });

    // The counter under the ring.
    class Counter : public QWidget {
    public:
        Counter(const ClickMission& mission, QWidget* parent) : QWidget(parent), m_mission(mission)
        {
            setAttribute(Qt::WA_TranslucentBackground);
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setPen(DOV::C::fg1);
            drawTabularText(painter, rect(), Qt::AlignHCenter | Qt::AlignTop, clickCounterFont(),
                            qtText(m_mission.counter()));
        }

    private:
        const ClickMission& m_mission;
    };
    auto* counter = new Counter(m_mission, m_content);
    // tap() finds the counter by this name and uses the result directly, so the two strings must
    // stay the same.
    counter->setObjectName(QStringLiteral("clickCounter"));

    m_scaffold = new MissionScaffold(qtText(ClickMission::title), qtText(m_mission.instruction()), std::nullopt, 480,
                                     m_content, this);
    m_scaffold->setContentBleed(paintBleed);

    onResize(m_content, [this, counter, counterHeight] {
        m_ring->move((m_content->width() - m_ring->width()) / 2, 0);
        // The ring's widget ends 6 points below its frame. Taking the bleed off again puts the
        // counter 22 points under the frame itself, at 232 - 6 + 22 = 248.
        counter->setGeometry(0, m_ring->height() - paintBleed + clickSpacing, m_content->width(), counterHeight);
    });
    follow();
}

QWidget* ClickMissionView::ring() const
{
    return m_ring;
}

// Growth moves the scale linearly from smallestScale at 0 to smallestScale + scaleGrowth at 1; the
// spring's value then multiplies it, so a bounce is proportional to the current size.
qreal ClickMissionView::shownScale() const
{
    return (ClickMission::smallestScale + ClickMission::scaleGrowth * m_growthShown) * m_pop.value();
}

void ClickMissionView::tap()
{
    const int before = m_mission.clicks();
    // The tap may run the completion callback, which can destroy this view; no member may be read
    // afterwards until the pointer has been checked.
    const QPointer<ClickMissionView> alive(this);
    m_mission.tap();
    // An unchanged count means the model did not take the tap, so nothing is animated.
    if (!alive || m_mission.clicks() == before)
        return;
    m_pop.setTarget(m_mission.pop() ? ClickMission::popScale : 1.0);
    const qreal capped = m_mission.cappedProgress();
    for (auto* animation : {&m_growth, &m_ringFill}) {
        animation->stop();
        // Each run starts from the value now drawn. When a click lands while the ring is at 0.3 on
        // its way to 0.4, it goes on from 0.3 towards the new target without a jump.
        animation->setStartValue(animation == &m_growth ? m_growthShown : m_ringShown);
        animation->setEndValue(capped);
        animation->start();
    }
    findChild<QWidget*>(QStringLiteral("clickCounter"))->update();
    m_companion->update();
}

void ClickMissionView::follow()
{
    const qreal side = companionSide * shownScale();
    const QPointF centre = m_ring->frame().center();
    // Rounds outwards to whole pixels. At a shown scale of 0.5 the side is 75, so the span 78.5 to
    // 153.5 becomes 78 to 154.
    m_companion->setGeometry(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side).toAlignedRect());
    // The rounded rectangle may be the same as before, in which case setting it would not repaint
    // the companion.
    m_companion->update();
}

void ClickMissionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // Auto-repeat is swallowed but not counted, so holding a key down earns a single tap.
        if (!event->isAutoRepeat())
            tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClickMissionView::resizeEvent(QResizeEvent*)
{
    m_scaffold->setGeometry(rect());
}

} // namespace quellora::ui
