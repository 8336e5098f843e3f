#pragma once

#include <QAbstractAnimation>
#include <QBasicTimer>
#include <QTimerEvent>

namespace quellora::testing {

// Drives Qt's animations (QVariantAnimation and its kin) the way the default
// driver does, a frame every 16 ms, and tells whether any of them still
// runs: the driver is stopped once the last one has finished. A picture taken
// after that shows every animated widget at rest, however slowly a loaded
// machine got there. One at a time, on the main thread.
class AnimationWatch : public QAnimationDriver {
public:
    AnimationWatch() { install(); }
    ~AnimationWatch() override { uninstall(); }
    AnimationWatch(const AnimationWatch&) = delete;
    AnimationWatch& operator=(const AnimationWatch&) = delete;

    bool anyRunning() const { return isRunning(); }

protected:
    void start() override
    {
        QAnimationDriver::start();
        m_frames.start(16, Qt::PreciseTimer, this);
    }

    void stop() override
    {
        m_frames.stop();
        QAnimationDriver::stop();
    }

    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == m_frames.timerId())
            advance();
    }

private:
    QBasicTimer m_frames;
};

} // namespace quellora::testing
