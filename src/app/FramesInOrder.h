#pragma once

#include <QImage>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>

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
//
// The drawing threads are those of Qt's global thread pool: Qt paints a large
// fill from any other thread by handing its parts to that pool and waiting,
// which for a frame already drawn beside other frames and the encoder only
// adds hand-overs between busy processors. From a thread of the pool it
// paints the fill itself.
class FramesInOrder {
public:
    using Draw = std::function<DrawnFrame(int frame)>;
    using Leave = std::function<void()>;

    // `draw` is called from the drawing threads, for each frame once;
    // `leave` on each drawing thread as it stops drawing, to let go of what
    // that thread kept between frames.
    FramesInOrder(int count, int workers, Draw draw, Leave leave = {});
    // Stops the drawing after the frames being drawn and waits for it.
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
    const Leave m_leave;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, DrawnFrame> m_drawn;
    int m_nextToDraw = 0;
    int m_nextToTake = 0;
    int m_workersLeft = 0;
    bool m_stopping = false;
};

} // namespace quellora::app
