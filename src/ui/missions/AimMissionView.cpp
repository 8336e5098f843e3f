/*
 * Shows a round of bubbles to click and turns left clicks on the field into shots at the mission.
 * The mission holds the round, and its `changed` signal reaches AimMissionView::changed, which
 * updates the field, the progress row, the shake and the companion. The field records by id when
 * targets and marks came or went, and works out each frame from these times and its clock. The row
 * and the companion follow the offset of the shake effect. The mission has to exist before the
 * widgets that read it, and the field starts with the first show.
 */
#include "ui/missions/AimMissionView.h"

#include "core/ports/EffectSounds.h"
#include "ui/design/Blur.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Easing.h"
#include "ui/design/Fonts.h"
#include "ui/design/FourPointStar.h"
#include "ui/design/ProgressBar.h"
#include "ui/design/QtText.h"
#include "ui/missions/MissionCompanion.h"
#include "ui/missions/MissionMotion.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/missions/MissionServices.h"
#include "ui/missions/ResizeHook.h"
#include "ui/missions/ShakeEffect.h"
#include "ui/missions/TabularText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <QVariantAnimation>

#include <cmath>
#include <vector>

namespace quellora::ui {

namespace {

constexpr int aimSpacing = 16;
constexpr int aimRowHeight = 52;
constexpr int rowSpacing = 12;
constexpr int counterMinWidth = 64;
constexpr design::SpringParameters clickSpring{0.26, 0.62};
constexpr design::SpringParameters expireSpring{0.3, 0.7};
// A target that comes or goes scales from (or to) this size.
constexpr double transitionScale = 0.3;
constexpr double breathMs = 900;
constexpr double burstGrowMs = 420;

QFont counterFont()
{
    return roundedFont(18, QFont::Bold);
}

// The target bubble, its glow, ring and "z", centred at `centre`.
void paintTarget(QPainter& painter, QPointF centre, double diameter, std::optional<double> left, double scale,
                 double opacity)
{
    painter.save();
    painter.setOpacity(opacity);
    painter.translate(centre);
    painter.scale(scale, scale);
    const QRectF frame(-diameter / 2, -diameter / 2, diameter, diameter);

    QPainterPath disc;
    disc.addEllipse(frame);
    paintShadow(painter, disc, withOpacity(DOV::C::orange, 0.55), 0.22 * diameter, QPointF(0, 0));
    QRadialGradient fill(QPointF(frame.left() + 0.38 * diameter, frame.top() + 0.32 * diameter), 0.62 * diameter);
    fill.setColorAt(0, colorFromUnit(1.0, 233.0 / 255.0, 176.0 / 255.0));
    fill.setColorAt(1.0 / 3.0, DOV::C::gold);
    fill.setColorAt(2.0 / 3.0, DOV::C::orange);
    fill.setColorAt(1, DOV::C::coral);
    painter.fillPath(disc, fill);

    // At a diameter of 100 the ring is 4.5 wide and starts 14 inside the edge; below a diameter of
    // about 33 the width stays at 1.5. The pen is centred on its path, so half the width is taken
    // off again when drawing.
    const double ringWidth = std::max(0.045 * diameter, 1.5);
    const QRectF ring = frame.adjusted(0.14 * diameter, 0.14 * diameter, -0.14 * diameter, -0.14 * diameter);
    painter.setPen(QPen(whiteAt(0.55), ringWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring.adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2));

    const QFont font = roundedFont(0.46 * diameter, QFont::Black);
    painter.setFont(font);
    const QRectF textRect = frame.translated(0, -0.03 * diameter);
    // The letter's soft shadow: a faint copy one point lower.
    painter.setPen(withOpacity(colorFromUnit(138.0 / 255.0, 59.0 / 255.0, 18.0 / 255.0), 0.5));
    painter.drawText(textRect.translated(0, 1), Qt::AlignCenter, QStringLiteral("z"));
    painter.setPen(Qt::white);
    painter.drawText(textRect, Qt::AlignCenter, QStringLiteral("z"));

    if (left) {
        // The timer ring empties clockwise from the top as the lifetime runs.
        const QRectF around = frame.adjusted(-6, -6, 6, 6);
        QPen pen(whiteAt(0.9), 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt counts arc angles in sixteenths of a degree, and a negative span runs clockwise from
        // the start at twelve o'clock. With half the lifetime left the span is -2880, which is 180
        // degrees. A span that rounds to zero is not drawn.
        const int span = static_cast<int>(std::lround(-*left * 360.0 * 16.0));
        if (span != 0)
            painter.drawArc(around, 90 * 16, span);
    }
    painter.restore();
}

} // namespace

// The playing field: every click inside its rectangle is a shot.
class AimMissionView::Field : public QWidget {
public:
    // The times in this class count from the clock started here. The frame timer is only set up:
    // start() sets it going, and follow() wakes it again after it has stopped itself.
    Field(AimMissionView& view) : m_view(view)
    {
        setFixedSize(fieldWidth, fieldHeight);
        setCursor(Qt::CrossCursor);
        setAttribute(Qt::WA_TranslucentBackground);
        m_clock.start();
        m_frames.setInterval(16);
        connect(&m_frames, &QTimer::timeout, this, [this] {
            prune();
            update();
            // A finished round with its last marks gone has nothing left to move.
            if (m_view.m_mission->round().targets().empty() && m_leaving.empty() && m_markBorn.empty())
                m_frames.stop();
        });
    }

    void start()
    {
        const double now = elapsed();
        // The first targets are simply there: no transition, only their
        // lifetime and breathing begin.
        for (const AimRound::Target& target : m_view.m_mission->round().targets())
            m_born.try_emplace(target.id, Birth{now, false});
        m_started = true;
        m_frames.start();
    }

    // The round moved on: new targets come in, gone ones fade out, both with
    // the spring of what moved them.
    void follow(design::SpringParameters spring)
    {
        const double now = elapsed();
        const auto& targets = m_view.m_mission->round().targets();
        // m_born still lists the ids known at the previous change, so an id that the round no
        // longer has belongs to a target that has just gone. erase returns the next entry, so the
        // loop steps forward itself only for targets that stay.
        for (auto it = m_born.begin(); it != m_born.end();) {
            const auto still = std::find_if(targets.begin(), targets.end(),
                                            [&](const AimRound::Target& target) { return target.id == it->first; });
            if (still == targets.end()) {
                // The round no longer holds the target's position, so it comes from the copy that
                // remember() made earlier. The timer ring is frozen at the share left now and
                // fades out with the target.
                const auto known = m_lastTargets.find(it->first);
                if (known != m_lastTargets.end())
                    m_leaving.push_back(Leaving{known->second, now, spring, lifeLeft(it->second, now)});
                it = m_born.erase(it);
            } else {
                ++it;
            }
        }
        for (const AimRound::Target& target : targets)
            m_born.try_emplace(target.id, Birth{now, true, spring});
        // The copies may be replaced only after the loop above, or the positions of the targets
        // that left would be lost.
        remember();
        // A mark gets its birth time at the first change that lists it. Later changes keep that
        // time, so its animation does not begin again.
        for (const AimMission::Mark& mark : m_view.m_mission->bursts())
            m_markBorn.try_emplace(mark.id, now);
        for (const AimMission::Mark& mark : m_view.m_mission->misses())
            m_markBorn.try_emplace(mark.id, now);
        // The timer stops itself once the field is still, so a change has to wake it; before
        // start() it stays off.
        if (m_started && !m_frames.isActive())
            m_frames.start();
        update();
    }

    void remember()
    {
        m_lastTargets.clear();
        for (const AimRound::Target& target : m_view.m_mission->round().targets())
            m_lastTargets[target.id] = target;
    }

    // The view's changed() reads this and then sets it to expireSpring, so a click has to set it
    // again before it shoots.
    design::SpringParameters nextSpring = clickSpring;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        event->accept();
        // Callbacks that run inside shoot() may delete this field. The guard is null then, and
        // `shot` is a local value, so no member is touched after a deletion.
        const QPointer<Field> alive(this);
        nextSpring = clickSpring;
        const AimRound::Shot shot = m_view.m_mission->shoot({event->position().x(), event->position().y()});
        if (alive && shot.kind == AimRound::Shot::Kind::done)
            setCursor(Qt::ArrowCursor);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF area(0, 0, fieldWidth, fieldHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::black, 0.24));
        painter.drawPath(continuousRoundedRect(area, 20));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(whiteAt(0.08), 1));
        painter.drawPath(continuousRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 19.5));

        const double now = elapsed();
        const AimRound::Level& level = m_view.m_mission->round().level();
        // The order decides what lies on top: misses, then bursts, then leaving targets, with the
        // live targets above them.
        for (const AimMission::Mark& mark : m_view.m_mission->misses())
            paintMiss(painter, mark, now);
        for (const AimMission::Mark& mark : m_view.m_mission->bursts())
            paintBurst(painter, mark, level.diameter, now);
        for (const Leaving& gone : m_leaving) {
            // The spring runs from 0 towards 1 and is turned round here. At s = 0.5, shown is 0.5,
            // the size factor is 0.3 + 0.7 * 0.5 = 0.65 and the opacity 0.5. The breath begins
            // again from its rest size at the moment of leaving.
            const double s = springFromZero((now - gone.since) / 1000.0, gone.spring);
            const double shown = std::clamp(1.0 - s, 0.0, 1.0);
            paintTarget(painter, {gone.target.point.x, gone.target.point.y}, level.diameter, gone.left,
                        breath(now - gone.since) * (transitionScale + (1 - transitionScale) * shown), shown);
        }
        for (const AimRound::Target& target : m_view.m_mission->round().targets()) {
            const auto born = m_born.find(target.id);
            const Birth birth = born == m_born.end() ? Birth{now, false} : born->second;
            double shown = 1.0;
            if (birth.transition)
                shown = springFromZero((now - birth.at) / 1000.0, birth.spring);
            // The size takes the raw spring value, so an overshoot past 1 shows as a slight
            // bounce, while the opacity is clamped to its valid range.
            paintTarget(painter, {target.point.x, target.point.y}, level.diameter, lifeLeft(birth, now),
                        breath(now - birth.at) * (transitionScale + (1 - transitionScale) * shown),
                        std::clamp(shown, 0.0, 1.0));
        }
    }

private:
    struct Birth {
        double at = 0;
        bool transition = false;
        design::SpringParameters spring = clickSpring;
    };
    // A target that the round has dropped, kept with what is needed to draw its way out; `left` is
    // empty on a level without a lifetime.
    struct Leaving {
        AimRound::Target target;
        double since = 0;
        design::SpringParameters spring;
        std::optional<double> left;
    };

    double elapsed() const { return static_cast<double>(m_clock.nsecsElapsed()) / 1e6; }

    // 0.97 at rest, swelling to 1.05 and back, 0.9 s each way, for ever.
    static double breath(double sinceMs)
    {
        static const QEasingCurve curve = easeInOut();
        // Each whole cycle is one half-breath, swelling on even counts and shrinking on odd ones.
        // At 1350 ms cycles is 1.5: the count is 1, so it shrinks, with the curve read at 0.5.
        const double cycles = std::max(0.0, sinceMs) / breathMs;
        const double eased = curve.valueForProgress(cycles - std::floor(cycles));
        const bool swelling = static_cast<long long>(std::floor(cycles)) % 2 == 0;
        return swelling ? 0.97 + 0.08 * eased : 1.05 - 0.08 * eased;
    }

    std::optional<double> lifeLeft(const Birth& birth, double now) const
    {
        const auto& lifetime = m_view.m_mission->round().level().lifetime;
        if (!lifetime)
            return std::nullopt;
        return 1.0 - runShare(now - birth.at, *lifetime * 1000.0);
    }

    void paintBurst(QPainter& painter, const AimMission::Mark& mark, double diameter, double now)
    {
        static const QEasingCurve curve = easeOut();
        const double t = curve.valueForProgress(runShare(now - markBorn(mark.id, now), burstGrowMs));
        const QPointF centre(mark.point.x, mark.point.y);
        painter.save();
        const double ring = (0.8 + (1.9 - 0.8) * t) * diameter;
        painter.setOpacity(1.0 - t);
        painter.setPen(QPen(withOpacity(DOV::C::dawnSun, 0.9), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, ring / 2 - 1, ring / 2 - 1);
        const double star = (0.5 + (1.25 - 0.5) * t) * diameter;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorFromHex(0xFFE9B0));
        painter.drawPath(fourPointStar(QRectF(centre.x() - star / 2, centre.y() - star / 2, star, star)));
        painter.restore();
    }

    void paintMiss(QPainter& painter, const AimMission::Mark& mark, double now)
    {
        static const QEasingCurve curve = easeOut();
        // A miss that costs hits runs for 750 ms instead of 400, which gives the number rising
        // above it more time on screen.
        const double grow = mark.cost >= 1 ? 750 : 400;
        const double t = curve.valueForProgress(runShare(now - markBorn(mark.id, now), grow));
        const QPointF centre(mark.point.x, mark.point.y);
        painter.save();
        painter.setOpacity(1.0 - t);
        const double ring = 10 + (38 - 10) * t;
        painter.setPen(QPen(whiteAt(0.5), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, ring / 2 - 0.75, ring / 2 - 0.75);
        if (mark.cost >= 1) {
            const QString text = QStringLiteral("\u2212") + QString::number(mark.cost);
            painter.setFont(roundedFont(20, QFont::Black));
            const double rise = 12 + (34 - 12) * t;
            const QRectF box(centre.x() - 40, centre.y() - rise - 15, 80, 30);
            painter.setPen(withOpacity(Qt::black, 0.35));
            painter.drawText(box.translated(0, 1), Qt::AlignCenter, text);
            painter.setPen(DOV::C::coral);
            painter.drawText(box, Qt::AlignCenter, text);
        }
        painter.restore();
    }

    double markBorn(std::uint64_t id, double now) const
    {
        const auto found = m_markBorn.find(id);
        return found == m_markBorn.end() ? now : found->second;
    }

    void prune()
    {
        const double now = elapsed();
        // A leaving target is dropped by age alone, 1200 ms after it went, whereas a mark's time
        // is kept for as long as the mission lists the mark.
        std::erase_if(m_leaving, [now](const Leaving& gone) { return now - gone.since > 1200; });
        std::erase_if(m_markBorn, [&](const auto& entry) {
            const auto has = [&](const std::vector<AimMission::Mark>& list) {
                return std::any_of(list.begin(), list.end(),
                                   [&](const AimMission::Mark& mark) { return mark.id == entry.first; });
            };
            return !has(m_view.m_mission->bursts()) && !has(m_view.m_mission->misses());
        });
    }

    AimMissionView& m_view;
    QElapsedTimer m_clock;
    QTimer m_frames;
    bool m_started = false;
    std::map<int, Birth> m_born;
    std::map<int, AimRound::Target> m_lastTargets;
    std::vector<Leaving> m_leaving;
    // Birth times of bursts and misses together, so an id has to be unique across both lists.
    std::map<std::uint64_t, double> m_markBorn;
};

// The companion, the progress bar and the hit counter; shakes as one.
class AimMissionView::Row : public QWidget {
public:
    Row(AimMissionView& view) : m_view(view)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedHeight(aimRowHeight);
        m_bar.setDuration(200);
        m_bar.setEasingCurve(easeOut());
        connect(&m_bar, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_shown = value.toReal();
            update();
        });
    }

    qreal shown() const { return m_shown; }

    void follow(double progress)
    {
        // A change that leaves the progress alone must not restart the bar. A new value sets out
        // from what is drawn now: a bar caught at 0.3 on its way to 0.4 goes on from 0.3.
        if (progress == m_target)
            return;
        m_target = progress;
        m_bar.stop();
        m_bar.setStartValue(m_shown);
        m_bar.setEndValue(progress);
        m_bar.start();
    }

    void place()
    {
        // The companion is a child widget, so the painter's translation in paintEvent does not
        // move it. It has to be placed by the same offset for the row to shake as one.
        if (m_view.m_companion)
            m_view.m_companion->setGeometry(static_cast<int>(std::lround(m_view.rowOffset())), 0, aimRowHeight,
                                            aimRowHeight);
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(m_view.rowOffset(), 0);
        const AimRound& round = m_view.m_mission->round();
        const QString counter =
            QString::number(round.hits()) + QStringLiteral(" / ") + QString::number(round.level().goal);
        const qreal counterWidth = std::max<qreal>(counterMinWidth, tabularWidth(counterFont(), counter));
        const QRectF counterRect(width() - counterWidth, 0, counterWidth, height());
        const qreal barLeft = aimRowHeight + rowSpacing;
        const QRectF bar(barLeft, (height() - 8) / 2.0, counterRect.left() - rowSpacing - barLeft, 8);
        paintProgressBar(painter, bar, m_shown);
        painter.setPen(DOV::C::fg1);
        drawTabularText(painter, counterRect, Qt::AlignRight | Qt::AlignVCenter, counterFont(), counter);
    }

private:
    AimMissionView& m_view;
    QVariantAnimation m_bar;
    qreal m_shown = 0;
    double m_target = 0;
};

AimMissionView::AimMissionView(const MissionServices& services, std::function<void(MissionOutcome)> onComplete,
                               AimRound round, QWidget* parent)
    : QWidget(parent), m_shake(new ShakeEffect(this))
{
    setObjectName(QStringLiteral("aimMission"));
    m_stage = [growth = services.growthPoints] { return companionStage(growth); };
    // The hit callback keeps a reference to this object, so the sounds have to outlive the
    // mission.
    EffectSounds& sounds = services.sounds;
    m_mission = std::make_unique<AimMission>(
        std::move(round), services.timers, sounds, [&sounds](double progress) { sounds.hit(progress); },
        std::move(onComplete));

    m_content = new QWidget;
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    m_content->setMinimumSize(fieldWidth, fieldHeight + aimSpacing + aimRowHeight);
    m_field = new Field(*this);
    m_field->setParent(m_content);
    m_field->move(0, 0);
    m_field->setObjectName(QStringLiteral("aimField"));
    m_row = new Row(*this);
    m_row->setParent(m_content);
    m_row->setGeometry(0, fieldHeight + aimSpacing, fieldWidth, aimRowHeight);
    // The look is read through m_stage and m_mission, so both are set before the companion is
    // made.
    m_companion = makeCompanion(
        services.companion,
        [this] {
            return CompanionLook{m_stage(), m_mission->mood(), true};
        },
        m_row);
    // Keeps the fixed-width field and the row centred in wider content: at a width of 600 both
    // start at (600 - 540) / 2 = 30.
    onResize(m_content, [this] {
        const int left = (m_content->width() - fieldWidth) / 2;
        m_field->move(left, 0);
        m_row->setGeometry(left, fieldHeight + aimSpacing, fieldWidth, aimRowHeight);
    });
    m_row->place();

    m_scaffold = new MissionScaffold(QStringLiteral("Train Your Aim"), qtText(m_mission->instruction()), std::nullopt,
                                     620, m_content, this);
    m_changed = m_mission->changed.connect([this] { changed(); });
    connect(m_shake, &ShakeEffect::moved, this, [this] {
        m_row->place();
        m_row->update();
    });
    // The opening targets are copied now, so that follow() can fade one out even if it goes at the
    // very first change.
    m_field->remember();
    m_field->setAccessibleName(qtText(m_mission->accessibilityLabel()));
}

AimMissionView::~AimMissionView() = default;

QWidget* AimMissionView::field() const
{
    return m_field;
}

qreal AimMissionView::rowOffset() const
{
    return m_shake->offset();
}

qreal AimMissionView::shownProgress() const
{
    return m_row->shown();
}

void AimMissionView::changed()
{
    // The field goes first because it must get the spring a click has chosen before the next line
    // resets it.
    m_field->follow(m_field->nextSpring);
    // A change that no click made is a target's time running out.
    m_field->nextSpring = expireSpring;
    m_row->follow(m_mission->progress());
    // The effect gets a new target only when the mission's flag has flipped, so other changes do
    // not disturb a shake under way.
    if (m_mission->shake() != m_shakeShown) {
        m_shakeShown = m_mission->shake();
        m_shake->setTarget(m_shakeShown);
    }
    m_field->setAccessibleName(qtText(m_mission->accessibilityLabel()));
    m_companion->update();
    m_row->update();
}

void AimMissionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window returns, and
    // must not start the round. The field starts before the mission appears, so the first targets
    // already have a birth without transition, which follow() leaves as it is.
    if (m_appeared || event->spontaneous())
        return;
    m_appeared = true;
    m_field->start();
    m_mission->appear();
}

void AimMissionView::resizeEvent(QResizeEvent*)
{
    m_scaffold->setGeometry(rect());
}

} // namespace quellora::ui
