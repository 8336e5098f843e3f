/*
 * Shows a mission that is done by pressing one round button. A click goes to the mission, which
 * then says what scale the button should have; a spring carries the drawn scale there, and its
 * steps repaint the button. The button is painted by a lambda that reads the spring's value at
 * each paint, so no scale is stored elsewhere.
 */
#include "ui/missions/TapMissionView.h"

#include "ui/design/Blur.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/missions/MissionButton.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/missions/MissionServices.h"
#include "ui/design/QtText.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

void paintAwakeButton(QPainter& painter, const QRectF& rect, qreal scale)
{
    // Moving the centre to the origin, scaling and moving back scales about the centre; scaling
    // alone would also shift the button.
    painter.translate(rect.center());
    painter.scale(scale, scale);
    painter.translate(-rect.center());

    const QPointF centre = rect.center();
    const qreal radius = std::min(rect.width(), rect.height()) / 2 - 1;
    QPainterPath circle;
    circle.addEllipse(centre, radius, radius);
    paintShadow(painter, circle, withOpacity(DOV::C::coral, 0.5), 40, QPointF(0, 8));

    QRadialGradient fill(centre, 140);
    fill.setColorAt(0, colorFromHex(0xFFD27A));
    fill.setColorAt(1, colorFromHex(0xFF8A3C));
    painter.fillPath(circle, fill);
    painter.setPen(QPen(whiteAt(0.25), 1));
    painter.setBrush(Qt::NoBrush);
    // The pen is 1 wide, so half a unit less radius keeps the rim's outer edge on the circle.
    painter.drawEllipse(centre, radius - 0.5, radius - 0.5);

    painter.setPen(colorFromHex(0x3A1A06));
    painter.setFont(roundedFont(30, QFont::Bold));
    painter.drawText(rect, Qt::AlignCenter, qtText(TapMission::buttonLabel));
}

} // namespace

TapMissionView::TapMissionView(const MissionServices& services, std::function<void(MissionOutcome)> onComplete,
                               QWidget* parent)
    : QWidget(parent)
    , m_mission(services.timers, std::move(onComplete))
    , m_scale(design::SpringParameters{0.25, 0.6}, 1.0, this)
{
    setObjectName(QStringLiteral("tapMission"));
    // The button sits in a slot a little larger than itself so its glow
    // and shadow are not cut off.
    auto* content = new QWidget;
    // With 48 on each side of the 240 button the slot is 336 square; the paint lambda takes the 48
    // off again.
    constexpr int bleed = 48;
    content->setFixedHeight(buttonSide + 2 * bleed);
    m_button = new MissionButton(
        QSize(buttonSide + 2 * bleed, buttonSide + 2 * bleed),
        [this](QPainter& painter, const QRectF& rect, bool) {
            paintAwakeButton(painter, rect.adjusted(bleed, bleed, -bleed, -bleed), m_scale.value());
        },
        content);
    m_button->setRound(true, bleed);
    m_button->setText(qtText(TapMission::buttonLabel));
    m_button->setObjectName(QStringLiteral("awakeButton"));
    m_button->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button, 0, Qt::AlignCenter);

    m_scaffold = new MissionScaffold(qtText(TapMission::title), qtText(TapMission::instruction), std::nullopt, 480,
                                     content, this);
    m_scaffold->setContentBleed(bleed);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        // The press comes first, so the scale read next is the one that holds after it.
        m_mission.press();
        m_scale.setTarget(m_mission.buttonScale());
    });
    connect(&m_scale, &SpringAnimator::valueChanged, m_button, qOverload<>(&QWidget::update));
    setFocusProxy(m_button);
}

void TapMissionView::resizeEvent(QResizeEvent*)
{
    // The scaffold is in no layout of this widget, so its size has to follow here.
    m_scaffold->setGeometry(rect());
}

} // namespace quellora::ui
