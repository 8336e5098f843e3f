#pragma once

#include "ui/design/Stepper.h"
#include "ui/design/SwitchRow.h"

#include <QAbstractButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QVBoxLayout;
class QLabel;

namespace quellora::ui {

// The small controls of the settings screen: its switch rows, steppers, menus,
// captions and dividers, styled for the dark window. Every control reports
// only what the user does; setting a shown value never writes it back.

// A plain-text label (text from the user or the system is never markup).
QLabel* settingsLabel(const QString& text, qreal size, QFont::Weight weight, const QColor& colour);
// A thin line between groups of rows.
QWidget* settingsDivider();
// A margin-free column laid out on `owner`, its rows `spacing` apart.
QVBoxLayout* settingsColumn(QWidget* owner, int spacing = 10);

// A switch row with a 13-point label whose `changed` runs on the user's flip only.
DOVSwitchRow* settingsSwitch(const QString& label, std::function<void(bool)> changed, DOVSwitchStyle style = {});

// The settings screen's steppers are the kit's.
class SettingsStepper final : public DOVStepper {
    Q_OBJECT
public:
    using DOVStepper::DOVStepper;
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
