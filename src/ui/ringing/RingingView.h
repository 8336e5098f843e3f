#pragma once

#include "core/engine/RingingActions.h"
#include "core/engine/RingingSession.h"
#include "core/ports/Clock.h"
#include "core/ports/RingingWindowController.h"
#include "core/ringing/MissionArea.h"
#include "core/ringing/RingScreenContent.h"
#include "core/time/Calendar.h"
#include "ui/missions/CardShadow.h"
#include "ui/ringing/RingPicture.h"
#include "ui/ringing/RingScreenPainting.h"
#include "ui/ringing/RingScreenParts.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quellora::ui {

class QuietBar;
class RingPillButton;
class ScaledWidgetHost;
class SunriseEasing;

// The full-screen ring screen of one display: the dawn sky and, by the ring's
// phase, the main column (phase bar, clock or video stage, mission area,
// snooze pill), the "Still awake?" check, the good-morning screens or the
// hosted prayer, celebration and evolution views. It changes nothing itself:
// it follows the session's `changed` and reports only through the session's
// actions.
class RingingView : public QWidget {
    Q_OBJECT
public:
    // The clocks and the quiet bar read `clock`. `look` gives the clock format, the companion's stage and wilt and
    // whether the sunrise shows; `isInteractive` marks the display that takes
    // input. `parts` builds the hosted views; absent factories get stand-ins.
    RingingView(std::shared_ptr<const RingingSession> session, const Clock& clock, const RingScreenLook& look,
                bool isInteractive, RingScreenParts parts = {}, QWidget* parent = nullptr);
    ~RingingView() override;

    // The zone the clocks read in: the user's current zone, looked up at each
    // paint, unless one is set here.
    void setCalendar(std::optional<Calendar> calendar);

    const std::shared_ptr<const RingingSession>& session() const { return m_session; }
    bool isInteractive() const { return m_interactive; }
    // Whether a change of another display's screen is still sent in whole frames.
    bool sendsWholeFrames() const { return m_wholeFrames.isActive(); }

    // What is on screen now.
    ringing::RingContent content() const { return m_content; }
    bool showsVideoBlock() const { return m_showsVideo; }
    ringing::MissionAreaContent missionArea() const { return m_area; }
    bool showsSnoozePill() const;
    bool showsPreviewBar() const;
    QString phaseLabel() const { return m_phaseBar.label; }
    // The mission header ("MISSION 2 OF 3"); empty when there is none.
    QString missionHeader() const { return m_header; }
    // The identity ("1-0") of the mission view on screen; empty when none.
    QString missionIdentity() const;
    QWidget* missionView() const;
    // What holds the mission view at the column's scale; its rectangle is
    // the card's.
    ScaledWidgetHost* missionHost() const;
    // The factor the main column is drawn at: 1 where the design fits the
    // display, less where it does not.
    qreal contentScale() const { return m_scale; }
    // The texts of the main column, each with the pixel size it was designed
    // at and the one it is drawn at.
    struct ShownText {
        QString what;
        qreal designPixels = 0;
        qreal shownPixels = 0;
    };
    std::vector<ShownText> mainColumnTexts() const;
    // The hosted prayer, celebration or evolution view.
    QWidget* hostedScreen() const;
    QWidget* companionFigure() const;
    QWidget* videoPlayer() const;
    QuietBar* quietBar() const;
    RingPillButton* startButton() const;
    RingPillButton* snoozePill() const { return m_snooze; }
    RingPillButton* awakeButton() const { return m_awake; }
    RingPillButton* previewExitButton() const { return m_exit; }
    // Where the phase bar, the clock block and the mission header are drawn
    // (empty when not shown).
    QRectF phaseBarRect() const { return m_phaseBarRect; }
    QRectF clockRect() const { return m_clockRect; }
    QRectF headerRect() const { return m_headerRect; }
    // Where the other displays' capsule asking to solve on the main display
    // is drawn (empty when not shown).
    QRectF ambientCapsuleRect() const { return m_ambientCapsuleRect; }
    // Where the clock block's "GOOD MORNING", date and label lines are drawn
    // (empty without the big clock, or without that line).
    QRectF clockEyebrowRect() const;
    QRectF dateRect() const;
    QRectF labelRect() const;
    // Where the time readings are drawn, the big clock's shadow included.
    QRect clockArea() const;
    // The sky as drawn now (the sunrise eases towards the session's value).
    ringing::DawnLook shownDawn() const { return m_shownDawn; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A view built by a factory, kept while its key stays the same.
    struct Hosted {
        QPointer<QWidget> widget;
        std::string key;
    };

    void sync();
    // Another display's screen changing to what follows (the good morning
    // after the mission, the evolution) is sent in whole frames while the
    // change runs: a frame that carried only a small part, the companion
    // moving beneath it, could be the one a compositor keeps (seen on Wayland:
    // the new companion over the old clock for seconds).
    void sendWholeFramesForAWhile();
    void syncDawn();
    void syncHosted();
    void syncButtons();
    void relayout();
    void layoutMainColumn();
    void layoutCentredAmbient();
    void layoutPreviewBar();
    // How a hosted view comes and goes.
    struct Transition {
        int durationMs = 0; // 0: at once
        qreal scale = 1.0;  // the scale it grows from and shrinks to
    };
    void host(Hosted& slot, const std::string& key, const std::function<QWidget*()>& build,
              Transition transition);
    void onStartClicked();
    void report(void (RingingActions::*action)(const RingingSession&));
    void tick();

    Calendar calendar() const;
    QString timeText() const;
    QString dateText() const;
    ClockModel clockModel() const;
    std::optional<ringing::CompanionMood> companionMoodShown() const;
    QSizeF missionViewSize() const;
    bool backdropIsStale() const;
    // What the view paints on the sky itself, and its painting.
    std::vector<RingPicture::Part> paintedParts() const;
    void paintParts(QPainter& painter, const QRectF& exposed);
    // Asks for a repaint of what changed on the sky, not of the whole screen.
    void updateChangedParts();

    std::shared_ptr<const RingingSession> m_session;
    RingScreenLook m_look;
    bool m_interactive;
    RingScreenParts m_parts;
    Connection m_changed;
    const Clock& m_clock;
    std::optional<Calendar> m_calendar;
    QTimer m_clockTick;
    QTimer m_wholeFrames;

    // What the session asks for, worked out by sync().
    ringing::RingContent m_content = ringing::RingContent::mainColumn;
    ringing::MissionAreaContent m_area = ringing::MissionAreaContent::mission;
    bool m_showsVideo = false;
    PhaseBarModel m_phaseBar;
    QString m_header;

    // The sky, eased towards the session's sunrise, kept with the parts
    // painted on it.
    ringing::DawnLook m_shownDawn;
    std::unique_ptr<SunriseEasing> m_sunrise;
    RingPicture m_picture;
    ringing::DawnLook m_backdropDawn{-1, -1};
    // An easing of the sunrise came to rest and its end is not painted yet.
    bool m_sunriseLanded = false;
    ClockShadowCache m_clockShadow;

    Hosted m_screen;
    Hosted m_mission;
    Hosted m_companion;
    bool m_companionInGentlePanel = false;
    Hosted m_video;
    Hosted m_startButton;
    QPointer<QuietBar> m_quiet;
    RingPillButton* m_snooze = nullptr;
    RingPillButton* m_awake = nullptr;
    RingPillButton* m_exit = nullptr;
    RingPillButton* m_badge = nullptr; // "PREVIEW", shown, never clicked

    // Where the painted parts go, worked out by relayout().
    QRectF m_phaseBarRect;
    QRectF m_clockRect;
    QRectF m_compactClockRect;
    QRectF m_videoFrame;
    // Until the first sync is done everything appears at once; later changes animate.
    bool m_settled = false;
    QRectF m_headerRect;
    QRectF m_ambientCapsuleRect;
    QRectF m_goodMorningRect;
    qreal m_scale = 1;
    CardShadow m_cardShadow;
    AwakeCheckRows m_awakeRows;
};

} // namespace quellora::ui
