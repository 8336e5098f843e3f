#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>

namespace quellora::ui {

// One tick for every animation of a screen. Each animation rides it at its
// own pace and is called on the ticks nearest that pace, so animations that
// share a screen share its wakeups and, as their repaints fall in the same
// turn of the loop, its paints. The timer runs only while something rides,
// at the fastest pace among the riders.
class AnimationDriver final : public QObject {
    Q_OBJECT
public:
    using Frame = std::function<void()>;

    // An animation's place on the driver: it rides until stopped or destroyed.
    class Ride {
    public:
        Ride() = default;
        Ride(const Ride&) = delete;
        Ride& operator=(const Ride&) = delete;
        Ride(Ride&& other) noexcept;
        Ride& operator=(Ride&& other) noexcept;
        ~Ride() { stop(); }

        bool isRiding() const { return m_driver && m_id != 0; }
        // Frames a second; 0 when not riding.
        double pace() const;
        void stop();

    private:
        friend class AnimationDriver;
        Ride(AnimationDriver* driver, int id) : m_driver(driver), m_id(id) {}
        QPointer<AnimationDriver> m_driver;
        int m_id = 0;
    };

    explicit AnimationDriver(QObject* parent = nullptr);

    // Rides at `pace` frames a second (at least one, at most 240).
    [[nodiscard]] Ride ride(double pace, Frame frame);

    // The tick's rate in frames a second, 0 while nothing rides.
    double tickPace() const;
    int riders() const { return static_cast<int>(m_riders.size()); }

    // One tick, as the timer calls it.
    void tick();

private:
    struct Rider {
        int interval;
        // Milliseconds of this rider's pace gone by since its last frame.
        int owed;
        Frame frame;
    };
    void leave(int id);
    void retime();

    std::map<int, Rider> m_riders;
    int m_nextId = 1;
    QTimer m_timer;
};

// Milliseconds between frames for a frame rate, one frame a second at least
// (also for zero, negative or not-a-number rates).
int frameIntervalMillis(double frameRate);

} // namespace quellora::ui
