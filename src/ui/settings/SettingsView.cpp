/*
 * Builds the settings screen once, then keeps it current by refreshing the same widgets. The
 * constructor puts a scrolling column of cards under the header and connects the signals of the
 * store and of whichever guards exist to refresh(), which passes the current values down to four
 * of the sections. For the other direction the sections hold the writer.
 */
#include "ui/settings/SettingsView.h"

#include "core/guards/IdleGuardManager.h"
#include "core/guards/ZezIzozaZoduvav.h"
#include "core/home/HomeRules.h"
#include "core/store/AppState.h"
#include "ui/design/ScrollTopFade.h"
#include "ui/design/SectionCard.h"
#include "ui/design/SkyScrollArea.h"
#include "ui/settings/GeneralSection.h"
#include "ui/settings/IdleGuardSection.h"
#include "ui/settings/NeverMissItSection.h"
#include "ui/shell/NavHeader.h"
#include "ui/shell/RootBackground.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

constexpr int maximumColumnWidth = 580;

QString timeOfDay(const AppState& state, TimePoint moment)
{
    // The 24-hour setting is read on each call, so a changed setting applies from the next text
    // made.
    return QString::fromStdString(home::shortTime(moment, state.settings().use24HourClock, Calendar::current()));
}

void openWithDesktop(const std::string& address)
{
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

} // namespace

SettingsView::SettingsView(Router& router, SettingsScreenParts parts, OpenLink open, QWidget* parent)
    : QWidget(parent), m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("settingsView"));
    // Settled before the cards are built, because both the Ideas and the About section are handed
    // this same function.
    if (!open)
        open = openWithDesktop;
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new NavHeader(QStringLiteral("Settings"), router));

    m_scroll = skyScrollArea();
    fadeUnderTopEdge(m_scroll, paintRootBackgroundBehind);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget;
    // Beyond this width the layout centres the column: in an area 800 wide it gets 580, with 110
    // free on each side.
    m_column->setMaximumWidth(maximumColumnWidth);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(16, 6, 16, 24);
    column->setSpacing(14);
    centring->addWidget(m_column);
    m_scroll->setWidget(holder);
    // Needed a second time: QScrollArea::setWidget turns the fill on, and the filled holder would
    // cover the background.
    holder->setAutoFillBackground(false);
    stack->addWidget(m_scroll, 1);

    SettingsWriter& writer = m_parts.writer;
    m_general = new GeneralSection(writer);
    // The callback lets this section ask for a refresh of the whole screen, not just of its own
    // rows.
    m_neverMissIt = new NeverMissItSection(writer, m_parts.lidGuard, m_parts.hasLid, [this] { refresh(); });
    m_idleGuard = new IdleGuardSection(m_parts.state, writer, m_parts.idleGuard, *m_parts.clock, *m_parts.timers);
    m_sunriseWeather = new SunriseWeatherSection(writer);
    addCard(QStringLiteral("General"), QStringLiteral("gearshape.fill"), m_general);
    addCard(QStringLiteral("Never Miss It"), QStringLiteral("shield.fill"), m_neverMissIt);
    addCard(QStringLiteral("Idle Guard"), QStringLiteral("figure.walk.motion"), m_idleGuard);
    addCard(QStringLiteral("Sunrise & Weather"), QStringLiteral("sunrise.fill"), m_sunriseWeather);
    addCard(QStringLiteral("Ideas"), QStringLiteral("lightbulb.fill"), new IdeasSection(m_parts.systemText, open));
    addCard(QStringLiteral("About"), QStringLiteral("info.circle.fill"), new AboutSection(open, updateRowParts()));
    // Takes up the spare height, so that the cards stay at the top of a tall window.
    column->addStretch(1);

    // Connected only after the sections exist, since refresh() uses their pointers unchecked. A
    // guard that is null gets no connection.
    m_stateConnection = m_parts.state.changed.connect([this] { refresh(); });
    if (m_parts.lidGuard)
        m_lidGuardConnection = m_parts.lidGuard->changed.connect([this] { refresh(); });
    if (m_parts.idleGuard)
        m_idleGuardConnection = m_parts.idleGuard->stateChanged.connect([this] { refresh(); });
    refresh();
}

// Cards appear in the order of the calls. The column's layout must be set already; adding the card
// to it makes the column its parent.
SectionCard* SettingsView::addCard(const QString& title, const QString& symbol, QWidget* content)
{
    auto* card = new SectionCard(title, symbol);
    card->addContent(content);
    m_column->layout()->addWidget(card);
    return card;
}

void SettingsView::refresh()
{
    const Settings& settings = m_parts.state.settings();
    m_general->refresh(settings);
    m_neverMissIt->refresh(settings);
    // Takes no settings, as this section was given the state itself when it was made.
    m_idleGuard->refresh();
    m_sunriseWeather->refresh(settings);
}

std::optional<UpdateRowParts> SettingsView::updateRowParts() const
{
    // Without an update checker the About section gets no update parts.
    if (!m_parts.updates)
        return std::nullopt;
    // These are references, and the time function refers to the state rather than to the view, so
    // all of them must outlive the row.
    return UpdateRowParts{.updates = *m_parts.updates,
                          .clock = *m_parts.clock,
                          .timers = *m_parts.timers,
                          .timeOfDay = [&state = m_parts.state](TimePoint moment) { return timeOfDay(state, moment); }};
}

} // namespace quellora::ui
