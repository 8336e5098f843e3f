#include "ui/design/AnimationDriver.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quellora::ui {

int frameIntervalMillis(double frameRate)
{
    // Beyond a few hundred frames a second the timer would only spin.
    const double rate = frameRate >= 1 ? std::min(frameRate, 240.0) : 1.0;
    return std::max(1, static_cast<int>(std::lround(1000.0 / rate)));
}

AnimationDriver::Ride::Ride(Ride&& other) noexcept : m_driver(other.m_driver), m_id(other.m_id)
{
    other.m_driver = nullptr;
    other.m_id = 0;
}

AnimationDriver::Ride& AnimationDriver::Ride::operator=(Ride&& other) noexcept
{
    if (this != &other) {
        stop();
        m_driver = other.m_driver;
        m_id = other.m_id;
        other.m_driver = nullptr;
        other.m_id = 0;
    }
    return *this;
}

double AnimationDriver::Ride::pace() const
{
    if (!isRiding())
        return 0;
    const auto found = m_driver->m_riders.find(m_id);
    return found == m_driver->m_riders.end() ? 0 : 1000.0 / found->second.interval;
}

void AnimationDriver::Ride::stop()
{
    if (m_driver)
        m_driver->leave(m_id);
    m_driver = nullptr;
    m_id = 0;
}

AnimationDriver::AnimationDriver(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AnimationDriver::tick);
}

AnimationDriver::Ride AnimationDriver::ride(double pace, Frame frame)
{
    const int id = m_nextId++;
    m_riders.emplace(id, Rider{frameIntervalMillis(pace), 0, std::move(frame)});
    retime();
    return Ride(this, id);
}

double AnimationDriver::tickPace() const
{
    return m_timer.isActive() ? 1000.0 / m_timer.interval() : 0;
}

void AnimationDriver::leave(int id)
{
    if (m_riders.erase(id) > 0)
        retime();
}

void AnimationDriver::retime()
{
    if (m_riders.empty()) {
        m_timer.stop();
        return;
    }
    int fastest = m_riders.begin()->second.interval;
    for (const auto& [id, rider] : m_riders)
        fastest = std::min(fastest, rider.interval);
    if (!m_timer.isActive() || m_timer.interval() != fastest)
        m_timer.start(fastest);
}

void AnimationDriver::tick()
{
    const int step = m_timer.interval();
    // Frames may make riders join or leave: each rider is looked up afresh,
    // and one that joined during this tick waits for the next.
    std::vector<int> due;
    for (auto& [id, rider] : m_riders) {
        // The time owed is kept, so a pace that is not a whole number of
        // ticks falls on the nearest ones and keeps its average.
        rider.owed += step;
        if (2 * rider.owed + step >= 2 * rider.interval) {
            rider.owed = std::max(rider.owed - rider.interval, -rider.interval);
            due.push_back(id);
        }
    }
    for (const int id : due) {
        const auto found = m_riders.find(id);
        if (found == m_riders.end())
            continue;
        // A copy: the frame may end its own ride.
        const Frame frame = found->second.frame;
        frame();
    }
}

} // namespace quellora::ui
