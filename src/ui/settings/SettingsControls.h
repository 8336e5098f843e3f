#pragma once

#include "ui/design/SwitchRow.h"

#include <QAbstractButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;

namespace quellora::ui {

// The small controls of the settings screen: its switch rows, steppers, menus,
// captions and dividers, styled for the dark window. Every control reports
// only what the user does; setting a shown value never writes it back.

// A plain-text label (text from the user or the system is never markup).
QLabel* settingsLabel(const QString& text, qreal size, QFont::Weight weight, const QColor& colour);
// A thin line between groups of rows.
QWidget* settingsDivider();

// A switch row with a 13-point label whose `changed` runs on the user's flip only.
DOVSwitchRow* settingsSwitch(const QString& label, std::function<void(bool)> changed, DOVSwitchStyle style = {});

// One half of a stepper: a glass segment with a minus or a plus.
class StepButton final : public QAbstractButton {
    Q_OBJECT
public:
    StepButton(int direction, QWidget* parent = nullptr);
    int direction() const { return m_direction; }
    QSize sizeHint() const override { return {26, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_direction;
};

// A label and a pair of step buttons at the trailing edge. A step past either
// end of the range is refused (its button is disabled there).
class SettingsStepper final : public QWidget {
    Q_OBJECT
public:
    SettingsStepper(std::int64_t lowest, std::int64_t highest, std::int64_t step, qreal labelSize,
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

// A label and a pop-up menu at the trailing edge. The entries carry numbers.
class SettingsMenu final : public QWidget {
    Q_OBJECT
public:
    SettingsMenu(const QString& label, std::function<void(int index)> chosen, QWidget* parent = nullptr);
    QComboBox* menu() const { return m_menu; }
    // Replaces the entries and shows `current` (-1: none).
    void setEntries(const QStringList& titles, int current);
    void setCurrent(int index);

private:
    QComboBox* m_menu;
    std::function<void(int)> m_chosen;
};

// The combo box look of the dark window.
void styleMenu(QComboBox* menu);

// A small bordered button: its title on a glass capsule.
class SmallButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SmallButton(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Fills the button with `tint` for the one action a row asks for.
    void setProminent(const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_tint;
};

// A text link: its title in one colour, the pointing hand over it.
class LinkText final : public QAbstractButton {
    Q_OBJECT
public:
    LinkText(const QString& title, const QColor& colour, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

} // namespace quellora::ui
