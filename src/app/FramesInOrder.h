#pragma once

#include <QImage>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quellora::app {

// One drawn frame, or why it could not be drawn.
struct DrawnFrame {
    QImage image;
    std::string failure;
};

// Draws frames 0 ... count - 1 on several threads and hands them out in
// order, so that one consumer (the encoder) takes them one after the other
// while the next ones are being drawn. Only a few frames are ahead of the
// consumer at any time, which bounds the memory held.
class FramesInOrder {
public:
    using Draw = std::function<DrawnFrame(int frame)>;

    // `draw` is called from the worker threads, for each frame once.
    FramesInOrder(int count, int workers, Draw draw);
    // Stops the workers after the frames they are drawing.
    ~FramesInOrder();

    FramesInOrder(const FramesInOrder&) = delete;
    FramesInOrder& operator=(const FramesInOrder&) = delete;

    // The next frame in order, waiting until it is drawn.
    DrawnFrame next();

private:
    void work();

    const int m_count;
    const int m_ahead;
    const Draw m_draw;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, DrawnFrame> m_drawn;
    int m_nextToDraw = 0;
    int m_nextToTake = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

} // namespace quellora::app
