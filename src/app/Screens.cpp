#include "app/Screens.h"

#include "core/shell/Router.h"
#include "ui/companion/GardenView.h"
#include "ui/design/Dov.h"
#include "ui/editor/AlarmEditorView.h"
#include "ui/shell/PlaceholderScreen.h"
#include "ui/shell/RootBackground.h"

#include <QPainter>

namespace quellora::app {

namespace {

// The onboarding stand-in covers everything below it with the backdrop.
class OnboardingStandIn final : public QWidget {
public:
    OnboardingStandIn(QWidget* parent, std::function<void()> finish) : QWidget(parent)
    {
        setObjectName(QStringLiteral("onboarding"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        auto* inner = new ui::PlaceholderScreen(QStringLiteral("Welcome to Quellora"), nullptr,
                                                {{QStringLiteral("Get started"), std::move(finish)}}, this);
        m_inner = inner;
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_inner->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ui::paintRootBackground(painter, rect());
    }

private:
    QWidget* m_inner;
};

} // namespace

Screens::Screens(Router& router, std::function<AppRoute()> newAlarmRoute, std::function<Garden()> garden,
                 Signal<>* stateChanged)
    : m_router(router), m_newAlarmRoute(std::move(newAlarmRoute)), m_garden(std::move(garden)),
      m_stateChanged(stateChanged)
{
}

QWidget* Screens::build(const AppRoute& route, QWidget* parent) const
{
    Router* router = &m_router;
    switch (route.kind()) {
    case AppRoute::Kind::dashboard: {
        std::vector<ui::PlaceholderScreen::Link> links;
        if (m_newAlarmRoute)
            links.emplace_back(QStringLiteral("New alarm"), [router, make = m_newAlarmRoute] { router->go(make()); });
        links.emplace_back(QStringLiteral("Companion"), [router] { router->go(AppRoute::companion()); });
        links.emplace_back(QStringLiteral("Settings"), [router] { router->go(AppRoute::settings()); });
        links.emplace_back(QStringLiteral("Statistics"), [router] { router->go(AppRoute::stats()); });
        links.emplace_back(QStringLiteral("Weather"), [router] { router->go(AppRoute::weather()); });
        return new ui::PlaceholderScreen(QStringLiteral("Quellora"), nullptr, std::move(links), parent);
    }
    case AppRoute::Kind::editor:
        if (auto* services = m_editor.services ? m_editor.services() : nullptr;
            services && m_editor.clock && m_editor.timers && route.alarm()) {
            return new ui::AlarmEditorView({*services, *router, *m_editor.clock, *m_editor.timers, {}}, *route.alarm(),
                                           parent);
        }
        return new ui::PlaceholderScreen(QStringLiteral("Alarm"), router, {}, parent);
    case AppRoute::Kind::companion:
        return new ui::GardenView(*router, m_garden, m_stateChanged, {}, parent);
    case AppRoute::Kind::settings:
        return new ui::PlaceholderScreen(QStringLiteral("Settings"), router, {}, parent);
    case AppRoute::Kind::stats:
        return new ui::PlaceholderScreen(QStringLiteral("Statistics"), router, {}, parent);
    case AppRoute::Kind::weather:
        return new ui::PlaceholderScreen(QStringLiteral("Weather"), router, {}, parent);
    }
    return nullptr;
}

QWidget* Screens::buildOnboarding(QWidget* parent, std::function<void()> finish) const
{
    return new OnboardingStandIn(parent, std::move(finish));
}

} // namespace quellora::app
