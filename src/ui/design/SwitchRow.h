#pragma once

#include "ui/design/Dov.h"

#include <QWidget>

class QLabel;

namespace quellora::ui {

class DOVToggle;

// The fill a switch row's track takes when on.
struct DOVSwitchStyle {
    GradientToken fill = DOV::orangeButton;

    // The red switch of the strictest options.
    static DOVSwitchStyle dovDanger()
    {
        return {{colorFromHex(0xFF7A6B), colorFromHex(0xE5484D), DOV::Unit::top, DOV::Unit::bottom}};
    }
};

// A settings row: the label on the left taking all free width, the switch on
// the right. Only the switch reacts to clicks. A disabled row is drawn at
// 0.45 opacity and takes no clicks.
class DOVSwitchRow : public QWidget {
    Q_OBJECT
public:
    DOVSwitchRow(const QString& label, bool on, DOVSwitchStyle style = {}, QWidget* parent = nullptr);
    // With a label widget of the caller's (its own fonts and colours).
    DOVSwitchRow(QWidget* label, const QString& accessibleLabel, bool on, DOVSwitchStyle style = {},
                 QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    DOVToggle* toggle() const { return m_toggle; }
    QWidget* label() const { return m_label; }

signals:
    void toggled(bool on);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build(QWidget* label, const QString& accessibleLabel, bool on, DOVSwitchStyle style);
    void applyEnabledLook();

    QWidget* m_label = nullptr;
    DOVToggle* m_toggle = nullptr;
};

} // namespace quellora::ui
