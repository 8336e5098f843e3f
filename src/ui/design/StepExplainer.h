#pragma once

#include "core/design/StepWalk.h"
#include "core/ports/TimerService.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

namespace quellora::ui {

// A rule of the program told as a short animated strip: round icon discs with
// captions, joined by chevrons, with an optional note below. A highlight walks
// along the steps every 1.6 s while the strip is on screen (or stays on a
// pinned step); the lit disc turns gold-to-coral and grows a little, a bell
// swings and a timer ring fills.
class StepExplainer : public QWidget {
    Q_OBJECT
public:
    explicit StepExplainer(design::ExplainerContent content, std::optional<int> pinned = std::nullopt,
                           QWidget* parent = nullptr);

    const design::ExplainerContent& content() const { return m_content; }
    void setContent(design::ExplainerContent content);
    std::optional<int> pinned() const { return m_walk.pinned(); }
    void setPinned(std::optional<int> pinned);
    const design::StepWalk& walk() const { return m_walk; }

    // The walk's pace comes from the Qt main loop unless a timer service is
    // given (tests pass a virtual one).
    void setTimerService(TimerService* timers);

    // The width of each step's column: 104 points, or the widest caption on one line.
    qreal columnWidth() const;
    // The height the captions take: one line unless a caption has to wrap.
    qreal captionHeight() const;
    // Where the chevron before step `index` (1 or more) is drawn.
    QRectF chevronRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Where the first step's column starts: the strip is centred.
    qreal stepsLeft() const;
    // A value easing from `from` to `to` over `duration` ms from `start`.
    struct Tween {
        double from = 0;
        double to = 0;
        qint64 start = 0;
        int duration = 0;
        bool bell = false; // swings back and forth before settling
        double at(qint64 now) const;
        bool running(qint64 now) const { return now < start + duration; }
    };
    struct StepLook {
        Tween highlight; // 0 off ... 1 on
        Tween ring;      // the timer ring's fill
        Tween swing;     // the bell's angle in degrees
    };

    void startPace();
    void stopPace();
    void advance();
    void retarget(bool animate, int walkDuration);
    qint64 now() const { return m_clock.elapsed(); }
    void paintStep(QPainter& painter, std::size_t index, const QRectF& column, qint64 time) const;

    design::ExplainerContent m_content;
    design::StepWalk m_walk;
    std::vector<StepLook> m_looks;
    TimerService* m_timers = nullptr;
    Timer m_virtualPace;
    QTimer m_pace;
    QTimer m_frames;
    QElapsedTimer m_clock;
};

} // namespace quellora::ui
