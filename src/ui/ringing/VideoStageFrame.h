#pragma once

#include <QPointer>
#include <QWidget>

namespace quellora::ui {

// The stage a video alarm plays on: the player inset by 6 points on a dark
// rounded frame. The frame and the player come and go together.
class VideoStageFrame : public QWidget {
    Q_OBJECT
public:
    explicit VideoStageFrame(QWidget* player, QWidget* parent = nullptr);
    QWidget* player() const { return m_player; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_player;
};

} // namespace quellora::ui
