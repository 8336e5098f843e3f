#pragma once

#include "core/shell/AppRoute.h"
#include "core/util/Signal.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <string>

class QPainter;

namespace quellora {
class Router;
}

namespace quellora::ui {

class SpringAnimator;

// The whole content of the main window: the softly lit backdrop, the screen
// of the router's current route, which slides and fades in from the right on
// a forward move and from the left on a backward one (answering its keys from
// the moment the move starts), and the first-run onboarding over everything
// until it is finished.
class RootView final : public QWidget {
    Q_OBJECT
public:
    // Builds the screen for a route; the root view owns what it returns.
    using ScreenFactory = std::function<QWidget*(const AppRoute& route, QWidget* parent)>;
    using OverlayFactory = std::function<QWidget*(QWidget* parent)>;

    static constexpr QSize minimumWindowSize{900, 620};

    RootView(Router& router, ScreenFactory screens, QWidget* parent = nullptr);
    ~RootView() override;

    // The onboarding layer: shown while `shown` is true, fading in and out.
    void setOnboarding(OverlayFactory factory);
    void setOnboardingShown(bool shown);
    QWidget* onboarding() const { return m_onboarding; }

    QWidget* currentScreen() const { return m_screen; }
    const std::string& currentKey() const { return m_key; }
    bool isTransitioning() const;
    // Ends a running transition at its final state (tests, window hiding).
    void finishTransition();
    // Without animations every change is immediate (tests, reduced motion).
    void setAnimationsEnabled(bool enabled) { m_animate = enabled; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tests take stills part way through a transition, which must not depend
    // on how fast the main loop runs.
    friend struct RootViewTestAccess;
    void holdTransitionAt(double progress);

    void routeChanged();
    void startTransition(bool forward);
    void stepTransition(double progress);
    void endTransition();

    Router& m_router;
    ScreenFactory m_screens;
    Connection m_routeConnection;
    std::string m_key;
    QWidget* m_screen = nullptr;

    // A transition paints stills of both screens over the live new screen,
    // which is shown (and takes the keyboard) from its start.
    void paintTransition(QPainter& painter);
    SpringAnimator* m_spring;
    QWidget* m_curtain = nullptr;
    bool m_transitioning = false;
    QPixmap m_outgoing;
    QPixmap m_incoming;
    bool m_forward = true;
    double m_progress = 1.0;
    bool m_animate = true;

    OverlayFactory m_onboardingFactory;
    QWidget* m_onboarding = nullptr;
};

} // namespace quellora::ui
