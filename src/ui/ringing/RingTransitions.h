#pragma once

#include <QGraphicsEffect>

class QWidget;

namespace quellora::ui {

// How views come and go on the ring screen: a fade, optionally with a scale
// about the view's centre, eased in and out.

// The interface's default length of a change.
inline constexpr int ringTransitionMs = 350;

// Draws its widget at an opacity and a scale about its centre.
class FadeScaleEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit FadeScaleEffect(QObject* parent = nullptr);

    void setLook(qreal opacity, qreal scale);
    qreal opacity() const { return m_opacity; }
    qreal scale() const { return m_scale; }

protected:
    void draw(QPainter* painter) override;

private:
    qreal m_opacity = 1;
    qreal m_scale = 1;
};

// Shows `widget` from transparent (and `fromScale`) to its full self.
void fadeIn(QWidget* widget, int durationMs = ringTransitionMs, qreal fromScale = 1.0);
// Fades `widget` out (towards `toScale`) and deletes it. It takes no input meanwhile.
void fadeOutAndDelete(QWidget* widget, int durationMs = ringTransitionMs, qreal toScale = 1.0);
// Whether a transition is running on `widget`.
bool isTransitioning(const QWidget* widget);

} // namespace quellora::ui
