#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace quellora::ui {

// A sky at sunrise: a night-to-dawn gradient whose warm colours climb as
// `progress` grows, under a sun glow rising from the bottom edge whose
// strength is `intensity`. Both are fractions used as given.
struct DawnBackgroundModel {
    qreal progress = 0;
    qreal intensity = 0;
};

void paintDawnBackground(QPainter& painter, const DawnBackgroundModel& model, const QRectF& rect);

// The full-bleed sunrise backdrop behind the wake-up screens and the
// companion's evolution. No motion of its own: whoever animates `progress`
// gets a brightening sky. The sky is painted once per size and model and
// kept, since an animation over it repaints it at every display refresh.
class DOVDawnBackground : public QWidget {
    Q_OBJECT
public:
    explicit DOVDawnBackground(DawnBackgroundModel model = {}, QWidget* parent = nullptr);

    DawnBackgroundModel model() const { return m_model; }
    void setModel(DawnBackgroundModel model);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DawnBackgroundModel m_model;
    QImage m_painted;
    DawnBackgroundModel m_paintedModel;
};

} // namespace quellora::ui
