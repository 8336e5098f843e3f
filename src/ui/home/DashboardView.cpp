/*
 * Builds the home screen and keeps it in step with the app's state, clock, engine, weather and
 * updates. Nearly every change ends in refresh, which reads everything afresh, hands it to the
 * child widgets and finishes with layOut, which places and stacks them. One optional panel value
 * decides what is open, and the dim layer, dock, chip and companion all follow it.
 * updateVisibility starts and stops the timers with the window, while pulse watches the pointer
 * once a second to decide whether the companion is attentive. Clicks leave through the router or
 * the home actions, and the resulting state change comes back as another refresh.
 */
#include "ui/home/DashboardView.h"

#include "core/design/Formatting.h"
#include "core/design/HomeClock.h"
#include "core/home/HomeActions.h"
#include "core/home/HomeEngine.h"
#include "core/home/Readiness.h"
#include "core/ports/EffectSounds.h"
#include "core/ports/PointerMoves.h"
#include "core/ports/PowerSource.h"
#include "core/shell/Router.h"
#include "core/store/AppState.h"
#include "core/update/UpdateStatus.h"
#include "core/weather/HomeWeather.h"
#include "ui/design/Button.h"
#include "ui/design/Dov.h"
#include "ui/design/HomeSky.h"
#include "ui/home/AlarmListPanel.h"
#include "ui/home/CompanionCard.h"
#include "ui/home/HomeDock.h"
#include "ui/home/HomePainting.h"
#include "ui/home/HomeTopBar.h"
#include "ui/home/PanelPresence.h"
#include "ui/home/ReadinessViews.h"
#include "ui/home/UpdateChip.h"
#include "ui/shell/KitAlert.h"
#include "ui/weather/WeatherInfoQt.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <vector>

namespace quellora::ui {

namespace {

// Whether the sibling widgets `backToFront` are stacked in that order (others
// may lie between them) with no widget above the last.
bool stackedInOrder(const std::vector<QWidget*>& backToFront)
{
    // Qt keeps child widgets in stacking order, the back one first, and raise() moves a widget to
    // the end. The list given must not be empty, and its widgets must share one parent.
    const QObjectList& siblings = backToFront.back()->parent()->children();
    qsizetype below = -1;
    for (const QWidget* widget : backToFront) {
        const qsizetype at = siblings.indexOf(widget);
        // Positions have to rise, as in 3, 5, 6. A widget that is not among the siblings gives -1,
        // which fails here even for the first one, since `below` starts at -1.
        if (at <= below)
            return false;
        below = at;
    }
    // Children that are not widgets, such as timers or other plain objects, have no place in the
    // stacking and are passed over.
    return std::none_of(siblings.cbegin() + below + 1, siblings.cend(),
                        [](const QObject* above) { return above->isWidgetType(); });
}

constexpr int timelineMs = 30000;
constexpr int pulseMs = 1000;
constexpr int topBarHeight = 14 + 32;
constexpr int panelAboveBottom = 98;
constexpr int dockAboveBottom = 22;
// How long after the last pointer move the companion stays attentive.
constexpr auto attentionSpan = std::chrono::seconds(12);
// The key under which mournOnce remembers the last wilting it played sounds for.
const char* const wiltHeardFor = "wiltHeardFor";

// Black at 0.42 over the whole screen; a tap on it closes the open panel.
class DimLayer final : public QWidget {
public:
    DimLayer(std::function<void()> tapped, QWidget* parent) : QWidget(parent), m_tapped(std::move(tapped))
    {
        setObjectName(QStringLiteral("dimLayer"));
    }

    // The rectangle is in the screen's coordinates, which are also this layer's, as it covers the
    // screen from its top left corner. layOut calls this on each pass, so an unchanged rectangle
    // must not cause a repaint.
    void setPanelRect(const QRect& rect)
    {
        if (rect != m_panelRect) {
            m_panelRect = rect;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), withOpacity(QColor(Qt::black), 0.42));
        // The shadow belongs to this layer because the panels are stacked above it: it falls on
        // the dimmed screen and never over the panel itself.
        if (!m_panelRect.isEmpty())
            paintHomePanelShadow(painter, QRectF(m_panelRect), m_shadow);
    }
    // Hidden when no panel is open, and with the window.
    void hideEvent(QHideEvent*) override { m_shadow.clear(); }
    // A tap counts only if the left button also went down on this layer. Not passing the event to
    // QWidget leaves it accepted, so the press does not go on to the parent.
    void mousePressEvent(QMouseEvent* event) override { m_pressed = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_pressed && event->button() == Qt::LeftButton && m_tapped)
            m_tapped();
        m_pressed = false;
    }

private:
    std::function<void()> m_tapped;
    bool m_pressed = false;
    QRect m_panelRect;
    KeptShadow m_shadow;
};

// The panel card behind the readiness checks.
class ReadinessCard final : public QWidget {
public:
    explicit ReadinessCard(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("readinessCard")); }
    // Set after construction, since the panel needs this card as its parent first; until then a
    // resize has nothing to place.
    ReadinessPanel* panel = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintHomePanel(painter, QRectF(rect()));
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (panel)
            panel->setGeometry(rect());
    }
};

} // namespace

// The children are given parts of m_services, not of the argument, which has been moved from by
// then. The companion's button keeps the hooks by reference, so m_services.companion has to stay
// in place as long as the card lives.
DashboardView::DashboardView(HomeServices services, std::optional<Panel> showing, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_panel(showing)
    , m_sky(new HomeSky(m_animation, {}, true, this))
    , m_topBar(new HomeTopBar(this))
    , m_card(new CompanionCard(m_services.companion, m_services.clock, m_animation, this))
    , m_chip(new IdleGuardChip(this))
    , m_dock(new HomeDock(this))
    , m_dim(new DimLayer([this] { showPanel(std::nullopt); }, this))
    , m_dimPresence(new PanelPresence(m_dim, 1.0))
{
    setObjectName(QStringLiteral("dashboard"));
    setFocusPolicy(Qt::StrongFocus);
    // Counts as a move, so the companion can be attentive in the first seconds without the pointer
    // having stirred.
    m_lastMove = m_services.clock.now();

    // Capturing this reference by reference binds the lambdas to the Router itself, not to the
    // local name, so they stay valid after the constructor returns. The Router must outlive the
    // view.
    Router& router = m_services.router;
    connect(m_topBar->statsButton(), &QAbstractButton::clicked, this, [&router] { router.go(AppRoute::stats()); });
    connect(m_topBar->settingsButton(), &QAbstractButton::clicked, this,
            [&router] { router.go(AppRoute::settings()); });
    connect(m_topBar->weatherChip(), &QAbstractButton::clicked, this, [&router] { router.go(AppRoute::weather()); });
    connect(m_card->weekStars(), &QAbstractButton::clicked, this, [&router] { router.go(AppRoute::stats()); });
    connect(m_card->companion(), &CompanionButton::tapped, this, [this, &router] {
        // The hook is told about the touch before the route changes, with the hour taken at the
        // last refresh.
        if (m_services.companionTouched)
            m_services.companionTouched(home::isNight(m_hour), m_services.state.garden().isWilted());
        router.go(AppRoute::companion());
    });
    connect(m_card->companion(), &CompanionButton::hoverChanged, this, [this](bool hovering) {
        m_hovering = hovering;
        updateCompanionLook();
    });
    m_card->companion()->setPointerMoveMark([this] { return pointerMoveMark(); });
    connect(m_chip, &QAbstractButton::clicked, this, [&router] { router.go(AppRoute::settings()); });
    connect(m_dock->nextAlarm(), &QAbstractButton::clicked, this, [this] { showPanel(Panel::alarms); });
    connect(m_dock->pill(), &QAbstractButton::clicked, this, [this] { showPanel(Panel::readiness); });
    connect(m_dock->newAlarm(), &QAbstractButton::clicked, this, [&router] { router.go(AppRoute::editor(Alarm{})); });

    m_stateConnection = m_services.state.changed.connect([this] { refresh(); });
    // A snooze changes the next ring without a change of the alarms.
    m_engineConnection = m_services.engine.changed().connect([this] { refreshNamingTheNextRingNow(); });
    if (m_services.weather)
        m_weatherConnection = m_services.weather->changed.connect([this] { refresh(); });
    // The chip's click is connected only when there is an update source, so its handler can use
    // the pointer unchecked.
    if (m_services.updates) {
        m_updatesConnection = m_services.updates->changed.connect([this] { refresh(); });
        connect(m_topBar->updateChip(), &QAbstractButton::clicked, this,
                [this] { m_services.updates->installOffered(); });
    }

    if (m_services.companion.makeOuting) {
        m_outing = m_services.companion.makeOuting(this, m_services.clock);
        // Leaving or coming back changes two things: whether the card draws its own figure, and
        // whether that figure is animated, which updateCompanionLook works out from isOut().
        m_outing->changed = [this] {
            m_card->companion()->outingChanged();
            updateCompanionLook();
        };
        m_card->companion()->setOuting(m_outing.get());
    }

    // Brings the sky, the hour and the countdown up to date when nothing else changes. The timer
    // is only set up here; updateVisibility starts it.
    m_timeline.setInterval(timelineMs);
    connect(&m_timeline, &QTimer::timeout, this, &DashboardView::refresh);

    // Fills the widgets before the first show and builds the panel asked for in `showing`, if
    // there is one.
    refresh();
}

DashboardView::~DashboardView()
{
    // The members of this view are destroyed before QWidget deletes the child widgets, so the
    // button would otherwise be left pointing at an outing that is already gone.
    m_card->companion()->setOuting(nullptr);
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

void DashboardView::showPanel(std::optional<Panel> panel)
{
    // Asking for the panel that is already open closes it, so the dock's buttons work as toggles.
    // Asking for the other one switches over, and nullopt closes whatever is open.
    m_panel = panel == m_panel ? std::nullopt : panel;
    refresh();
}

bool DashboardView::panelsSettled() const
{
    // A panel that has not been built yet has no presence and counts as settled.
    return !m_dimPresence->isMoving() && !(m_alarmPresence && m_alarmPresence->isMoving())
           && !(m_readinessPresence && m_readinessPresence->isMoving());
}

void DashboardView::buildOpenedPanel()
{
    // Each panel is built when it first opens: most starts never open one,
    // and the window's first frame need not wait for their rows and buttons.
    if (m_panel == Panel::alarms && !m_alarmPanel) {
        m_alarmPanel = new AlarmListPanel([this](const Alarm& alarm) { return rowCallbacks(alarm); }, m_services.clock,
                                          m_services.calendar, this);
        m_alarmPresence = new PanelPresence(m_alarmPanel, 0.96);
    }
    // The card and its panel are made together, so refresh may test one and layOut the other.
    if (m_panel == Panel::readiness && !m_readinessCard) {
        auto* card = new ReadinessCard(this);
        m_readiness = new ReadinessPanel([this](home::ReadinessFix fix) { m_services.actions.applyFix(fix); }, card);
        card->panel = m_readiness;
        m_readinessCard = card;
        m_readinessPresence = new PanelPresence(m_readinessCard, 0.96);
    }
}

void DashboardView::askToDelete(const Alarm& alarm)
{
    // Keeps a copy, so the question still concerns the same alarm if the list changes while the
    // dialog is open.
    m_pendingDelete = alarm;
    if (m_dialog)
        m_dialog->deleteLater();
    auto* dialog = new KitAlert(QStringLiteral("Delete this alarm?"), this);
    dialog->setObjectName(QStringLiteral("deleteConfirmation"));
    dialog->setMessage(QString::fromStdString(home::deleteMessage(alarm, m_services.state.settings().use24HourClock)));
    DOVButton* remove = dialog->addButton(QStringLiteral("Delete"), KitAlert::Role::destructive);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    dialog->addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel)->setObjectName(QStringLiteral("cancelDelete"));
    // open() returns at once, so the answer arrives here. Only the Delete button confirms; Cancel
    // or closing the dialog another way reaches finishDelete with false. The dialog is still
    // emitting its signal, hence deleteLater instead of a direct delete.
    connect(dialog, &QDialog::finished, this, [this, dialog, remove] {
        finishDelete(dialog->clickedButton() == remove);
        dialog->deleteLater();
    });
    m_dialog = dialog;
    dialog->open();
}

void DashboardView::finishDelete(bool confirmed)
{
    // The pending alarm is taken out before anything is done with it, so one question can delete
    // at most once, and a refusal forgets it too.
    const std::optional<Alarm> alarm = std::exchange(m_pendingDelete, std::nullopt);
    if (confirmed && alarm)
        m_services.actions.remove(*alarm);
}

// Each callback holds its own copy of the alarm as it was when the row asked for them, so a
// changed alarm needs new callbacks. Deleting is the one action that goes through a question
// first.
AlarmRow::Callbacks DashboardView::rowCallbacks(const Alarm& alarm)
{
    home::HomeActions& actions = m_services.actions;
    Router& router = m_services.router;
    return AlarmRow::Callbacks{
        .onToggle = [&actions, alarm](bool on) { actions.setEnabled(alarm, on); },
        .onTap = [&router, alarm] { router.go(AppRoute::editor(alarm)); },
        .onDuplicate = [&actions, alarm] { actions.duplicate(alarm); },
        .onDelete = [this, alarm] { askToDelete(alarm); },
        .onPreview = [&actions, alarm] { actions.preview(alarm); },
        .onSkipNext = [&actions, alarm] { actions.skipNext(alarm); },
        .onClearSkip = [&actions, alarm] { actions.clearSkip(alarm); },
    };
}

void DashboardView::refresh()
{
    // Comes first, so that a panel just opened is filled, shown and placed in this same pass.
    buildOpenedPanel();
    const AppState& state = m_services.state;
    const Settings& settings = state.settings();
    const TimePoint now = m_services.clock.now();
    const Calendar calendar = m_services.calendar();
    // m_hour and m_day are set before anything below uses them; updateCompanionLook and the tap
    // handler read them as members.
    m_hour = m_services.fractionalHour(now);
    m_day = home::isDayTone(m_hour);

    // m_showWeather is empty on the first pass, so only a later flip of the setting asks for the
    // weather here. The first request comes from showEvent.
    if (m_services.weather && m_showWeather && *m_showWeather != settings.showWeather)
        m_services.weather->refresh();
    m_showWeather = settings.showWeather;

    m_sky->setSky(HomeClock::sky(m_hour));
    if (const update::UpdateStatus* updates = m_services.updates) {
        const auto& offer = updates->available();
        // Without an offer only the chip's presence changes; its earlier content is left alone.
        if (offer) {
            const std::string shown = updates->offeredVersionText().value_or(offer->version);
            m_topBar->updateChip()->setOffer(QString::fromStdString(shown), updates->isInstalling());
        }
        m_topBar->updateChip()->setPresent(offer.has_value());
    }
    const auto* weather = m_services.weather ? m_services.weather->info().get() : nullptr;
    m_topBar->weatherChip()->setVisible(weather != nullptr);
    if (weather) {
        const long degrees = home::roundedTemperature(weather->tempC, settings.useFahrenheit);
        m_topBar->weatherChip()->setContent(
            QString::fromUtf8(WeatherInfo::symbol(weather->code, !weather->isDay).data()),
            QString::number(degrees) + QStringLiteral("\u00B0"),
            QString::fromUtf8(WeatherInfo::summary(weather->code).data()), m_day);
    }
    // Placed after the chips know whether they show.
    m_topBar->setDayTone(m_day);

    const Garden& garden = state.garden();
    m_card->setContent(garden, home::weekMarks(now, state.wakeHistory(), calendar), m_day,
                       home::companionSize(garden.stage(), height()));
    // Has to follow setContent, because the outing is given the canvas size the card has just
    // received.
    updateCompanionLook();

    // With no ring ahead both texts stay empty, and the dock and the readiness title are told so.
    const auto next = m_services.engine.nextRing(now);
    std::optional<NextAlarmText> nextText;
    std::optional<std::string> nextTime;
    if (next) {
        nextText =
            NextAlarmText{QString::fromStdString(next->timeText(settings.use24HourClock)),
                          QString::fromStdString(home::alarmLine(next->alarm, state.alarms().size())),
                          QStringLiteral("rings ") + QString::fromStdString(Formatting::countdown(next->at, now))};
        nextTime = home::shortTime(next->at, settings.use24HourClock, calendar);
    }
    const auto hold = m_services.engine.awakeHoldStart();
    // The dock and the readiness panel are given the same list, so the pill and the open panel
    // cannot disagree.
    const auto items = home::readinessItems(home::ReadinessInputs{
        .settings = settings,
        .now = now,
        .awakeHoldStart = hold,
        .onBattery = m_services.power.isOnBattery(),
        .lidGuardInstalled = m_services.lidGuardInstalled && m_services.lidGuardInstalled(),
        .awakeHoldTime = hold ? home::shortTime(*hold, settings.use24HourClock, calendar) : std::string()});
    m_dock->setContent(nextText, items, m_panel == Panel::alarms, m_panel == Panel::readiness);
    updateIdleGuardChip();

    // Runs for a built panel even when it is closed, since setPresent(false) is what sends it
    // away.
    if (m_alarmPanel) {
        m_alarmPanel->setAlarms(state.alarms(), settings.use24HourClock);
        m_alarmPresence->setPresent(m_panel == Panel::alarms);
    }
    if (m_readiness) {
        m_readiness->setContent(QString::fromStdString(home::readinessTitle(nextTime)), items);
        m_readinessPresence->setPresent(m_panel == Panel::readiness);
    }
    m_dimPresence->setPresent(m_panel.has_value());
    layOut();
}

void DashboardView::refreshNamingTheNextRingNow()
{
    // Both are noted before refresh changes them. The repaint covers the old and the new rectangle
    // together, so a dock that became narrower leaves no old edge behind.
    const std::optional<NextAlarmText> named = m_dock->nextAlarm()->content();
    const QRect dockWas = m_dock->geometry();
    refresh();
    // The engine goes on with the snooze on this thread (the state file, the
    // keep-awake hold, a wake asked of a power daemon that may take seconds to
    // answer) before the loop paints again: the ring it now names is on the
    // screen from the moment of the snooze, not when that work is done.
    if (m_dock->nextAlarm()->content() != named && m_windowVisible)
        repaint(dockWas | m_dock->geometry());
}

// Gathers the look from the last refresh's hour, the hover, the panel, the window and the outing.
// It is cheap enough in scope to be called alone when just one of these changes.
void DashboardView::updateCompanionLook()
{
    const Garden& garden = m_services.state.garden();
    HomeCompanionLook look;
    look.stage = garden.stage();
    look.wilted = garden.isWilted();
    look.mood = home::companionMood(m_hour, m_hovering);
    // The card's figure stands still while the window is hidden, while a panel covers it, and
    // while the companion is out and the card does not show it.
    look.animated = m_windowVisible && !m_panel && !(m_outing && m_outing->isOut());
    look.frameRate = m_attentive ? 30 : 15;
    look.attentive = m_attentive;
    look.daylight = m_day;
    look.drowsy = home::isDrowsy(m_hour);
    m_card->companion()->setLook(look);
    // The outing gets the same look and size, so a companion picked up matches the one on the
    // card.
    if (m_outing)
        m_outing->setLook(look, m_card->companionSize().canvas);
}

void DashboardView::updateIdleGuardChip()
{
    const IdleGuardSnapshot guard = m_services.idleGuard ? m_services.idleGuard() : IdleGuardSnapshot{};
    m_chip->setContent(QString::fromStdString(guard.status), guard.countingDown);
    // An open panel hides the chip although the guard is still on.
    const bool shown = guard.on && !m_panel;
    // Visibility and the guard's own state are tracked apart: layOut reserves the chip's space
    // from "guardOn", so opening a panel hides the chip without shifting the companion. The
    // property reads as false until it is first set.
    if (shown != m_chip->isVisible() || (guard.on != (m_chip->property("guardOn").toBool()))) {
        m_chip->setProperty("guardOn", guard.on);
        m_chip->setVisible(shown);
        layOut();
    }
}

// Places everything from the current size and the widgets' own size hints, so their content has to
// be set beforehand. refresh calls it last for that reason.
void DashboardView::layOut()
{
    const int w = width();
    const int h = height();
    m_sky->setGeometry(rect());
    m_topBar->setGeometry(0, 0, w, topBarHeight);

    const bool guardOn = m_chip->property("guardOn").toBool();
    const int block = static_cast<int>(home::bottomBlock(guardOn));
    const QSize card = m_card->sizeHint();
    // Half of the free height goes above the card's slot. With a height of 800, a block of 150 and
    // a slot of 300, 304 is left and the slot starts at 46 + 152 = 198; an offset of 40 puts the
    // widget itself at 158. In a window too short for all of it the space is 0 and the slot starts
    // right under the top bar.
    const int space = std::max(0, h - topBarHeight - block - m_card->slotHeight());
    // Only as wide as its content: the sky's drifting clouds repaint what lies
    // over them, so a narrow card is repainted less. Its figure may reach up
    // behind the top bar, which stays above it so its buttons keep their
    // presses.
    const int cardWidth = std::min(w, card.width());
    m_card->setGeometry((w - cardWidth) / 2, topBarHeight + space / 2 - m_card->slotOffset(), cardWidth, card.height());

    const QSize dock = m_dock->sizeHint();
    const int margin = HomeDock::shadowMargin;
    // The dock's size hint includes a shadow margin on every side, while dockTop is where its
    // visible part begins. With a height of 800, a hint of 100 and a margin of 20, dockTop is 800
    // - 22 - 60 = 718 and the widget starts at 698.
    const int dockTop = h - dockAboveBottom - (dock.height() - 2 * margin);
    m_dock->setGeometry((w - dock.width()) / 2, dockTop - margin, dock.width(), dock.height());
    const QSize chip = m_chip->sizeHint();
    // Measured from the visible dock, so the gap of 10 does not include the shadow margin.
    m_chip->setGeometry((w - chip.width()) / 2, dockTop - 10 - chip.height(), chip.width(), chip.height());

    m_dim->setGeometry(rect());
    if (m_alarmPanel) {
        const auto alarms = home::alarmPanelSize(w, h);
        // A very small window may leave no room for a panel; a negative size becomes 0.
        const int alarmsWidth = std::max(0, static_cast<int>(alarms.width));
        const int alarmsHeight =
            m_alarmPanel->preferredHeight(alarmsWidth, std::max(0, static_cast<int>(alarms.maxHeight)));
        // The lower edge stays panelAboveBottom above the window's bottom, so a longer list grows
        // upwards.
        m_alarmPanel->setGeometry((w - alarmsWidth) / 2, h - panelAboveBottom - alarmsHeight, alarmsWidth,
                                  alarmsHeight);
    }
    if (m_readinessCard) {
        const int readinessWidth = std::max(0, static_cast<int>(home::readinessPanelWidth(w)));
        const int readinessHeight = m_readiness->heightForWidth(readinessWidth);
        m_readinessCard->setGeometry((w - readinessWidth) / 2, h - panelAboveBottom - readinessHeight, readinessWidth,
                                     readinessHeight);
    }

    auto* dim = static_cast<DimLayer*>(m_dim);
    // The open panel exists by now: m_panel is set only in the constructor and in showPanel, and
    // both go on to refresh, which builds the panel before it lays out.
    if (m_panel == Panel::alarms)
        dim->setPanelRect(m_alarmPanel->geometry());
    else if (m_panel == Panel::readiness)
        dim->setPanelRect(m_readinessCard->geometry());
    else
        dim->setPanelRect({});

    // Back to front: sky, column, top bar, thrown companion, dim layer,
    // panels, bottom stack. Raising repaints a widget even where nothing
    // covered it, and the screen is laid out at every refresh: only an order
    // that changed is set again.
    std::vector<QWidget*> front{m_topBar, m_dim};
    if (m_alarmPanel)
        front.push_back(m_alarmPanel);
    if (m_readinessCard)
        front.push_back(m_readinessCard);
    front.insert(front.end(), {m_chip, m_dock});
    if (!stackedInOrder(front)) {
        for (QWidget* widget : front)
            widget->raise();
    }
    // Comes after the raises, which would otherwise lift these layers over what the outing has
    // stacked. The room ends above the bottom block but is at least 200 high: a height of 300 with
    // a block of 150 gives 200, not 150.
    if (m_outing) {
        m_outing->setRoom(QRectF(0, 0, w, std::max(h - block, 200)));
        m_outing->stackUnder(m_dim, m_panel.has_value());
    }
}

void DashboardView::resizeEvent(QResizeEvent*)
{
    // Laying out alone would not do, because the companion's size is worked out from the height in
    // refresh.
    refresh();
}

void DashboardView::showEvent(QShowEvent*)
{
    // The view may have been moved into another window since it was last shown, so the filter
    // moves along with it.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    // Only the first showing plays the wilting sounds and asks for the weather; later ones just
    // update the visibility.
    if (!m_appeared) {
        m_appeared = true;
        mournOnce();
        if (m_services.weather)
            m_services.weather->refresh();
    }
    updateVisibility();
}

void DashboardView::hideEvent(QHideEvent*)
{
    updateVisibility();
}

bool DashboardView::eventFilter(QObject* watched, QEvent* event)
{
    // Minimising changes the state of the window, not of this view, so it is noticed only through
    // the window's own events.
    if (watched == m_watchedWindow
        && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Show
            || event->type() == QEvent::Hide)) {
        // Read the new state once the event has been handled.
        QMetaObject::invokeMethod(this, &DashboardView::updateVisibility, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardView::updateVisibility()
{
    const bool visible = isVisible() && !window()->isMinimized();
    // One showing can lead here several times, through showEvent and through the queued call from
    // the filter; only a real change goes further.
    if (visible == m_windowVisible)
        return;
    // Set before the calls below, since refresh and updateCompanionLook read it to decide whether
    // the companion is animated.
    m_windowVisible = visible;
    if (m_outing)
        m_outing->setShown(visible);
    if (visible) {
        m_timeline.start();
        // 1000.0 / 1000 asks for one pulse a second.
        m_pulse = m_animation.ride(1000.0 / pulseMs, [this] { pulse(); });
        refresh();
    } else {
        m_timeline.stop();
        m_pulse.stop();
        // Moves are not watched while nobody can see the screen.
        m_pointerWatch.reset();
        updateCompanionLook();
    }
}

void DashboardView::pulse()
{
    // The queued order of events can bring a pulse near a change of visibility, so the flag is
    // checked here as well.
    if (m_windowVisible && m_services.weather)
        m_services.weather->refresh();
    const TimePoint now = m_services.clock.now();
    // The watch is taken on the first pulse after the window shows, and again after each hiding,
    // which drops it.
    if (m_services.pointerMoves && !m_pointerWatch && m_windowVisible) {
        m_pointerWatch = m_services.pointerMoves->watch();
        // Numbers the watches, so that a mark from an earlier watch differs from one of this watch
        // even where their seen() values are equal.
        ++m_pointerWatches;
    }
    // A tick that finds the pointer resting asks nothing of the display.
    if (m_pointerAsking.mayHaveMoved(pointerMoveMark())) {
        // A changed mark alone is no move: the position must differ from the last one noted.
        if (const QPoint pointer = QCursor::pos(); pointer != m_lastPointer) {
            m_lastPointer = pointer;
            m_lastMove = now;
        }
    }
    // The limit itself is outside: 11 seconds after the last move still counts, 12 seconds does
    // not.
    const bool movedLately = now - m_lastMove < attentionSpan;
    bool onScreen = movedLately && m_windowVisible;
    if (onScreen) {
        const QScreen* screen = window()->screen();
        // A pointer moving on another display does not make the companion attentive.
        onScreen = screen && screen->geometry().contains(m_lastPointer);
    }
    // The look is handed on only when attention starts or ends, not at every pulse.
    if (onScreen != m_attentive) {
        m_attentive = onScreen;
        updateCompanionLook();
    }
    updateIdleGuardChip();
}

std::optional<PointerMoveMark> DashboardView::pointerMoveMark() const
{
    // Absent means that moves are not watched, which the users of the mark must tell apart from no
    // movement. A watch exists only if pointerMoves does, so the pointer below can be used
    // unchecked.
    if (!m_pointerWatch)
        return std::nullopt;
    return PointerMoveMark{m_pointerWatches, m_services.pointerMoves->seen()};
}

void DashboardView::mournOnce()
{
    const auto episode = home::wiltEpisodeKey(m_services.state.garden(), m_services.calendar());
    // Both hooks are needed: without a memory the sounds would come back at every start.
    if (!episode || !m_services.recall || !m_services.remember)
        return;
    if (m_services.recall(wiltHeardFor) == episode)
        return;
    // Stored under the episode's key, so the same wilting stays silent from now on, while one with
    // another key is heard.
    m_services.remember(wiltHeardFor, *episode);
    m_services.sounds.play(AppSound::wilt, 1.0F, Millis(500));
    m_services.sounds.play(AppSound::sad, 0.7F, Millis(2000));
}

void DashboardView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_panel)
            showPanel(std::nullopt);
        // Escape is accepted even with no panel open, so it does not go on to the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quellora::ui
