#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;

namespace quellora::ui {

// One half of a stepper: a glass segment with a minus or a plus.
class StepButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit StepButton(int direction, QWidget* parent = nullptr);
    int direction() const { return m_direction; }
    QSize sizeHint() const override { return {26, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_direction;
};

// A label and a pair of step buttons at the trailing edge, over a whole
// number that moves by `step` within `lowest`...`highest`. A step past either
// end is refused (its button is disabled there). The stepper reports only the
// user's steps; the owner keeps the number and shows it back with show().
class DOVStepper : public QWidget {
    Q_OBJECT
public:
    DOVStepper(std::int64_t lowest, std::int64_t highest, std::int64_t step, qreal labelSize,
               std::function<void(std::int64_t)> changed, QWidget* parent = nullptr);
    void show(const QString& label, std::int64_t value);
    std::int64_t value() const { return m_value; }
    QLabel* label() const { return m_label; }
    StepButton* decrement() const { return m_down; }
    StepButton* increment() const { return m_up; }

private:
    void stepBy(int direction);

    std::int64_t m_lowest;
    std::int64_t m_highest;
    std::int64_t m_step;
    std::int64_t m_value = 0;
    std::function<void(std::int64_t)> m_changed;
    QLabel* m_label;
    StepButton* m_down;
    StepButton* m_up;
};

} // namespace quellora::ui
