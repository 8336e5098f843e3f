#pragma once

#include "ui/design/Dov.h"
#include "ui/design/SpringAnimator.h"

#include <QAbstractButton>

#include <functional>

namespace quellora::ui {

// The program's own on/off switch: a 40 x 24 pill with a round white knob
// that springs from left (off) to right (on). A click anywhere on the pill,
// or the assistive default action, flips it, unless the intercept answers
// false. A change made by the owner moves the knob the same way. The label is
// for assistive technologies only.
class DOVToggle : public QAbstractButton {
    Q_OBJECT
public:
    using Intercept = std::function<bool()>;

    explicit DOVToggle(const QString& label = {}, bool on = false, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }
    void setIntercept(Intercept intercept) { m_intercept = std::move(intercept); }
    // The fill of the track when on (the orange gradient unless told).
    void setOnFill(const GradientToken& fill);
    // 0 = knob fully left, 1 = fully right; follows the value with a spring.
    qreal knobPosition() const { return m_knob.value(); }

    QSize sizeHint() const override { return {40, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;

private:
    Intercept m_intercept;
    GradientToken m_onFill = DOV::orangeButton;
    SpringAnimator m_knob;
};

// A 40 x 24 switch track with its knob at `position` (0 off ... 1 on),
// cross-fading the off and on fills; drawn centred in `rect`.
void paintSwitch(QPainter& painter, const QRectF& rect, qreal position, const GradientToken& onFill);

} // namespace quellora::ui
