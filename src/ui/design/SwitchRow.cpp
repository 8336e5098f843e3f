/*
 * Builds a settings row from a label and a switch, and fades it while disabled. Both constructors
 * end in build(), which lays out the two widgets, passes the switch's toggled signal on as the
 * row's own and sets the first look. The on/off state lives in the switch alone, so there is no
 * second copy to keep in step.
 */
#include "ui/design/SwitchRow.h"

#include "ui/design/Fonts.h"
#include "ui/design/TextStyle.h"
#include "ui/design/Toggle.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>

namespace quellora::ui {

DOVSwitchRow::DOVSwitchRow(const QString& label, bool on, DOVSwitchStyle style, QWidget* parent) : QWidget(parent)
{
    auto* text = new QLabel(label);
    styleLabel(text, uiFont(13.5, QFont::Medium), DOV::C::fg1);
    text->setWordWrap(true);
    build(text, label, on, style);
}

DOVSwitchRow::DOVSwitchRow(QWidget* label, const QString& accessibleLabel, bool on, DOVSwitchStyle style,
                           QWidget* parent)
    : QWidget(parent)
{
    build(label, accessibleLabel, on, style);
}

void DOVSwitchRow::build(QWidget* label, const QString& accessibleLabel, bool on, DOVSwitchStyle style)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_label = label;
    m_label->setSizePolicy(QSizePolicy::Expanding, m_label->sizePolicy().verticalPolicy());
    row->addWidget(m_label, 1);
    // Created without a parent; adding it to the row's layout makes the row its owner.
    m_toggle = new DOVToggle(accessibleLabel, on);
    m_toggle->setOnFill(style.fill);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    connect(m_toggle, &DOVToggle::toggled, this, &DOVSwitchRow::toggled);
    applyEnabledLook();
}

bool DOVSwitchRow::isOn() const { return m_toggle->isOn(); }

void DOVSwitchRow::setOn(bool on) { m_toggle->setOn(on); }

void DOVSwitchRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This also arrives when a parent widget is enabled or disabled, so the fade follows the
    // effective state.
    if (event->type() == QEvent::EnabledChange)
        applyEnabledLook();
}

void DOVSwitchRow::applyEnabledLook()
{
    if (isEnabled()) {
        // Qt deletes the effect installed before, so null removes the fade and repeated changes
        // leave no old effects behind.
        setGraphicsEffect(nullptr);
        return;
    }
    auto* faded = new QGraphicsOpacityEffect(this);
    faded->setOpacity(0.45);
    setGraphicsEffect(faded);
}

} // namespace quellora::ui
