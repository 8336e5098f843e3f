#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"

#include <QWidget>

#include <functional>

namespace quellora {
class EvolutionJinglePlayer;
}

namespace quellora::ui {

// Plays the companion's evolution scene live: every refresh shows the frame
// for the time elapsed since `start`, and the scene is reported over exactly
// once, 11.5 s after `start`, on a click once "Click to continue" shows, or
// when the view goes away first. Views on several displays given the same
// start show the same picture; only one asked for sound starts the jingle.
class EvolutionSequenceView : public QWidget {
    Q_OBJECT
public:
    struct Scene {
        int fromStage = 0;
        int toStage = 0;
        TimePoint start;
        bool playsSound = false;
        std::function<void()> onFinished;
    };
    // The services outlive the view; `jingle` may be null (no sound at all).
    struct Services {
        const Clock& clock;
        TimerService& timers;
        EvolutionJinglePlayer* jingle = nullptr;
    };

    EvolutionSequenceView(Scene scene, Services services, QWidget* parent = nullptr);
    ~EvolutionSequenceView() override;

    // Makes views for the ring screen's evolution slot.
    using Factory = std::function<QWidget*(int oldStage, int newStage, TimePoint start, bool withSound,
                                           std::function<void()> onFinished)>;
    static Factory factory(Services services);

    // Seconds since the scene's start by the clock (negative before it).
    double elapsed() const;
    bool isFinished() const { return m_finished; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void begin();
    void finish();

    Scene m_scene;
    Services m_services;
    bool m_begun = false;
    bool m_finished = false;
    Timer m_end;
    Timer m_refresh;
};

} // namespace quellora::ui
