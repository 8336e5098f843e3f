/*
 * Turns a mission type into the view that plays it and keeps that view stretched over the
 * container. The constructor builds the view once, and from then on size and focus requests are
 * passed on to it. The completion callback is moved straight into the view, so a report doesn't
 * pass through this class.
 */
#include "ui/missions/MissionContainerView.h"

#include "core/missions/AimRound.h"
#include "ui/missions/AimMissionView.h"
#include "ui/missions/ClickMissionView.h"
#include "ui/missions/ColorTilesMissionView.h"
#include "ui/missions/MathMissionView.h"
#include "ui/missions/MissingSymbolMissionView.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/missions/TapMissionView.h"
#include "ui/missions/TypingMissionView.h"

namespace quellora::ui {

MissionContainerView::MissionContainerView(MissionType mission, int difficulty,
                                           std::function<void(MissionOutcome)> onComplete, MissionServices services,
                                           QWidget* parent)
    : QWidget(parent), m_mission(mission), m_difficulty(difficulty), m_services(std::move(services)), m_view(nullptr)
{
    setObjectName(QStringLiteral("missionContainer"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Runs in the body because build reads m_mission, m_difficulty and m_services, which must be
    // set first; the services argument has already been moved from.
    m_view = build(std::move(onComplete));
    setFocusProxy(m_view);
}

QWidget* MissionContainerView::build(std::function<void(MissionOutcome)> onComplete)
{
    // Each view receives the callback as it is: no sound, delay or filter
    // is added here.
    switch (m_mission) {
    case MissionType::tap:
        return new TapMissionView(m_services, std::move(onComplete), this);
    case MissionType::math:
        return new MathMissionView(m_difficulty, m_services, std::move(onComplete), this);
    case MissionType::typing:
        return new TypingMissionView(m_difficulty, m_services, std::move(onComplete), this);
    case MissionType::missingSymbol:
        return new MissingSymbolMissionView(m_difficulty, m_services, std::move(onComplete), this);
    case MissionType::colorTiles:
        return new ColorTilesMissionView(m_difficulty, m_services, std::move(onComplete), this);
    case MissionType::aim:
        // The Aim view gets a finished round, so its level, field size and seed are fixed here.
        return new AimMissionView(
            m_services, std::move(onComplete),
            AimRound(AimRound::level(m_difficulty), {aimFieldWidth, aimFieldHeight}, missionSeed(m_services)), this);
    case MissionType::clicks:
        return new ClickMissionView(m_difficulty, m_services, std::move(onComplete), this);
    }
    // A value outside the enum falls back to Tap, so m_view is never null and the methods below
    // use it unchecked.
    return new TapMissionView(m_services, std::move(onComplete), this);
}

QSize MissionContainerView::sizeHint() const
{
    // The card knows its natural size, so its hint wins; only a scaffold directly under the view
    // is found.
    if (const auto* scaffold = m_view->findChild<MissionScaffold*>(QString(), Qt::FindDirectChildrenOnly))
        return scaffold->sizeHint();
    return m_view->sizeHint();
}

void MissionContainerView::resizeEvent(QResizeEvent*)
{
    m_view->setGeometry(rect());
}

} // namespace quellora::ui
