/*
 * Draws the dock with its buttons and the Idle Guard chip, and works out their sizes from the text
 * they show. New content comes in through the setContent methods: the dock hands it to its
 * buttons, shows or hides the pill, then places its children from their fresh size hints. Hints
 * and paint code repeat the same margins and text widths, so a number changed in one must change
 * in the other. The dock paints the glass and the orange button's glow, and its children draw
 * themselves on top.
 */
#include "ui/home/HomeDock.h"

#include "ui/design/Blur.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/home/HomePainting.h"
#include "ui/home/ReadinessViews.h"

#include <QPainter>

namespace quellora::ui {

namespace {

// The time is measured and drawn with this one font, so the room kept in the size hint fits the
// painted digits.
QFont timeFont()
{
    QFont font = uiFont(30, QFont::Light);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

constexpr double chevronSize = 11;

} // namespace

// The spring starts at 0, which matches m_down being false, and each step it takes schedules a
// repaint at the new angle.
NextAlarmButton::NextAlarmButton(QWidget* parent)
    : QAbstractButton(parent), m_turn(design::SpringParameters{0.34, 0.82}, 0.0, this)
{
    setObjectName(QStringLiteral("nextAlarm"));
    setToolTip(QStringLiteral("Your alarms"));
    setAccessibleName(QStringLiteral("Your alarms"));
    setCursor(Qt::PointingHandCursor);
    connect(&m_turn, &SpringAnimator::valueChanged, this, qOverload<>(&QWidget::update));
}

void NextAlarmButton::setContent(const std::optional<NextAlarmText>& next, bool panelOpen)
{
    // m_down holds the state asked for, not the angle drawn, so a repeated call during the turn
    // leaves the spring alone.
    if (next == m_next && panelOpen == m_down)
        return;
    m_next = next;
    // The chevron turns on the panel's own spring; a hidden screen has
    // nothing to animate.
    if (panelOpen != m_down) {
        if (isVisible())
            m_turn.setTarget(panelOpen ? 1.0 : 0.0);
        else
            m_turn.jumpTo(panelOpen ? 1.0 : 0.0);
    }
    // Set after the comparison above, which needs the old state to notice a change.
    m_down = panelOpen;
    updateGeometry();
    update();
}

// For a time 80 wide and a widest line of 120, the text part is 80 + 14 + 120 + 14 = 228, and the
// chevron's gaps and size with one spare pixel make it 250. The cast drops fractions, so the added
// 1 keeps the width from falling short of the text.
QSize NextAlarmButton::sizeHint() const
{
    double w = 0;
    if (m_next) {
        const double column =
            std::max(textWidth(m_next->line, uiFont(12)), textWidth(m_next->countdown, uiFont(12, QFont::DemiBold)));
        // The cap keeps a long alarm line from stretching the dock; the column then gets about 240
        // however wide its text is.
        w = textWidth(m_next->time, timeFont()) + 14 + std::min(column, 240.0) + 14;
    } else {
        const double column = std::max(textWidth(QStringLiteral("No alarm set"), uiFont(14, QFont::DemiBold)),
                                       textWidth(QStringLiteral("You're off the clock."), uiFont(12)));
        w = 20 + 14 + column + 14;
    }
    return {static_cast<int>(w + 2 + chevronSize + 8 + 1), 48};
}

void NextAlarmButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double mid = height() / 2.0;
    double x = 0;
    const double chevronLeft = width() - 8 - chevronSize;
    if (m_next) {
        const double timeW = textWidth(m_next->time, timeFont());
        paintLine(painter, m_next->time, QRectF(0, 0, timeW + 1, height()), timeFont(), DOV::C::warmText);
        x = timeW + 14;
    } else {
        paintSymbol(painter, QStringLiteral("moon.stars.fill"), QRectF(0, mid - 10, 20, 20), DOV::C::fg3);
        x = 20 + 14;
    }
    // What is left between the column's start and the chevron. At the width of 250 with a time of
    // 80, the chevron starts at 231 and x is 94, which leaves 121 for a text of 120.
    const double columnW = chevronLeft - 2 - 14 - x;
    if (m_next) {
        paintLine(painter, m_next->line, QRectF(x, mid - 17, columnW, 16), uiFont(12), DOV::C::fg2);
        paintLine(painter, m_next->countdown, QRectF(x, mid + 1, columnW, 16), uiFont(12, QFont::DemiBold),
                  DOV::C::fg1);
    } else {
        paintLine(painter, QStringLiteral("No alarm set"), QRectF(x, mid - 19, columnW, 19),
                  uiFont(14, QFont::DemiBold), DOV::C::fg1);
        paintLine(painter, QStringLiteral("You're off the clock."), QRectF(x, mid + 1, columnW, 16), uiFont(12),
                  DOV::C::fg3);
    }
    const QRectF chevron(chevronLeft, mid - chevronSize / 2, chevronSize, chevronSize);
    // Turns the chevron about its own centre instead of the button's corner. The painter stays
    // turned afterwards, so this comes after all the text.
    painter.translate(chevron.center());
    painter.rotate(chevronAngle());
    painter.translate(-chevron.center());
    paintSymbol(painter, QStringLiteral("chevron.up"), chevron, DOV::C::fg3);
}

NewAlarmButton::NewAlarmButton(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("newAlarm"));
    setToolTip(QStringLiteral("New alarm"));
    setAccessibleName(QStringLiteral("New alarm"));
    setCursor(Qt::PointingHandCursor);
}

void NewAlarmButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the smoothed edge of the circle stays inside the widget: 44
    // across gives a circle of 43.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath circle;
    circle.addEllipse(r);
    painter.fillPath(circle, DOV::orangeButton.in(r));
    paintSymbol(painter, QStringLiteral("plus"), QRectF(r.center().x() - 8, r.center().y() - 8, 16, 16),
                colorFromHex(0x2A1206));
}

HomeDock::HomeDock(QWidget* parent)
    : QWidget(parent)
    , m_next(new NextAlarmButton(this))
    , m_pill(new ReadinessPill(this))
    , m_new(new NewAlarmButton(this))
{
    setObjectName(QStringLiteral("dock"));
}

void HomeDock::setContent(const std::optional<NextAlarmText>& next, const std::vector<home::ReadinessItem>& items,
                          bool alarmsOpen, bool readinessOpen)
{
    const QRect nextWas = m_next->geometry();
    // isHidden tells whether the pill itself was hidden, even while the whole window is out of
    // sight; isVisible would be false then and drop the pill from the layout. An empty rectangle
    // stands for a hidden pill, so its coming or going counts as a move.
    const QRect pillWas = m_pill->isHidden() ? QRect() : m_pill->geometry();
    const QRect newWas = m_new->geometry();
    m_next->setContent(next, alarmsOpen);
    m_pill->setItems(items, readinessOpen);
    m_pill->setVisible(next.has_value());
    updateGeometry();
    // Called directly because a dock that keeps its size gets no resize event, though its buttons
    // may have new widths. It must follow the new content and the pill's visibility, which it
    // reads.
    layOut();
    // The dashboard sets the same content every half minute: a button whose
    // text changed repaints itself, and the glass and the orange button's
    // glow only when something moved on them.
    const QRect pillIs = m_pill->isHidden() ? QRect() : m_pill->geometry();
    if (m_next->geometry() != nextWas || pillIs != pillWas || m_new->geometry() != newWas)
        update();
}

// With a next-alarm button of 250 and no pill, the capsule is 22 + 250 + 10 + 44 + 10 = 336 wide,
// and the shadow room makes the dock 404 by 132. A pill adds its width and a gap of 10.
QSize HomeDock::sizeHint() const
{
    int w = 22 + m_next->sizeHint().width() + 10 + m_new->sizeHint().width() + 10;
    if (!m_pill->isHidden())
        w += m_pill->sizeHint().width() + 10;
    return {w + 2 * shadowMargin, 64 + 2 * shadowMargin};
}

QRect HomeDock::capsuleRect() const
{
    return rect().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

void HomeDock::resizeEvent(QResizeEvent*)
{
    layOut();
}

void HomeDock::layOut()
{
    const QRect capsule = capsuleRect();
    int x = capsule.left() + 22;
    // Centres a child in the capsule's height and moves x past it, so the order of the calls is
    // the order from left to right. The orange button, 44 high in a capsule of 64, gets 10 above
    // and below, the same as the gap at its right.
    auto place = [&](QWidget* w) {
        const QSize hint = w->sizeHint();
        w->setGeometry(x, capsule.top() + (capsule.height() - hint.height()) / 2, hint.width(), hint.height());
        x += hint.width() + 10;
    };
    place(m_next);
    if (!m_pill->isHidden())
        place(m_pill);
    place(m_new);
}

void HomeDock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHomeGlass(painter, QRectF(capsuleRect()), m_glassShadow);
    // The orange button's glow sits on the glass.
    const QRectF button = QRectF(m_new->geometry());
    QPainterPath circle;
    circle.addEllipse(button);
    m_buttonGlow.paint(painter, circle, withOpacity(DOV::C::coral, 0.45), 10, QPointF(0, 4));
}

void HomeDock::hideEvent(QHideEvent*)
{
    // A window hidden in the tray may stay so all day.
    m_glassShadow.clear();
    m_buttonGlow.clear();
}

IdleGuardChip::IdleGuardChip(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("idleGuardChip"));
    setToolTip(QStringLiteral("Idle Guard settings"));
    setAccessibleName(QStringLiteral("Idle Guard settings"));
    setCursor(Qt::PointingHandCursor);
}

void IdleGuardChip::setContent(const QString& status, bool countingDown)
{
    if (status == m_status && countingDown == m_counting)
        return;
    m_status = status;
    m_counting = countingDown;
    updateGeometry();
    update();
}

QSize IdleGuardChip::sizeHint() const
{
    // The terms follow the painting from left to right: margin, symbol, gap, title, gap, status,
    // margin.
    const double w = 13 + 12 + 8 + textWidth(QStringLiteral("Idle Guard"), uiFont(12, QFont::DemiBold)) + 8
                     + textWidth(m_status, uiFont(12)) + 13;
    return {static_cast<int>(w + 1), 30};
}

void IdleGuardChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    painter.fillPath(capsule(r), withOpacity(QColor(Qt::black), 0.28));
    painter.setPen(QPen(DOV::C::glassBorder, 0.5));
    // The line is half a pixel wide and centred on its path, so a quarter pixel inward puts its
    // outer edge on the chip's edge, where it is not cut off.
    painter.drawPath(capsule(r.adjusted(0.25, 0.25, -0.25, -0.25)));
    double x = 13;
    paintSymbol(painter, QStringLiteral("figure.walk.motion"), QRectF(x, r.center().y() - 6, 12, 12),
                m_counting ? DOV::C::amberText : DOV::C::fg3);
    x += 12 + 8;
    const QString title = QStringLiteral("Idle Guard");
    const double titleW = textWidth(title, uiFont(12, QFont::DemiBold));
    paintLine(painter, title, QRectF(x, 0, titleW + 1, r.height()), uiFont(12, QFont::DemiBold), DOV::C::fg1);
    x += titleW + 8;
    // The status takes the rest up to the right margin, plus a spare pixel against rounding.
    paintLine(painter, m_status, QRectF(x, 0, r.width() - x - 13 + 1, r.height()), uiFont(12), DOV::C::fg2);
}

} // namespace quellora::ui
