#pragma once

#include "core/model/Alarm.h"
#include "core/util/Signal.h"
#include "ui/design/AnimationDriver.h"
#include "ui/editor/AlarmRow.h"
#include "ui/home/HomeServices.h"
#include "ui/home/PointerAsking.h"
#include "ui/shell/KitAlert.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace quellora::ui {

class AlarmListPanel;
class CompanionCard;
class HomeDock;
class HomeSky;
class HomeTopBar;
class IdleGuardChip;
class PanelPresence;
class ReadinessPanel;

// The home screen: the sky of the hour, the top bar, the companion with its
// stage and week, the dock with the next alarm, and the alarm and readiness
// panels that slide up over a dim layer. It redraws on every change of the
// store, every 30 s while the window shows, and not at all while it is hidden.
class DashboardView final : public QWidget {
    Q_OBJECT
public:
    enum class Panel { alarms, readiness };

    explicit DashboardView(HomeServices services, std::optional<Panel> showing = std::nullopt,
                           QWidget* parent = nullptr);
    ~DashboardView() override;

    // Asking for the open panel closes it; asking for the other switches.
    void showPanel(std::optional<Panel> panel);
    std::optional<Panel> panel() const { return m_panel; }
    // The alarm waiting for the delete confirmation.
    const std::optional<Alarm>& pendingDelete() const { return m_pendingDelete; }
    void askToDelete(const Alarm& alarm);
    KitAlert* deleteDialog() const { return m_dialog; }

    bool windowVisible() const { return m_windowVisible; }
    bool attentive() const { return m_attentive; }
    bool isAnimating() const { return m_timeline.isActive() || m_pulse.isRiding(); }
    // No panel or dim layer is still fading in or out.
    bool panelsSettled() const;

    HomeTopBar* topBar() const { return m_topBar; }
    CompanionCard* companionCard() const { return m_card; }
    HomeDock* dock() const { return m_dock; }
    IdleGuardChip* idleGuardChip() const { return m_chip; }
    QWidget* dimLayer() const { return m_dim; }
    // The panels, from their first opening on (null before).
    AlarmListPanel* alarmPanel() const { return m_alarmPanel; }
    ReadinessPanel* readinessPanel() const { return m_readiness; }
    QWidget* readinessCard() const { return m_readinessCard; }
    // The companion picked up and thrown around the screen, when the
    // companion's code supplies one.
    CompanionOuting* companionOuting() const { return m_outing.get(); }

    // Everything again from the store and the clock.
    void refresh();
    // The wilt sounds, once per wilt episode.
    void mournOnce();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A refresh for a change of the engine: a new next ring is painted at once.
    void refreshNamingTheNextRingNow();
    // Tests step the pulse a second at a time on their own clock.
    friend struct DashboardViewTestAccess;
    // One second of the pulse.
    void pulse();
    // Where the watched moves stand; absent while none are watched.
    std::optional<PointerMoveMark> pointerMoveMark() const;

    void layOut();
    void buildOpenedPanel();
    void updateVisibility();
    void updateCompanionLook();
    void updateIdleGuardChip();
    AlarmRow::Callbacks rowCallbacks(const Alarm& alarm);
    void finishDelete(bool confirmed);

    HomeServices m_services;
    std::optional<Panel> m_panel;
    std::optional<Alarm> m_pendingDelete;
    bool m_windowVisible = false;
    bool m_attentive = true;
    bool m_hovering = false;
    bool m_appeared = false;
    double m_hour = 12;
    bool m_day = true;
    std::optional<bool> m_showWeather;
    QPoint m_lastPointer;
    TimePoint m_lastMove;
    // Taken by the first tick while the window shows, given back when it
    // hides; absent where moves cannot be watched.
    std::optional<Connection> m_pointerWatch;
    // Moves of an earlier watch say nothing of the time between.
    std::uint64_t m_pointerWatches = 0;
    PointerAsking m_pointerAsking;

    // The one tick of everything that moves on this screen: the clouds, the
    // companion and the pulse.
    AnimationDriver m_animation;
    HomeSky* m_sky;
    HomeTopBar* m_topBar;
    CompanionCard* m_card;
    IdleGuardChip* m_chip;
    HomeDock* m_dock;
    QWidget* m_dim;
    PanelPresence* m_dimPresence;
    AlarmListPanel* m_alarmPanel = nullptr;
    PanelPresence* m_alarmPresence = nullptr;
    QWidget* m_readinessCard = nullptr;
    ReadinessPanel* m_readiness = nullptr;
    PanelPresence* m_readinessPresence = nullptr;
    QPointer<KitAlert> m_dialog;
    QPointer<QWidget> m_watchedWindow;
    std::unique_ptr<CompanionOuting> m_outing;

    QTimer m_timeline;
    AnimationDriver::Ride m_pulse;
    Connection m_stateConnection;
    Connection m_engineConnection;
    Connection m_weatherConnection;
    Connection m_updatesConnection;
};

} // namespace quellora::ui
