/*
 * Shows the thrown companion and turns mouse gestures on it into calls on a shared CompanionToss.
 * The toss's motion supplies position, angle and mood: its onMove callback runs place, and its
 * changed signal runs refreshLook, which swaps between a cached still painted here and a LiveDuzav
 * child. Gestures flow the other way, from TossGrip, a sibling widget because the overlay lets
 * mouse events through. The still may ease behind the motion, while the grip and the live view
 * follow it directly. The toss must outlive both widgets, which hold it by reference.
 */
#include "ui/companion/ThrownCompanion.h"

#include "core/companion/DuzavMotion.h"
#include "ui/companion/DuzavPainting.h"
#include "ui/companion/LiveDuzav.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::ui {

namespace {

constexpr double dragThreshold = 2;

QPointF toQt(design::Point point)
{
    return {point.x, point.y};
}

design::Point fromQt(QPointF point)
{
    return {point.x(), point.y()};
}

double easeOut(double x)
{
    // The clamp makes the result exactly 1 from the end of the ease on, which stepEase relies on
    // to stop; halfway through, the result is already 0.75.
    const double clamped = std::clamp(x, 0.0, 1.0);
    return 1 - (1 - clamped) * (1 - clamped);
}

} // namespace

QImage CompanionStills::picture(const Duzav& duzav, double size, double t, qreal scale)
{
    // The time is not in the key, so a hit returns the pose of whichever moment was drawn first.
    // The size is cut to a whole number there: 200.2 and 200.9 share a picture.
    const Key key = keyOf(duzav, size, scale);
    if (const auto found = m_drawn.find(key); found != m_drawn.end())
        return found->second;
    // A size of 200 at scale 1.5 gives 300 pixels; a size of zero or less still gives a small
    // transparent image.
    const int side = std::max(1, static_cast<int>(std::ceil(std::max(size, 1.0) * scale)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    if (size > 0) {
        Duzav still = duzav;
        still.animated = false;
        still.time = t;
        still.part = Duzav::Part::all;
        QPainter painter(&image);
        paintDuzav(painter, still, QRectF(0, 0, size, size), t);
    }
    // The eighth picture empties the whole map before it is added. Images handed out earlier
    // survive this, as QImage shares its data by reference count.
    if (m_drawn.size() >= capacity)
        m_drawn.clear();
    m_drawn.emplace(key, image);
    return image;
}

ThrownCompanion::ThrownCompanion(CompanionToss& toss, const Clock& clock, Look look, QWidget* parent)
    : QWidget(parent), m_toss(toss), m_clock(clock), m_look(std::move(look))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    m_easeFrames.setTimerType(Qt::PreciseTimer);
    connect(&m_easeFrames, &QTimer::timeout, this, &ThrownCompanion::stepEase);
    // The grip must exist before the callbacks below are connected, because place uses it without
    // a check.
    m_grip = new TossGrip(toss, parent);
    m_grip->setAccessibleName(QStringLiteral("Your companion, thrown. Double-click to send it home"));
    m_grip->raise();
    if (parent)
        setGeometry(parent->rect());
    // Shown and target start equal, so the companion does not slide in from the origin.
    m_shown = m_target = {toQt(toss.motion().position()), toss.motion().angle()};
    toss.motion().onMove = [this] { place(); };
    m_motionChanged = toss.motion().changed.connect([this] { refreshLook(); });
    refreshLook();
}

ThrownCompanion::~ThrownCompanion()
{
    // The callback captures this widget, so it has to go first. The grip belongs to the parent and
    // would otherwise outlive the overlay.
    m_toss.motion().onMove = nullptr;
    delete m_grip;
}

void ThrownCompanion::setCanvas(double canvas)
{
    m_canvas = canvas;
    refreshLook();
}

void ThrownCompanion::setRoom(const QRectF& room)
{
    m_toss.motion().room = {room.x(), room.y(), room.width(), room.height()};
}

Duzav ThrownCompanion::currentLook() const
{
    return m_look ? m_look(m_toss.motion().mood()) : Duzav{};
}

void ThrownCompanion::refreshLook()
{
    const Duzav duzav = currentLook();
    const bool settled = m_toss.motion().settled();
    if (settled) {
        // The live view is made on the first settling, then only hidden and shown again.
        if (!m_live) {
            m_live = new LiveDuzav(m_clock, m_animation, duzav, this);
            m_live->setAttribute(Qt::WA_TransparentForMouseEvents);
        } else {
            m_live->setDuzav(duzav);
        }
        m_live->resize(static_cast<int>(std::ceil(m_canvas)), static_cast<int>(std::ceil(m_canvas)));
        m_live->show();
    } else if (m_live) {
        m_live->hide();
    }
    const double t = companion::referenceSeconds(m_clock.now());
    m_picture = m_stills.picture(duzav, m_canvas, t, devicePixelRatioF());
    // Placing comes after the resize above, since place centres the live view by half its current
    // width and height.
    place();
    update();
}

// A canvas of 200 reaches about 141.4 + 2 from the centre, so the square is some 287 wide and
// holds the picture at every angle.
QRectF ThrownCompanion::pictureRect(const Pose& pose) const
{
    // Turned pictures reach into the corners of their square.
    const double reach = m_canvas * std::numbers::sqrt2 / 2 + 2;
    return {pose.position.x() - reach, pose.position.y() - reach, 2 * reach, 2 * reach};
}

void ThrownCompanion::place()
{
    TossMotion& motion = m_toss.motion();
    const Pose target{toQt(motion.position()), motion.angle()};
    if (motion.easeNext) {
        m_easeDuration = std::max(*motion.easeNext, 0.0);
        // The request counts once; left set, it would restart the ease at every later move.
        motion.easeNext.reset();
        // Starting from the pose on screen lets a new ease take over from an unfinished one
        // without a jump.
        m_easeFrom = m_shown;
        m_target = target;
        m_easeClock.start();
        m_easeFrames.start(16);
    } else if (m_easeFrames.isActive()) {
        // A placement during an ease moves the ease's goal: the picture
        // carries on towards it in the same stroke.
        m_target = target;
    } else {
        // The old place is repainted before the pose changes and the new one after it; during an
        // ease stepEase does both.
        update(pictureRect(m_shown).toAlignedRect());
        m_shown = m_target = target;
    }
    if (!m_easeFrames.isActive())
        update(pictureRect(m_shown).toAlignedRect());
    m_grip->follow(mapTo(parentWidget() ? parentWidget() : this, toQt(motion.position()).toPoint()), motion.radius);
    if (m_live)
        m_live->move(static_cast<int>(std::lround(motion.position().x - m_live->width() / 2.0)),
                     static_cast<int>(std::lround(motion.position().y - m_live->height() / 2.0)));
}

void ThrownCompanion::stepEase()
{
    const double elapsed = static_cast<double>(m_easeClock.elapsed()) / 1000.0;
    const double progress = m_easeDuration > 0 ? easeOut(elapsed / m_easeDuration) : 1.0;
    update(pictureRect(m_shown).toAlignedRect());
    m_shown.position = m_easeFrom.position + (m_target.position - m_easeFrom.position) * progress;
    m_shown.angle = m_easeFrom.angle + (m_target.angle - m_easeFrom.angle) * progress;
    update(pictureRect(m_shown).toAlignedRect());
    if (progress >= 1)
        m_easeFrames.stop();
}

void ThrownCompanion::paintEvent(QPaintEvent*)
{
    if (m_toss.motion().settled() || m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(m_shown.position);
    // The origin now lies at the companion's centre, so it turns about its own middle. The angle
    // is kept in radians and Qt wants degrees.
    painter.rotate(m_shown.angle * 180 / std::numbers::pi);
    painter.drawImage(QRectF(-m_canvas / 2, -m_canvas / 2, m_canvas, m_canvas), m_picture);
}

void ThrownCompanion::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void setGrabCursor(QWidget* homeCompanion, bool held)
{
    if (homeCompanion)
        homeCompanion->setCursor(held ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

TossGrip::TossGrip(CompanionToss& toss, QWidget* parent) : QWidget(parent), m_toss(toss)
{
    setCursor(Qt::OpenHandCursor);
}

void TossGrip::follow(QPointF centre, double radius)
{
    // A radius of 30 gives a side of 62, and one of 5 is raised to 20, giving 42.
    m_catch = std::max(radius, 20.0);
    const int side = static_cast<int>(std::ceil(2 * m_catch)) + 2;
    const QRect frame(static_cast<int>(std::lround(centre.x())) - side / 2,
                      static_cast<int>(std::lround(centre.y())) - side / 2, side, side);
    // The mask depends on the side alone, so plain moves skip it. The comparison has to come
    // before setGeometry, which makes the sizes equal.
    if (frame.size() != size())
        setMask(QRegion(QRect(0, 0, side, side), QRegion::Ellipse));
    setGeometry(frame);
    if (!isVisible() && parentWidget() && parentWidget()->isVisible())
        show();
}

// Local coordinates shift whenever follow moves the grip under the pointer; these stay put, so a
// press and a later move can be compared.
QPointF TossGrip::inRoom(QPointF local) const
{
    // The room is the overlay's space, which covers this grip's parent.
    return local + QPointF(pos());
}

void TossGrip::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = inRoom(event->position());
    const design::Point centre = m_toss.motion().position();
    if (std::hypot(at.x() - centre.x, at.y() - centre.y) > m_catch) {
        // An ignored press goes on to the parent widget.
        event->ignore();
        return;
    }
    m_pressedAt = at;
    m_dragging = false;
}

void TossGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt)
        return;
    const QPointF at = inRoom(event->position());
    if (!m_dragging) {
        if (std::hypot(at.x() - m_pressedAt->x(), at.y() - m_pressedAt->y()) < dragThreshold)
            return;
        m_dragging = true;
        // The grab uses the pressed point and the drag below the current one, so the distance
        // covered before the threshold is not lost.
        m_toss.grab(fromQt(*m_pressedAt));
        setCursor(Qt::ClosedHandCursor);
    }
    m_toss.drag(fromQt(at));
}

void TossGrip::mouseReleaseEvent(QMouseEvent*)
{
    if (m_dragging) {
        m_toss.release();
        setCursor(Qt::OpenHandCursor);
    } else if (m_pressedAt) {
        // Qt sends press, release, double click, release: the first release has already made the
        // companion hop when the second sends it home. A second press that turns into a drag ends
        // as a throw instead.
        if (m_secondClick)
            m_toss.goHome();
        else
            m_toss.motion().hop();
    }
    m_pressedAt.reset();
    m_dragging = false;
    m_secondClick = false;
}

void TossGrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so the press has to be recorded here, with
    // the same distance test.
    mousePressEvent(event);
    m_secondClick = m_pressedAt.has_value();
}

} // namespace quellora::ui
