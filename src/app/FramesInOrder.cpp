/*
 * Pool threads draw frames into a map keyed by frame number, while next() takes them out in
 * sequence. One mutex guards the map and the counters, and one condition variable announces a
 * frame drawn, a frame taken, a stop or a worker gone. Destruction waits until the last worker has
 * left.
 */
#include "app/FramesInOrder.h"

#include <QThreadPool>

#include <algorithm>

namespace quellora::app {

FramesInOrder::FramesInOrder(int count, int workers, Draw draw, Leave leave)
    : m_count(count)
    , m_ahead(2 * std::max(1, workers))
    , m_draw(std::move(draw))
    , m_leave(std::move(leave))
    , m_workersLeft(std::max(1, workers))
{
    // More workers than the pool has threads wait for one; the drawing goes
    // on with those that run.
    for (int i = 0; i < m_workersLeft; ++i)
        QThreadPool::globalInstance()->start([this] {
            work();
            if (m_leave)
                m_leave();
            // The lock stays held while notifying: the destructor may free this object once the
            // count is 0, and it cannot see that before the lock is released.
            std::lock_guard lock(m_mutex);
            --m_workersLeft;
            m_changed.notify_all();
        });
}

FramesInOrder::~FramesInOrder()
{
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_workersLeft == 0; });
}

void FramesInOrder::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // With 4 workers m_ahead is 8: frames 0 to 7 may start at once, and frame 8 waits until
        // next() takes frame 0.
        m_changed.wait(
            lock, [this] { return m_stopping || m_nextToDraw >= m_count || m_nextToDraw < m_nextToTake + m_ahead; });
        if (m_stopping || m_nextToDraw >= m_count)
            return;
        const int frame = m_nextToDraw++;
        lock.unlock();
        DrawnFrame drawn = m_draw(frame);
        lock.lock();
        m_drawn.emplace(frame, std::move(drawn));
        m_changed.notify_all();
    }
}

DrawnFrame FramesInOrder::next()
{
    std::unique_lock lock(m_mutex);
    if (m_nextToTake >= m_count)
        return {QImage(), "no frame is left"};
    m_changed.wait(lock, [this] { return m_drawn.count(m_nextToTake) > 0; });
    auto found = m_drawn.find(m_nextToTake);
    DrawnFrame frame = std::move(found->second);
    m_drawn.erase(found);
    ++m_nextToTake;
    lock.unlock();
    m_changed.notify_all();
    return frame;
}

} // namespace quellora::app
