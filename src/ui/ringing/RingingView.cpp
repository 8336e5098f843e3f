/*
 * Shows a ringing session on screen by turning its state into child widgets, a column laid out by
 * hand and a painted dawn sky. A change of the session runs sync(), which first decides what is
 * shown, then reconciles the children, lays them out and asks for a repaint of what differs.
 * Children are kept by key, so a sync that leaves a key alone leaves the widget and its state
 * alone too. Sky, texts and two of the pills are painted into one kept picture, from which
 * paintEvent() copies the rows a frame needs. Button presses go the other way, to the session's
 * actions.
 */
#include "ui/ringing/RingingView.h"

#include "core/ringing/AwakeCheckText.h"
#include "core/ringing/ClockText.h"
#include "core/ringing/QuietBarFraction.h"
#include "core/ringing/VideoStage.h"
#include "ui/design/Dov.h"
#include "ui/design/Easing.h"
#include "ui/design/Fonts.h"
#include "ui/design/ImageBands.h"
#include "ui/design/LongDate.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/ringing/MissionKeeper.h"
#include "ui/ringing/QuietBar.h"
#include "ui/ringing/ReadableText.h"
#include "ui/ringing/RingPillButton.h"
#include "ui/ringing/RingScreenFallbacks.h"
#include "ui/ringing/RingTransitions.h"
#include "ui/ringing/ScaledWidgetHost.h"
#include "ui/ringing/SunriseEasing.h"
#include "ui/ringing/VideoStageFrame.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace quellora::ui {

namespace {

using ringing::MissionAreaContent;
using ringing::RingContent;
using Phase = RingingSession::Phase;

// Sides at design size, before the column's scale. The gentle one also serves the ambient
// celebration, which is laid out without a scale.
constexpr int companionGentleSide = 150;
constexpr int companionAmbientSide = 130;
constexpr qreal missionAreaSpacing = 12;
constexpr qreal quietBarWidth = 320;
constexpr qreal quietBarHeight = 4;
// What a hosted mission view gets when it names no size of its own.
constexpr QSize fallbackMissionSize{480, 360};
// Between the clock and the mission area.
constexpr qreal clockGap = 28;
// Under the snooze pill.
constexpr qreal bottomMargin = 44;
// Kept clear above and below the column, so it never touches the phase bar or the pill.
constexpr qreal columnGap = 16;
// A long sunrise moves the sky by a hair every step; redrawing the whole sky
// for a change nobody can see would cost a full-screen paint each time.
constexpr double visibleSunriseStep = 1.0 / 512;

QFont goodMorningFont() { return uiFont(28, QFont::Bold); }

// Whole points for child widgets, keeping their size.
QRect snapped(const QRectF& rect)
{
    // Each number is rounded on its own, so a figure 150 wide stays 150 wide wherever it lands: x
    // 10.4 gives 10 and x 10.6 gives 11, where the enclosing rectangle would be 151 wide.
    return QRect(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height()));
}

QRectF centredAt(qreal centreX, qreal top, const QSizeF& size)
{
    return QRectF(centreX - size.width() / 2, top, size.width(), size.height());
}

// Paints what `paint` draws into a rectangle of the design size, shrunk by
// `scale` into `rect`.
void paintAtScale(QPainter& painter, const QRectF& rect, qreal scale, const std::function<void(const QRectF&)>& paint)
{
    // At full size the rectangle is passed on as it is, in the view's own coordinates; otherwise
    // `paint` gets one that starts at 0, 0. It must therefore place everything relative to the
    // rectangle it is given.
    if (scale == 1) {
        paint(rect);
        return;
    }
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    // Dividing by the scale gives the design size back: a rectangle 300 wide at scale 0.5 is drawn
    // as 600 wide, and the painter's scale brings it down to 300 again.
    paint(QRectF(QPointF(0, 0), rect.size() / scale));
    painter.restore();
}

// Names what the figure looks like, so that a change in any of these builds a new one. Stage 3,
// not wilted, a mood of value 1 and side 150 give "3|-|1|150".
std::string companionKey(const RingScreenParts::Companion& companion, int side)
{
    return std::to_string(companion.stage) + "|" + (companion.wilted ? "w" : "-") + "|" +
           std::to_string(static_cast<int>(companion.mood)) + "|" + std::to_string(side);
}

} // namespace

// The order matters: the buttons and the easing must exist before the first sync(), which uses
// both, and m_settled turns true after it, so that the first children appear without a fade.
RingingView::RingingView(std::shared_ptr<const RingingSession> session, const Clock& clock, const RingScreenLook& look,
                         bool isInteractive, RingScreenParts parts, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_look(look)
    , m_interactive(isInteractive)
    , m_parts(std::move(parts))
    , m_clock(clock)
{
    // Qt no longer clears the area before a paint, so paintEvent() has to cover every pixel it is
    // asked for. The picture does, as the sky fills the whole view.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);

    // The texts stay empty here; syncButtons() fills them in before the pill is shown.
    m_snooze = new RingPillButton(snoozePillLook(QString(), QString()), this);
    m_snooze->setObjectName(QStringLiteral("ringSnoozePill"));
    connect(m_snooze, &QAbstractButton::clicked, this, [this] { report(&RingingActions::snooze); });

    m_awake = new RingPillButton(awakeButtonLook(), this);
    m_awake->setObjectName(QStringLiteral("ringAwakeButton"));
    // Both lie on the sky under every other child: the screen keeps them in
    // its picture. The preview bar stays above hosted screens and paints itself.
    for (RingPillButton* pill : {m_snooze, m_awake})
        pill->setDrawnByScreen(true);
    connect(m_awake, &QAbstractButton::clicked, this, [this] { report(&RingingActions::awakeConfirmed); });

    m_exit = new RingPillButton(previewExitLook(), this);
    m_exit->setObjectName(QStringLiteral("ringPreviewExit"));
    connect(m_exit, &QAbstractButton::clicked, this, [this] { report(&RingingActions::exit); });
    m_badge = new RingPillButton(previewBadgeLook(), this);
    m_badge->setObjectName(QStringLiteral("ringPreviewBadge"));
    // The badge uses the button class for its looks alone: clicks pass through it to what lies
    // beneath, and the cursor falls back to the parent's.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->unsetCursor();

    // The clocks read the time afresh every second.
    m_clockTick.setInterval(1000);
    connect(&m_clockTick, &QTimer::timeout, this, &RingingView::tick);
    m_clockTick.start();

    // Set before the easing is built, because that starts from this progress. The screen opens
    // with the sky where the session already is, not rising from the start.
    m_shownDawn = ringing::dawnLook(m_look.sunriseEnabled, m_session->phase(), m_session->sunriseProgress());
    m_sunrise =
        std::make_unique<SunriseEasing>(m_shownDawn.progress, visibleSunriseStep, [this](double progress, bool atRest) {
            m_shownDawn.progress = progress;
            // The landing is remembered, not overwritten, until paintEvent() has drawn the sky.
            // Otherwise a last step smaller than the visible one would never reach the screen.
            m_sunriseLanded = m_sunriseLanded || atRest;
            if (backdropIsStale())
                update();
        });
    m_changed = m_session->changed.connect([this] { sync(); });
    sync();
    // From here on host() animates its changes and sync() compares with a content that was really
    // shown.
    m_settled = true;
}

// Defaulted here, where the types behind members such as m_sunrise are complete, as deleting them
// requires.
RingingView::~RingingView() = default;

void RingingView::setCalendar(std::optional<Calendar> calendar)
{
    // An empty value goes back to the current calendar. The whole view is asked to paint, and
    // paintEvent() compares the texts anew, so a changed time or date gets into the picture at
    // once.
    m_calendar = calendar;
    update();
}

Calendar RingingView::calendar() const
{
    return m_calendar ? *m_calendar : Calendar::current();
}

QString RingingView::timeText() const
{
    return QString::fromStdString(ringing::timeString(m_clock.now(), calendar(), m_look.use24Hour));
}

QString RingingView::dateText() const
{
    return longDateText(m_clock.now(), calendar());
}

bool RingingView::showsSnoozePill() const
{
    // The session's own rule is not enough: on a hosted screen, the awake check or the ambient
    // celebration the pill stays hidden whatever that rule says.
    return m_content == RingContent::mainColumn &&
           ringing::showsSnoozePill(ringing::snoozePillInputs(*m_session, m_interactive));
}

bool RingingView::showsPreviewBar() const
{
    return ringing::showsPreviewBar(m_session->phase(), m_interactive, m_session->isPreview());
}

QString RingingView::missionIdentity() const
{
    // Goes by the host and not by the key alone: once another screen has taken the mission,
    // m_mission.key still holds its name, but this view must no longer claim it.
    return missionHost() ? QString::fromStdString(m_mission.key) : QString();
}

QWidget* RingingView::missionView() const
{
    const auto* host = missionHost();
    return host ? host->hosted() : nullptr;
}
ScaledWidgetHost* RingingView::missionHost() const
{
    // A screen built in this one's place may have taken the mission over.
    if (!m_mission.widget || m_mission.widget->parentWidget() != this)
        return nullptr;
    return qobject_cast<ScaledWidgetHost*>(m_mission.widget.data());
}
QWidget* RingingView::hostedScreen() const { return m_screen.widget; }
QWidget* RingingView::companionFigure() const { return m_companion.widget; }
QWidget* RingingView::videoPlayer() const
{
    const auto* stage = qobject_cast<VideoStageFrame*>(m_video.widget.data());
    return stage ? stage->player() : nullptr;
}

RingPillButton* RingingView::startButton() const
{
    return qobject_cast<RingPillButton*>(m_startButton.widget.data());
}
QuietBar* RingingView::quietBar() const { return m_quiet; }

// Brings the view in line with the session and may be called at any time, also when nothing
// changed. The content, the area and the video flag come first because the steps below read them;
// relayout() needs the children and the pills' visibility settled; the comparison at the end needs
// the rectangles that relayout() has just set.
void RingingView::sync()
{
    const RingingSession& session = *m_session;
    const RingContent shownBefore = m_content;
    m_content = ringing::ringContent(ringing::ringContentInputs(session, m_interactive));
    // The first sync is left out, since m_content held no shown screen before it. Views that take
    // input keep to partial repaints.
    if (m_settled && !m_interactive && m_content != shownBefore)
        sendWholeFramesForAWhile();
    m_area = ringing::missionAreaContent(session.phase(), m_interactive);
    // Without a player to show it, a video alarm shows the clock as if its video had left the stage.
    m_showsVideo = m_content == RingContent::mainColumn && m_parts.videoPlayer &&
                   ringing::showsVideo(session.phase(), m_interactive, session.videoID().has_value(),
                                       session.videoOnStage());
    m_phaseBar = PhaseBarModel{ringing::phaseMarker(session.phase(), session.quietUntil().has_value()),
                               QString::fromStdString(ringing::phaseLabel(ringing::phaseLabelInputs(session)))};
    // No header becomes an empty string, which the layout gives no height and no rectangle, so
    // nothing is painted for it.
    const auto header = ringing::missionHeader(session.missionIndex(), session.missions().size());
    m_header = header ? QString::fromStdString(*header) : QString();

    syncDawn();
    syncHosted();
    syncButtons();
    relayout();
    // Children repaint themselves as they come, go and move.
    updateChangedParts();
}

void RingingView::sendWholeFramesForAWhile()
{
    // Long enough for the sky's easing and the longest coming and going.
    constexpr int changeMs = 1000;
    m_wholeFrames.setSingleShot(true);
    // Starting again while it runs sets the full time anew: a second change after 600 ms keeps
    // whole frames coming until 1600 ms after the first.
    m_wholeFrames.start(changeMs);
    // Installing the same filter again does not double it, Qt just moves it to the front. It stays
    // on the window after the timer ends, when eventFilter() lets events through without doing
    // anything. A view that is its own window needs no filter for its children's sake here and
    // just asks for one whole paint.
    if (QWidget* top = window(); top != this)
        top->installEventFilter(this);
    update();
}

bool RingingView::eventFilter(QObject* watched, QEvent* event)
{
    // Each frame of the window is painted whole: the part this view had
    // asked for and what its children ask for alike.
    if (event->type() == QEvent::UpdateRequest && watched == window() && m_wholeFrames.isActive())
        update();
    // The request is passed on, not swallowed: the window still has to paint the frame.
    return QWidget::eventFilter(watched, event);
}

void RingingView::syncDawn()
{
    const ringing::DawnLook target =
        ringing::dawnLook(m_look.sunriseEnabled, m_session->phase(), m_session->sunriseProgress());
    // The intensity jumps to its new value, while the progress is left to the easing, whose
    // callback moves m_shownDawn step by step. The jump needs no update() here: sync() ends by
    // asking backdropIsStale(), which notices any change of intensity.
    m_shownDawn.intensity = target.intensity;
    m_sunrise->easeTo(target.progress);
}

// Makes a slot hold the widget its key names. The same key keeps the living widget and `build` is
// not called; another key removes the old one and builds the new; an empty key just removes. When
// `build` returns null the slot stays empty but keeps its key, and the next sync calls `build`
// again. The key must therefore contain everything that calls for a new widget.
void RingingView::host(Hosted& slot, const std::string& key, const std::function<QWidget*()>& build,
                       Transition transition)
{
    if (slot.widget && slot.key == key)
        return;
    // Nothing fades during construction, and a duration of 0 asks for an instant swap.
    const bool animated = m_settled && transition.durationMs > 0;
    // The focus proxy goes before the widget does. A widget fading out lives on for a while and
    // would otherwise still receive the keys meant for this view.
    if (slot.widget && focusProxy() == slot.widget)
        setFocusProxy(nullptr);
    // One taken over by another screen is no longer this one's to remove.
    if (slot.widget && slot.widget->parentWidget() == this) {
        // The old view may be the one whose report brought us here: it goes later.
        if (animated) {
            fadeOutAndDelete(slot.widget, transition.durationMs, transition.scale);
        } else {
            slot.widget->hide();
            slot.widget->deleteLater();
        }
    }
    // The slot forgets the old view at once, even while it is still fading on screen: relayout()
    // then leaves it where it is, and the getters no longer return it.
    slot.widget = nullptr;
    slot.key = key;
    if (key.empty())
        return;
    QWidget* widget = build();
    if (!widget)
        return;
    // Setting the parent also takes a kept mission away from the screen that had it, whose
    // missionHost() is null from then on. Qt hides a widget when its parent is set, so show() has
    // to follow.
    widget->setParent(this);
    widget->show();
    slot.widget = widget;
    // Typing belongs to the mission, Return to the prayer: they take the
    // keyboard here, and keep it when the screen is put in its window (which
    // clears the focus) or the window comes forward.
    if (m_interactive && (&slot == &m_mission || &slot == &m_screen)) {
        setFocusProxy(widget);
        widget->setFocus(Qt::OtherFocusReason);
    }
    if (animated)
        fadeIn(widget, transition.durationMs, transition.scale);
}

// Also decides whether there is a companion at all: no mood leads to an empty key in syncHosted(),
// and host() then removes the figure.
std::optional<ringing::CompanionMood> RingingView::companionMoodShown() const
{
    if (m_content == RingContent::celebrationAmbient)
        return ringing::CompanionMood::happy;
    // The video and the mission take the place the figure would stand in, so it belongs to the
    // gentle and ambient areas alone.
    if (m_content == RingContent::mainColumn && !m_showsVideo && m_area != MissionAreaContent::mission)
        return ringing::panelCompanionMood(m_session->snoozeCount());
    return std::nullopt;
}

// Works out a key for each hosted child from the decisions sync() has made and hands it to host().
// It must run before syncButtons(), which raises the preview bar over whatever was added here.
void RingingView::syncHosted()
{
    const auto session = m_session;

    // Stays empty for the main column, the awake check and the ambient celebration: these are
    // painted by the view itself, and an empty key takes a former screen away.
    std::string screenKey;
    if (m_content == RingContent::evolution)
        screenKey = "evolution";
    else if (m_content == RingContent::prayer)
        screenKey = "prayer";
    else if (m_content == RingContent::celebration)
        screenKey = "celebration";
    // The evolution gives way to the celebration over 0.6 s; other screens fade as usual.
    const bool evolutionHandover = m_screen.key == "evolution" || screenKey == "evolution";
    // m_screen.key still names the former screen, as host() replaces it only below. Going from
    // evolution to celebration therefore gives 600 ms to both the fade out and the fade in.
    const Transition screenTransition{evolutionHandover ? 600 : ringTransitionMs, 1.0};
    host(m_screen, screenKey, [&]() -> QWidget* {
        // A missing factory leaves the plain dawn screen.
        switch (m_content) {
        case RingContent::evolution: {
            // Held weakly: the sequence may report its end after the session is gone, and the
            // report then does nothing. A strong pointer in the callback would keep the session
            // alive as long as the sequence.
            std::weak_ptr<const RingingSession> weak = session;
            auto finished = [weak] {
                if (const auto current = weak.lock())
                    current->actions().evolutionFinished(*current);
            };
            if (!m_parts.evolutionSequence) {
                // Nothing to play: the celebration must not wait for an end
                // that never comes.
                QTimer::singleShot(0, this, finished);
                return nullptr;
            }
            // The start time is read without a test, so ringContent() has to choose the evolution
            // only for a session that has one.
            return m_parts.evolutionSequence(session->oldStage(), session->newStage(), *session->evolutionStart(),
                                             m_interactive, finished);
        }
        case RingContent::prayer:
            return m_parts.prayerView ? m_parts.prayerView(session, m_interactive) : nullptr;
        case RingContent::celebration:
            return m_parts.celebrationView ? m_parts.celebrationView(session) : nullptr;
        default:
            return nullptr;
        }
    }, screenTransition);

    // With the video on the stage the mission is not built, even if the area already calls for it;
    // it comes when the video has left.
    const bool missionShown =
        m_content == RingContent::mainColumn && !m_showsVideo && m_area == MissionAreaContent::mission;
    // Index and round both count, so the same step asked for in a new round gets a fresh view,
    // while other changes of the session leave the user's work untouched.
    const std::string missionKey =
        missionShown ? ringing::missionIdentity(session->missionIndex(), session->missionRound()) : std::string();
    host(
        m_mission, missionKey,
        [&]() -> QWidget* {
            const auto& keeper = m_parts.missionKeeper;
            // A view kept from another screen is preferred to a new one, so that the mission goes
            // on with its state. host() then moves it into this view.
            if (QWidget* kept = keeper ? keeper->find(*session, missionKey) : nullptr)
                return kept;
            // The step is fixed when the view is built: a late report of a step
            // already left behind must not count for the next one.
            const int step = session->missionIndex();
            std::weak_ptr<const RingingSession> weak = session;
            QWidget* mission = buildMissionView(m_parts, ringing::currentMission(session->missions(), step),
                                                session->effectiveDifficulty(), [weak, step](MissionOutcome outcome) {
                                                    if (const auto current = weak.lock())
                                                        current->actions().missionStepSolved(*current, outcome, step);
                                                });
            if (!mission)
                return nullptr;
            // Drawn at the column's scale, and hit where it is drawn.
            auto* scaled = new ScaledWidgetHost(mission);
            // The scaling host is remembered, not the bare mission, because that is what find()
            // has to give back to host() and what missionHost() looks for.
            if (keeper)
                keeper->remember(session, missionKey, scaled);
            return scaled;
        },
        Transition{ringTransitionMs, 0.96});

    // The quiet bar does without host(): a new deadline is set on the existing bar, where a key
    // holding the deadline would build and fade a new bar each time it moves.
    const bool quietShown = missionShown && session->quietUntil().has_value();
    if (quietShown && !m_quiet) {
        m_quiet = new QuietBar(*session->quietUntil(), ringing::quietBarWindowSeconds, m_clock, this);
        m_quiet->setObjectName(QStringLiteral("ringQuietBar"));
        m_quiet->show();
        if (m_settled)
            fadeIn(m_quiet);
    } else if (quietShown) {
        m_quiet->setUntil(*session->quietUntil());
    } else if (m_quiet) {
        fadeOutAndDelete(m_quiet);
        // Cleared while the old bar still fades, so the next layout no longer reserves its 4 + 12
        // = 16 points and the header moves up at once.
        m_quiet = nullptr;
    }

    std::string companionKeyNow;
    RingScreenParts::Companion companion;
    int side = companionGentleSide;
    if (const auto mood = companionMoodShown()) {
        if (m_content == RingContent::celebrationAmbient) {
            // The celebration shows the stage just reached and never a wilted plant, whatever the
            // garden's look says.
            companion = {session->newStage(), false, *mood, true};
        } else {
            companion = {m_look.gardenStage, m_look.gardenWilted, *mood, true};
            if (m_area == MissionAreaContent::ambient)
                side = companionAmbientSide;
        }
        companionKeyNow = companionKey(companion, side);
    }
    // The gentle panel fades in and out with its companion.
    const bool gentlePanel = m_content == RingContent::mainColumn && m_area == MissionAreaContent::gentle;
    host(m_companion, companionKeyNow, [&] {
        QWidget* figure = buildCompanionFigure(m_parts, companion);
        // A first size for the figure; relayout() sets the scaled one with its place.
        figure->resize(side, side);
        return figure;
    }, Transition{gentlePanel || m_companionInGentlePanel ? ringTransitionMs : 0, 1.0});
    // Stored after host(), which needs the former value: a companion leaving the gentle panel
    // fades like one entering it, and other changes of the figure are instant.
    m_companionInGentlePanel = gentlePanel;

    // The video's ID is part of the key, so another video gets a new player and the same one plays
    // on through other changes.
    const std::string videoKey = m_showsVideo ? "video:" + *session->videoID() : std::string();
    host(m_video, videoKey, [&] { return new VideoStageFrame(m_parts.videoPlayer(session)); },
         Transition{ringTransitionMs, 1.0});
}

// Settles which buttons are there and what they say. Sizes and places follow in relayout(), which
// reads the visibility set here.
void RingingView::syncButtons()
{
    const RingingSession& session = *m_session;
    const bool mainColumn = m_content == RingContent::mainColumn;

    // The button needs someone to press it, so a view that takes no input never has one. With the
    // video it shows whatever the area is.
    const bool startShown = mainColumn && m_interactive && (m_showsVideo || m_area == MissionAreaContent::gentle);
    QString label;
    if (startShown) {
        const MissionType current = ringing::currentMission(session.missions(), session.missionIndex());
        label = QString::fromStdString(ringing::startButtonLabel(current, session.trigger()));
    }
    // It belongs to the gentle panel or to the video block and comes and goes with them.
    const std::string startKey = startShown ? (m_showsVideo ? "video|" : "gentle|") + label.toStdString() : "";
    // The label is part of the key, so a new label means a new button and not a changed one. The
    // same label under video and in the gentle panel still makes two buttons, each fading with its
    // own surroundings.
    host(m_startButton, startKey, [&] {
        auto* button = new RingPillButton(startButtonLook(label));
        button->setObjectName(QStringLiteral("ringStartButton"));
        connect(button, &QAbstractButton::clicked, this, &RingingView::onStartClicked);
        return button;
    }, Transition{ringTransitionMs, 1.0});

    const bool snoozeShown = showsSnoozePill();
    if (snoozeShown) {
        const auto text = ringing::snoozePillText(ringing::snoozePillInputs(session, m_interactive));
        const QString main = QString::fromStdString(text.main);
        const QString left = text.left ? QString::fromStdString(*text.left) : QString();
        // The look goes in at design size and relayout() scales it afterwards. Comparing the texts
        // first spares this detour when they are the same.
        if (m_snooze->look().text != main || m_snooze->look().trailing != left)
            m_snooze->setLook(snoozePillLook(main, left));
    }
    m_snooze->setVisible(snoozeShown);

    m_awake->setVisible(m_content == RingContent::awakeCheck);
    // The preview bar stays above a hosted prayer screen.
    const bool previewBar = showsPreviewBar();
    m_exit->setVisible(previewBar);
    m_badge->setVisible(previewBar);
    if (previewBar) {
        // A child added by syncHosted() lies above the older ones, so the bar is raised again at
        // every sync; otherwise a hosted screen would cover the exit.
        m_badge->raise();
        m_exit->raise();
    }
}

void RingingView::onStartClicked()
{
    // Hold the session: a callback may end the ring and drop the windows.
    const auto session = m_session;
    const MissionType current = ringing::currentMission(session->missions(), session->missionIndex());
    // A mission of this kind needs no view of its own: the press itself solves it, also from the
    // video. Other missions must first be reached, by leaving the video or starting the mission.
    if (ringing::startButtonAction(current) == ringing::StartButtonAction::solveTap) {
        session->actions().solved(*session, MissionOutcome{0});
        return;
    }
    report(m_showsVideo ? &RingingActions::leaveVideoStage : &RingingActions::startMission);
}

void RingingView::report(void (RingingActions::*action)(const RingingSession&))
{
    // Hold the session: the answer may end the ring and drop the windows.
    const auto held = m_session;
    (held->actions().*action)(*held);
}

// Gathers the clock's texts and sizes afresh, before any scaling. The time's size follows the
// width up to a limit: 1000 wide gives 160, and from 1250 on it stays 200. Height plays no part
// here; the column's scale takes care of it.
ClockModel RingingView::clockModel() const
{
    return ClockModel{m_session->phase() == Phase::gentle, timeText(), dateText(),
                      QString::fromStdString(m_session->alarm().label),
                      std::min(0.16 * width(), 200.0)};
}

// Reports each small text with its design size and the size it really has on screen. The list is
// empty under video, where the column is not scaled, and on other contents.
std::vector<RingingView::ShownText> RingingView::mainColumnTexts() const
{
    std::vector<ShownText> texts;
    if (m_content != RingContent::mainColumn || m_showsVideo)
        return texts;
    const auto painted = [&](const char* what, qreal design, qreal size) {
        // Painted at the column's scale, in whole-pixel font sizes.
        texts.push_back({QString::fromLatin1(what), std::round(design), uiFont(size).pixelSize() * m_scale});
    };
    // An untouched model carries the design sizes to compare with.
    const ClockModel design;
    const ClockModel clock = readableClock(clockModel(), m_scale);
    if (clock.goodMorning)
        painted("GOOD MORNING", design.eyebrowSize, clock.eyebrowSize);
    painted("date", design.dateSize, clock.dateSize);
    if (!clock.label.isEmpty())
        painted("label", design.labelSize, clock.labelSize);
    if (!m_header.isEmpty())
        painted("mission header", eyebrowSize, readableTextSize(eyebrowSize, m_scale));
    const auto pill = [&](const char* what, const PillLook& designed, const PillLook& shown) {
        // The pills' fonts already include the scale through scaledPillLook(), so m_scale is not
        // applied again as it is for the painted texts.
        texts.push_back({QString::fromLatin1(what), qreal(designed.font.pixelSize()), qreal(shown.font.pixelSize())});
    };
    if (m_snooze->isVisibleTo(this))
        pill("snooze pill", snoozePillLook(m_snooze->look().text, m_snooze->look().trailing), m_snooze->look());
    if (const RingPillButton* start = startButton())
        pill("start button", startButtonLook(start->look().text), start->look());
    if (m_area == MissionAreaContent::ambient)
        pill("ambient capsule", ambientCapsuleLook(), scaledPillLook(ambientCapsuleLook(), m_scale));
    return texts;
}

// Empty without a mission, which the layout reads as no width and no height. A view that gives no
// valid hint counts as 480 by 360.
QSizeF RingingView::missionViewSize() const
{
    const QWidget* mission = missionView();
    if (!mission)
        return {};
    QSize size = mission->sizeHint();
    if (!size.isValid())
        size = fallbackMissionSize;
    return QSizeF(size);
}

void RingingView::resizeEvent(QResizeEvent*)
{
    // No update() is needed, as Qt sends a paint after a resize; paintEvent() then gives the
    // picture the new size.
    relayout();
}

void RingingView::relayout()
{
    // Every rectangle is emptied first and only the shown content fills its own again. Painting
    // and paintedParts() take an empty one as absent, so nothing of the former content can stay
    // behind.
    for (QRectF* rect : {&m_phaseBarRect, &m_clockRect, &m_compactClockRect, &m_videoFrame, &m_headerRect,
                         &m_ambientCapsuleRect, &m_goodMorningRect})
        *rect = QRectF();
    m_awakeRows = {};

    if (m_screen.widget)
        m_screen.widget->setGeometry(rect());

    switch (m_content) {
    case RingContent::mainColumn:
        layoutMainColumn();
        break;
    case RingContent::celebrationAmbient:
        layoutCentredAmbient();
        break;
    case RingContent::awakeCheck:
        m_awakeRows = awakeCheckRows(QRectF(rect()), pillSize(m_awake->look()));
        m_awake->setGeometry(m_awake->geometryFor(m_awakeRows.button));
        break;
    default:
        break;
    }
    // Comes last and for every content, since the bar may lie over a hosted screen as well.
    layoutPreviewBar();
}

// The phase bar keeps its place at the top and the snooze pill its place at the bottom; the rest
// is centred as one block in the room between. Under video the parts keep their design size,
// otherwise one factor shrinks them until they fit.
void RingingView::layoutMainColumn()
{
    const qreal w = width();
    const qreal h = height();
    const qreal centreX = w / 2;
    // Leaves 40 on either side, so 1280 gives 1200. A view narrower than 80 gets 0 instead of a
    // negative width.
    const qreal columnWidth = std::max(0.0, w - 80);

    const QSizeF phaseBar = phaseBarSize(m_phaseBar);
    m_phaseBarRect = centredAt(centreX, 36, phaseBar);
    // Reset before the video branch returns, so that the header and card code in other methods
    // never uses the scale of an earlier layout.
    m_scale = 1;

    const bool snoozeShown = m_snooze->isVisibleTo(this);
    RingPillButton* startButtonNow = startButton();
    const bool startShown = startButtonNow != nullptr;
    // Rebuilt from the texts, because the buttons' current looks may already be scaled by the last
    // layout. Scaling those again would make the pills smaller with every pass.
    const PillLook snoozeDesign = snoozePillLook(m_snooze->look().text, m_snooze->look().trailing);
    const PillLook startDesign = startShown ? startButtonLook(startButtonNow->look().text) : PillLook();

    if (m_showsVideo) {
        // The stage is sized from the display's height already.
        m_snooze->setLook(snoozeDesign);
        if (startShown)
            startButtonNow->setLook(startDesign);
        const QSizeF pill = pillSize(snoozeDesign);
        const QSizeF start = startShown ? pillSize(startDesign) : QSizeF();
        const CompactClockModel compact{timeText(), dateText()};
        const design::Size size = ringing::videoStageSize(h);
        const QSizeF stage(size.width + 12, size.height + 12);
        const QSizeF compactSize = compactClockSize(compact);
        const qreal blockHeight = compactSize.height() + 18 + stage.height() + 24 + start.height();
        const qreal spaceTop = m_phaseBarRect.bottom();
        const qreal spaceBottom = h - (snoozeShown ? pill.height() + bottomMargin : bottomMargin);
        // With room for 700 and a block of 500 the block starts 100 down. One that is too tall
        // starts at the top of the room and runs over at the bottom, never up into the phase bar.
        qreal y = spaceTop + std::max(0.0, (spaceBottom - spaceTop - blockHeight) / 2);
        m_compactClockRect = QRectF(40, y, columnWidth, compactSize.height());
        y += compactSize.height() + 18;
        m_videoFrame = centredAt(centreX, y, stage);
        if (m_video.widget)
            m_video.widget->setGeometry(snapped(m_videoFrame));
        y += stage.height() + 24;
        if (startShown)
            startButtonNow->setGeometry(startButtonNow->geometryFor(centredAt(centreX, y, start)));
        if (snoozeShown)
            m_snooze->setGeometry(m_snooze->geometryFor(centredAt(centreX, h - bottomMargin - pill.height(), pill)));
        return;
    }

    // The column at its design size: the clock block, then the mission area.
    const ClockModel clock = clockModel();
    const QSizeF missionSize = missionViewSize();
    const QSizeF capsule = pillSize(ambientCapsuleLook());
    // The small texts keep a readable size, so their height is not the design's times the scale.
    const auto headerHeightAt = [&](qreal scale) {
        return m_header.isEmpty() ? 0 : lineHeight(eyebrowFont(readableTextSize(eyebrowSize, scale)));
    };
    // Adds up in design units and returns view pixels: a clock of 300, the gap of 28 and a mission
    // of 360 make 688, or 344 at scale 0.5. The heights and gaps here must match the steps taken
    // when placing the parts below, or the block is centred by a wrong height.
    const auto blockHeightAt = [&](qreal scale) {
        const qreal headerHeight = headerHeightAt(scale);
        qreal area = 0;
        switch (m_area) {
        case MissionAreaContent::mission:
            if (m_quiet)
                area += quietBarHeight + missionAreaSpacing;
            if (headerHeight > 0)
                area += headerHeight + missionAreaSpacing;
            area += missionSize.height();
            break;
        case MissionAreaContent::ambient:
            area = companionAmbientSide + 20 + capsule.height();
            break;
        case MissionAreaContent::gentle:
            area = companionGentleSide + (startShown ? 24 + pillSize(startDesign).height() : 0);
            break;
        }
        return (clockHeight(readableClock(clock, scale)) + clockGap + area) * scale;
    };
    // The pill's height already comes from its scaled look, so just the margin is multiplied: at
    // scale 0.5 it is 22 instead of 44.
    const auto bottomReserveAt = [&](qreal scale) {
        return (snoozeShown ? pillSize(scaledPillLook(snoozeDesign, scale)).height() : 0) + bottomMargin * scale;
    };
    const auto fits = [&](qreal scale) {
        return m_phaseBarRect.bottom() + 2 * columnGap + blockHeightAt(scale) + bottomReserveAt(scale) <= h;
    };
    // Where the design does not fit the display, the whole column shrinks by
    // one factor: the room there is over the room the design asks for.
    qreal scale = 1;
    // Width is settled first: a mission 1500 wide in a column of 1200 starts at 0.8. The loop
    // below can only lower this further.
    if (missionSize.width() > columnWidth && missionSize.width() > 0)
        scale = columnWidth / missionSize.width();
    // One division is not enough, because the texts kept readable do not shrink in proportion.
    // With room for 700 and a need of 1000 the first try gives 0.7 * 0.995 = 0.6965, and the next
    // measures again at that scale. The 0.995 lands just inside the limit, the 0.1 keeps the
    // factor positive when there is no room at all, and after 8 tries the result is taken as it
    // is.
    for (int tries = 0; tries < 8 && !fits(scale); ++tries) {
        const qreal room = h - m_phaseBarRect.bottom() - 2 * columnGap;
        scale *= std::max(0.1, room / (blockHeightAt(scale) + bottomReserveAt(scale))) * 0.995;
    }
    // Kept for painting and for the rectangle getters, which have to use the same factor as this
    // layout.
    m_scale = scale;

    const PillLook snoozeLook = scaledPillLook(snoozeDesign, scale);
    m_snooze->setLook(snoozeLook);
    const QSizeF pill = pillSize(snoozeLook);
    QSizeF start;
    if (startShown) {
        // The look is set before its size is read, so the place below is worked out for the scaled
        // button.
        startButtonNow->setLook(scaledPillLook(startDesign, scale));
        start = pillSize(startButtonNow->look());
    }

    const qreal spaceTop = m_phaseBarRect.bottom() + columnGap;
    const qreal spaceBottom = h - bottomReserveAt(scale) - columnGap;
    const qreal blockHeight = blockHeightAt(scale);
    qreal y = spaceTop + std::max(0.0, (spaceBottom - spaceTop - blockHeight) / 2);

    const qreal clockH = clockHeight(readableClock(clock, scale)) * scale;
    m_clockRect = QRectF(40, y, columnWidth, clockH);
    y += clockH + clockGap * scale;
    // Each step of y repeats a term of blockHeightAt(), multiplied by the scale.
    switch (m_area) {
    case MissionAreaContent::mission:
        if (m_quiet) {
            m_quiet->setGeometry(snapped(centredAt(centreX, y, QSizeF(quietBarWidth, quietBarHeight) * scale)));
            y += (quietBarHeight + missionAreaSpacing) * scale;
        }
        if (const qreal headerHeight = headerHeightAt(scale); headerHeight > 0) {
            m_headerRect = QRectF(40, y, columnWidth, headerHeight * scale);
            y += (headerHeight + missionAreaSpacing) * scale;
        }
        if (auto* host = missionHost()) {
            // The scale is set before the move, since centring reads the host's size afterwards.
            host->setNaturalSizeAndScale(missionSize.toSize(), scale);
            host->move(snapped(centredAt(centreX, y, QSizeF(host->size()))).topLeft());
        }
        break;
    case MissionAreaContent::ambient:
        if (m_companion.widget)
            m_companion.widget->setGeometry(
                snapped(centredAt(centreX, y, QSizeF(companionAmbientSide, companionAmbientSide) * scale)));
        y += (companionAmbientSide + 20) * scale;
        m_ambientCapsuleRect = centredAt(centreX, y, capsule * scale);
        break;
    case MissionAreaContent::gentle:
        if (m_companion.widget)
            m_companion.widget->setGeometry(
                snapped(centredAt(centreX, y, QSizeF(companionGentleSide, companionGentleSide) * scale)));
        y += (companionGentleSide + 24) * scale;
        if (startShown)
            startButtonNow->setGeometry(startButtonNow->geometryFor(centredAt(centreX, y, start)));
        break;
    }

    if (snoozeShown)
        m_snooze->setGeometry(
            m_snooze->geometryFor(centredAt(centreX, h - bottomMargin * scale - pill.height(), pill)));
}

// A block of fixed size in the middle of the view: companion, a gap of 18 and one line of text. In
// a view 1080 high with a line of 40 that makes 208, starting at 436.
void RingingView::layoutCentredAmbient()
{
    const QFont font = goodMorningFont();
    const qreal total = companionGentleSide + 18 + lineHeight(font);
    qreal y = height() / 2.0 - total / 2;
    if (m_companion.widget)
        m_companion.widget->setGeometry(
            snapped(centredAt(width() / 2.0, y, QSizeF(companionGentleSide, companionGentleSide))));
    y += companionGentleSide + 18;
    m_goodMorningRect = QRectF(0, y, width(), lineHeight(font));
}

void RingingView::layoutPreviewBar()
{
    // The exit and the badge are shown and hidden together, so testing one is enough.
    if (!m_exit->isVisibleTo(this))
        return;
    const QSizeF badge = pillSize(m_badge->look());
    const QSizeF exit = pillSize(m_exit->look());
    // Both sit in one row as high as the taller of them: a badge of 30 beside an exit of 40 moves
    // down by 5.
    const qreal rowHeight = std::max(badge.height(), exit.height());
    m_badge->setGeometry(m_badge->geometryFor(
        QRectF(28, 28 + (rowHeight - badge.height()) / 2, badge.width(), badge.height())));
    m_exit->setGeometry(m_exit->geometryFor(
        QRectF(width() - 28 - exit.width(), 28 + (rowHeight - exit.height()) / 2, exit.width(), exit.height())));
}

// This and the two getters below measure with the same readable clock and scale as the painting,
// so they match what is on screen. They are empty when the big clock is not laid out.
QRectF RingingView::clockEyebrowRect() const
{
    if (m_clockRect.isEmpty())
        return {};
    const qreal height = clockEyebrowHeight(readableClock(clockModel(), m_scale)) * m_scale;
    if (height <= 0)
        return {};
    return QRectF(m_clockRect.left(), m_clockRect.top(), m_clockRect.width(), height);
}

QRectF RingingView::dateRect() const
{
    if (m_clockRect.isEmpty())
        return {};
    const ClockModel clock = readableClock(clockModel(), m_scale);
    return QRectF(m_clockRect.left(), m_clockRect.top() + clockDateTop(clock) * m_scale, m_clockRect.width(),
                  clockDateHeight(clock) * m_scale);
}

QRectF RingingView::labelRect() const
{
    if (m_clockRect.isEmpty())
        return {};
    const qreal height = clockLabelHeight(readableClock(clockModel(), m_scale)) * m_scale;
    if (height <= 0)
        return {};
    // Measured up from the bottom edge, where the label is the clock's last line.
    return QRectF(m_clockRect.left(), m_clockRect.bottom() - height, m_clockRect.width(), height);
}

QRect RingingView::clockArea() const
{
    // Whichever clock the content has laid out counts; the empty rectangles are skipped, so under
    // video this is the compact one and on the awake check the time row.
    QRectF area;
    for (const QRectF& rect : {m_clockRect, m_compactClockRect, m_awakeRows.time})
        if (!rect.isEmpty())
            area |= rect;
    // Room for the big clock's soft shadow.
    return area.isEmpty() ? QRect() : area.adjusted(-80, -80, 80, 80).toAlignedRect();
}

void RingingView::tick()
{
    // The readings change once a minute: the other ticks repaint nothing.
    updateChangedParts();
}

// Compares the sky in the picture with the one that should show. The step is about 0.00195: a move
// of 0.001 waits, unless the easing has landed, and any change of intensity counts.
bool RingingView::backdropIsStale() const
{
    const double moved = std::abs(m_backdropDawn.progress - m_shownDawn.progress);
    // An easing that came to rest is drawn exactly where it stopped.
    return m_backdropDawn.intensity != m_shownDawn.intensity || moved >= visibleSunriseStep
           || (m_sunriseLanded && moved > 0);
}

// Lists what paintParts() draws over the sky, each part with its rectangle and a string standing
// for its look. The picture compares these to find the rows to paint again, so whatever may change
// a part's pixels in place has to be in its string.
std::vector<RingPicture::Part> RingingView::paintedParts() const
{
    std::vector<RingPicture::Part> parts;
    // The bleed widens a part by what it draws beyond its rectangle, such as shadows, so those
    // pixels are renewed too.
    const auto add = [&parts](const QRectF& rect, qreal bleed, const QStringList& look) {
        if (!rect.isEmpty())
            parts.push_back({rect.adjusted(-bleed, -bleed, bleed, bleed), look.join(QLatin1Char('|'))});
    };
    // Seventeen digits tell any two different doubles apart, so even the slightest change of scale
    // counts as a new look.
    const QString scale = QString::number(m_scale, 'g', 17);
    switch (m_content) {
    case RingContent::mainColumn:
        add(m_phaseBarRect, 2, {m_phaseBar.label, QString::number(static_cast<int>(m_phaseBar.marker))});
        if (m_showsVideo) {
            add(m_compactClockRect, 4, {timeText(), dateText()});
        } else {
            const ClockModel clock = readableClock(clockModel(), m_scale);
            add(m_clockRect, 80,
                {clock.goodMorning ? QStringLiteral("gm") : QString(), clock.time, clock.date, clock.label,
                 QString::number(clock.timeSize, 'g', 17), scale});
        }
        add(m_headerRect, 4, {m_header, scale});
        add(m_ambientCapsuleRect, 4, {scale});
        // The mission paints itself; what belongs to the picture is the shadow around its card,
        // and a mission without a scaffold has none.
        if (const ScaledWidgetHost* host = missionHost();
            host && host->hosted() && host->hosted()->findChild<MissionScaffold*>())
            add(host->geometry(), 120, {QStringLiteral("card"), scale});
        break;
    case RingContent::awakeCheck:
        add(m_awakeRows.time | m_awakeRows.eye | m_awakeRows.title | m_awakeRows.message, 8, {timeText()});
        break;
    case RingContent::celebrationAmbient:
        // The words never change, so the rectangle alone tells whether this part came, went or
        // moved.
        add(m_goodMorningRect, 4, {});
        break;
    default:
        break;
    }
    // The count of look changes stands in for the look itself, which would be long to write out as
    // a string.
    for (const RingPillButton* pill : {m_snooze, m_awake})
        if (pill->isVisibleTo(this))
            add(QRectF(pill->geometry()), 0, {QString::number(pill->lookChanges())});
    return parts;
}

void RingingView::updateChangedParts()
{
    // A new sky lies under every part, so comparing them would be wasted work.
    if (backdropIsStale()) {
        update();
        return;
    }
    const QRegion changed = m_picture.changes(paintedParts());
    if (!changed.isEmpty())
        update(changed);
}

// Draws into the picture, not onto the screen, over a sky already painted there. Parts outside
// `exposed` are skipped, so the test for a part with a wide shadow has to include that shadow.
void RingingView::paintParts(QPainter& painter, const QRectF& exposed)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto exposes = [&exposed](const QRectF& rect, qreal bleed = 0) {
        return !rect.isEmpty() && exposed.intersects(rect.adjusted(-bleed, -bleed, bleed, bleed));
    };
    switch (m_content) {
    case RingContent::mainColumn:
        if (exposes(m_phaseBarRect))
            paintPhaseBar(painter, m_phaseBar, m_phaseBarRect);
        if (m_showsVideo) {
            if (exposes(m_compactClockRect))
                paintCompactClock(painter, CompactClockModel{timeText(), dateText()}, m_compactClockRect);
        } else if (exposes(m_clockRect, 80)) {
            // Inside, the rectangle is in design units and the painter does the shrinking; m_scale
            // is still passed to readableClock(), which sets the small texts larger to make up for
            // it.
            paintAtScale(painter, m_clockRect, m_scale, [&](const QRectF& rect) {
                paintClock(painter, readableClock(clockModel(), m_scale), rect, &m_clockShadow);
            });
        }
        if (exposes(m_headerRect))
            paintAtScale(painter, m_headerRect, m_scale, [&](const QRectF& rect) {
                paintCentredLineOnChip(painter, m_header, eyebrowFont(readableTextSize(eyebrowSize, m_scale)),
                                       DOV::C::dawnSun, rect);
            });
        if (exposes(m_ambientCapsuleRect))
            paintPill(painter, scaledPillLook(ambientCapsuleLook(), m_scale), m_ambientCapsuleRect);
        if (const ScaledWidgetHost* host = missionHost(); host && host->hosted()) {
            // The card's shadow lies on the sky: painted here, it takes no clicks.
            const QRectF card = host->geometry();
            if (host->hosted()->findChild<MissionScaffold*>() && exposes(card, 120))
                m_cardShadow.paint(painter, card, MissionScaffold::cornerRadius, m_scale);
        }
        break;
    case RingContent::awakeCheck:
        paintAwakeCheck(painter, timeText(),
                        QString::fromStdString(ringing::awakeCheckMessage(m_session->awakeAnswerWindow())),
                        m_awakeRows);
        break;
    case RingContent::celebrationAmbient:
        paintCentredLine(painter, QStringLiteral("Good morning"), goodMorningFont(), Qt::white, m_goodMorningRect);
        break;
    default:
        break;
    }
    for (const RingPillButton* pill : {m_snooze, m_awake}) {
        if (!pill->isVisibleTo(this) || !exposes(QRectF(pill->geometry())))
            continue;
        // Within its own bounds, as the button painting itself was.
        painter.save();
        // Intersecting keeps a clip already set on the painter in force; replacing it would let
        // the pill draw outside the rows being renewed.
        painter.setClipRect(pill->geometry(), Qt::IntersectClip);
        // The capsule's rectangle is in the button's own coordinates, so the origin moves to the
        // button first.
        painter.translate(pill->pos());
        paintPill(painter, pill->look(), pill->capsuleRect());
        painter.restore();
    }
}

// Brings the picture up to date, then copies the asked region from it. The parts are compared here
// again, so a repaint asked for by a child also picks up a text that has changed since the last
// frame.
void RingingView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The pixels the frame is painted in: a picture of another ratio would be
    // scaled, its clock and texts blurred.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const qreal ratio = target ? target->devicePixelRatioF() : devicePixelRatioF();
    const bool skyChanged = backdropIsStale();
    // Rows painted again under a changed part keep the sky the rest shows.
    const ringing::DawnLook dawn = skyChanged ? m_shownDawn : m_backdropDawn;
    // The sky is always drawn for the full view, even when only some rows are renewed; measured by
    // those rows it would not join up with the rest.
    const QRectF whole(QPointF(0, 0), QSizeF(size()));
    const QImage& picture = m_picture.current(
        size(), ratio, skyChanged, paintedParts(),
        [&](QPainter& into, const QRectF&) { paintRingBackdrop(into, dawn, whole); },
        [&](QPainter& into, const QRectF& exposed) { paintParts(into, exposed); });
    // Holds what the picture shows, not the latest progress, so that small steps add up: after two
    // steps of 0.001 the difference is 0.002 and the sky is drawn again.
    m_backdropDawn = dawn;
    // Cleared only when the sky was really drawn; a small repaint in between must not lose the
    // landing.
    if (skyChanged)
        m_sunriseLanded = false;
    // A repaint of a small area (beneath the quiet bar, ten a second) copies only its rows.
    drawImageInBands(painter, QPointF(0, 0), picture, event->region());
    // A child's repaint (the companion moves 30 times a second) may be the
    // one that brought a new minute into the picture: the rows it changed
    // beyond this frame go to the screen in the next, or the clock stays
    // behind until the minute after.
    if (const QRegion unshown = m_picture.repainted() - event->region(); !unshown.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, unshown] { update(unshown); }, Qt::QueuedConnection);
}

} // namespace quellora::ui
