/*
 * Draws a capsule-shaped button that fades and scales with one value, m_presence. setPresent
 * decides whether the chip is wanted and runs m_transition, whose ticks write m_presence and
 * repaint. setOffer changes the text and switches between the arrow and a busy wheel turned by
 * m_spin. Both emit footprintChanged, so that whoever lays out the bar can ask sizeHint again.
 */
#include "ui/home/UpdateChip.h"

#include "ui/design/BusySpinner.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/home/HomePainting.h"

#include <QPainter>

#include <algorithm>

namespace quellora::ui {

namespace {

constexpr int chipInsetX = 12;
constexpr int chipHeight = 30;
constexpr int chipSpacing = 6;
constexpr int markSize = 13;
constexpr int miniSpinner = 10;
constexpr int transitionMs = 300;
// The scale the chip grows from: not quite nothing, so that the painter's
// transform stays invertible.
constexpr qreal smallestChipScale = 0.00001;

QColor ink()
{
    return colorFromHex(0x2A1644);
}

// Measuring and painting share this font; if they differed, the text would no longer fit the width
// from sizeHint.
QFont chipFont()
{
    return uiFont(12, QFont::DemiBold);
}

} // namespace

UpdateChip::UpdateChip(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("updateChip"));
    setCursor(Qt::PointingHandCursor);
    hide();
    m_transition.setDuration(transitionMs);
    m_transition.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_presence = value.toReal();
        update();
    });
    // A finished arrival needs nothing more. After a finished departure the widget is hidden and
    // the signal sent again, because its room is free only now.
    connect(&m_transition, &QVariantAnimation::finished, this, [this] {
        if (!m_present) {
            hide();
            emit footprintChanged();
        }
    });
    m_spin.setInterval(busyWheelStepMs);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        ++m_spinStep;
        update();
    });
}

QString UpdateChip::label() const
{
    return m_installing ? QStringLiteral("Updating…") : QStringLiteral("Update to ") + m_shown;
}

void UpdateChip::setOffer(const QString& shown, bool installing)
{
    // A repeated offer stops here, so it neither restarts the wheel nor triggers a new layout.
    if (shown == m_shown && installing == m_installing)
        return;
    m_shown = shown;
    m_installing = installing;
    // The version comes from the feed: a tooltip guesses at markup, so the
    // text is escaped inside a tip that is always rich text.
    const QString tip = QStringLiteral("Install Quellora ") + shown + QStringLiteral(". It restarts on its own.");
    setToolTip(QStringLiteral("<qt>") + tip.toHtmlEscaped() + QStringLiteral("</qt>"));
    setEnabled(!installing);
    if (installing)
        m_spin.start();
    else
        m_spin.stop();
    updateGeometry();
    update();
    emit footprintChanged();
}

void UpdateChip::setPresent(bool present)
{
    if (present == m_present)
        return;
    m_present = present;
    // A leaving chip no longer offers anything to press.
    setEnabled(present && !m_installing);
    m_transition.stop();
    const qreal target = present ? 1.0 : 0.0;
    if (present)
        show();
    // With the window hidden there is nobody to see a transition, so the end state is set at once.
    if (!window()->isVisible()) {
        m_presence = target;
        setVisible(present);
    } else {
        // Starting from the current value lets a chip turn back midway: sent away at 0.4, it runs
        // from 0.4 to 0 without a jump.
        m_transition.setStartValue(m_presence);
        m_transition.setEndValue(target);
        m_transition.start();
    }
    emit footprintChanged();
}

QSize UpdateChip::sizeHint() const
{
    const int mark = m_installing ? miniSpinner : markSize;
    // A text 100 wide with the arrow gives 12 + 13 + 6 + 100 + 12 + 1 = 144. The extra 1 makes up
    // for the fraction that the cast cuts off.
    return {static_cast<int>(chipInsetX + mark + chipSpacing + textWidth(label(), chipFont()) + chipInsetX + 1),
            chipHeight};
}

void UpdateChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const qreal scale = std::max(smallestChipScale, m_presence);
    painter.setOpacity(m_presence);
    // Moving the centre to the origin and back makes the scale act about the middle of the chip.
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    painter.fillPath(capsule(bounds), DOV::goldCoral.in(bounds));
    const int mark = m_installing ? miniSpinner : markSize;
    const QRectF markRect(chipInsetX, bounds.center().y() - mark / 2.0, mark, mark);
    if (m_installing)
        paintBusyWheel(painter, markRect, ink(), m_spinStep);
    else
        paintSymbol(painter, QStringLiteral("arrow.down.circle.fill"), markRect, ink());
    // The same sum as at the start of sizeHint, 31 with the arrow and 28 with the wheel; change
    // both together.
    const qreal textLeft = chipInsetX + mark + chipSpacing;
    paintLine(painter, label(), QRectF(textLeft, 0, bounds.width() - textLeft, bounds.height()), chipFont(), ink());
}

} // namespace quellora::ui
