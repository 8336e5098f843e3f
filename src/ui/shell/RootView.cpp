#include "ui/shell/RootView.h"

#include "core/shell/Router.h"
#include "ui/design/SpringAnimator.h"
#include "ui/shell/RootBackground.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quellora::ui {

namespace {

constexpr int onboardingFadeMs = 250;
// Every screen change moves on this spring.
constexpr design::SpringParameters routeSpring{0.4, 0.86};
// The onboarding sits above every other layer.
constexpr int onboardingZ = 10;

// A still of a screen without a background of its own: the root view paints
// the backdrop under it.
QPixmap still(QWidget* widget, QSize size)
{
    if (!widget)
        return {};
    widget->resize(size);
    const qreal ratio = widget->devicePixelRatioF();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    widget->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    return pixmap;
}

// A still of the onboarding as it leaves, fading over everything. The
// onboarding itself is not faded through an opacity effect: its buttons and
// titles carry effects of their own, and effects inside an effect paint the
// same device twice.
class LeavingPicture final : public QWidget {
public:
    LeavingPicture(QPixmap picture, QWidget* parent) : QWidget(parent), m_picture(std::move(picture))
    {
        setObjectName(QStringLiteral("leavingOnboarding"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* fade = new QVariantAnimation(this);
        fade->setDuration(onboardingFadeMs);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_opacity = value.toDouble();
            update();
        });
        connect(fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
        fade->start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(QPointF(0, 0), m_picture);
    }

private:
    QPixmap m_picture;
    double m_opacity = 1.0;
};

// Lies over the live screens while a route changes and paints the moving
// stills. The new screen is shown under it from the start, so it has the
// keyboard (and its own keys) before it has come to rest.
class TransitionCurtain final : public QWidget {
public:
    using Paint = std::function<void(QPainter&)>;

    TransitionCurtain(Paint paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint))
    {
        setObjectName(QStringLiteral("routeTransition"));
        // Opaque: what lies under it is not painted at all.
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter);
    }

private:
    Paint m_paint;
};

} // namespace

RootView::RootView(Router& router, ScreenFactory screens, QWidget* parent)
    : QWidget(parent)
    , m_router(router)
    , m_screens(std::move(screens))
    , m_spring(new SpringAnimator(routeSpring, 1.0, this))
{
    connect(m_spring, &SpringAnimator::valueChanged, this, &RootView::stepTransition);
    m_curtain = new TransitionCurtain([this](QPainter& painter) { paintTransition(painter); }, this);
    setObjectName(QStringLiteral("rootView"));
    markRootBackdrop(this);
    setMinimumSize(minimumWindowSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_key = m_router.route().key();
    m_screen = m_screens(m_router.route(), this);
    if (m_screen)
        m_screen->show();
    m_routeConnection = m_router.changed.connect([this] { routeChanged(); });
}

RootView::~RootView() = default;

void RootView::setOnboarding(OverlayFactory factory)
{
    m_onboardingFactory = std::move(factory);
}

void RootView::setOnboardingShown(bool shown)
{
    if (shown == (m_onboarding != nullptr))
        return;
    if (shown) {
        if (!m_onboardingFactory)
            return;
        m_onboarding = m_onboardingFactory(this);
        if (!m_onboarding)
            return;
        m_onboarding->setGeometry(rect());
        m_onboarding->show();
        m_onboarding->raise();
        if (m_animate && isVisible()) {
            auto* effect = new QGraphicsOpacityEffect(m_onboarding);
            m_onboarding->setGraphicsEffect(effect);
            auto* fade = new QPropertyAnimation(effect, "opacity", m_onboarding);
            fade->setDuration(onboardingFadeMs);
            fade->setStartValue(0.0);
            fade->setEndValue(1.0);
            // The effect is only for the fade: drawing through it costs.
            connect(fade, &QPropertyAnimation::finished, m_onboarding,
                    [overlay = m_onboarding] { overlay->setGraphicsEffect(nullptr); });
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        }
        return;
    }
    QWidget* leaving = std::exchange(m_onboarding, nullptr);
    if (!m_animate || !isVisible()) {
        delete leaving;
        return;
    }
    auto* picture = new LeavingPicture(still(leaving, size()), this);
    picture->setGeometry(rect());
    picture->show();
    picture->raise();
    // It may be the onboarding's own callback that brought it here.
    leaving->hide();
    leaving->deleteLater();
}

bool RootView::isTransitioning() const
{
    return m_transitioning;
}

void RootView::routeChanged()
{
    const auto key = m_router.route().key();
    if (key == m_key)
        return; // same screen instance: it keeps its state
    finishTransition();
    const bool forward = m_router.goingForward();
    const bool animate = m_animate && isVisible() && m_screen;
    if (animate)
        m_outgoing = still(m_screen, size());
    delete m_screen;
    m_key = key;
    m_screen = m_screens(m_router.route(), this);
    if (!m_screen)
        return;
    m_screen->setGeometry(rect());
    if (!animate) {
        m_screen->show();
        if (m_onboarding)
            m_onboarding->raise();
        return;
    }
    m_incoming = still(m_screen, size());
    startTransition(forward);
    m_screen->show();
}

void RootView::startTransition(bool forward)
{
    m_forward = forward;
    m_transitioning = true;
    m_spring->jumpTo(0.0);
    m_spring->setTarget(1.0);
    m_progress = 0.0;
    m_curtain->setGeometry(rect());
    m_curtain->show();
    m_curtain->raise();
    if (m_onboarding)
        m_onboarding->raise();
}

void RootView::stepTransition(double progress)
{
    if (!m_transitioning)
        return;
    m_progress = progress;
    if (!m_spring->isMoving() && progress >= 1.0) {
        endTransition();
        return;
    }
    m_curtain->update();
}

void RootView::finishTransition()
{
    if (!m_transitioning)
        return;
    m_spring->jumpTo(1.0);
    endTransition();
}

void RootView::holdTransitionAt(double progress)
{
    if (!m_transitioning)
        return;
    m_spring->jumpTo(progress);
    m_progress = progress;
    m_curtain->update();
}

void RootView::endTransition()
{
    m_transitioning = false;
    m_outgoing = {};
    m_incoming = {};
    m_progress = 1.0;
    m_curtain->hide();
    if (m_screen)
        m_screen->setGeometry(rect());
}

void RootView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRootBackground(painter, rect());
}

void RootView::paintTransition(QPainter& painter)
{
    paintRootBackground(painter, rect());
    // Forward: the new screen comes from the right, the old one leaves to the
    // left; backward the other way round. Both fade as they move.
    const double width = this->width();
    const double p = m_progress;
    const double direction = m_forward ? 1.0 : -1.0;
    painter.setOpacity(std::clamp(1.0 - p, 0.0, 1.0));
    painter.drawPixmap(QPointF(-direction * width * p, 0), m_outgoing);
    painter.setOpacity(std::clamp(p, 0.0, 1.0));
    painter.drawPixmap(QPointF(direction * width * (1.0 - p), 0), m_incoming);
}

void RootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_transitioning)
        finishTransition();
    m_curtain->setGeometry(rect());
    if (m_screen)
        m_screen->setGeometry(rect());
    if (m_onboarding)
        m_onboarding->setGeometry(rect());
}

} // namespace quellora::ui
