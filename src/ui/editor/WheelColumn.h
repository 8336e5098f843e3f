#pragma once

#include "core/editor/WheelColumnModel.h"
#include "ui/design/SpringAnimator.h"

#include <QWidget>

#include <functional>

namespace quellora::ui {

// One drum of the time picker, drawn with QPainter: the selection band, seven
// rows around the position, and fades at the top and bottom. It takes the
// scroll wheel, drags, clicks, the arrow keys and typed digits; the rules of
// each are the model's.
class WheelColumn final : public QWidget {
    Q_OBJECT
public:
    using Label = std::function<QString(int row)>;

    WheelColumn(editor::WheelColumnModel::Spec spec, int index, double width, Label label, const Clock& clock,
                TimerService& timers, std::function<void()> tick = {}, QWidget* parent = nullptr);

    const editor::WheelColumnModel& model() const { return m_model; }
    int index() const { return m_model.index(); }
    // The position drawn now, part way through a spring.
    double displayedPosition() const { return m_shown.value(); }
    // The bound value changed from outside.
    void setIndex(int index);
    // Jumps any running spring to its end.
    void settle();
    // How far the band has turned to its focused look: 0 unfocused, 1 focused,
    // between while the change eases out.
    double focusLevel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double scrollEndSeconds = 0.12;
    static constexpr double preciseRowsPerPoint = 0.045;
    // A wheel mouse's notch (120 eighths of a degree) turns one row, so a notch back undoes a notch on; the
    // finer steps of high-resolution wheels add up to it.
    static constexpr double rowsPerNotch = 1.0;
    static constexpr int focusEaseMs = 150;

signals:
    void indexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void followModel();
    void easeFocusTo(double level);
    void paintBand(QPainter& painter, const QRectF& band);
    void paintRows(QPainter& painter);
    void paintFades(QPainter& painter);

    double m_width;
    Label m_label;
    const Clock& m_clock;
    TimerService& m_timers;
    editor::WheelColumnModel m_model;
    SpringAnimator m_shown;
    Timer m_scrollEnd;
    double m_focusFrom = 0;
    double m_focusTo = 0;
    TimePoint m_focusStart;
    Timer m_focusFrames;
    double m_downY = 0;
    bool m_didDrag = false;
};

} // namespace quellora::ui
