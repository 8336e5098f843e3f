/*
 * Builds an alert from a title, an optional message and buttons added by the caller, and turns
 * each way of closing it into one recorded answer. Clicks, Return and Escape all lead to finish(),
 * which notes the button and accepts or rejects by its role; only an alert with no button to stand
 * for cancel is rejected without one. Buttons and roles are parallel lists in the order of adding,
 * which differs from the order on screen.
 */
#include "ui/shell/KitAlert.h"

#include "ui/design/Button.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/TextStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

constexpr int alertWidth = 400;

QLabel* wrappedLabel(const QFont& font, const QColor& colour, const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    styleLabel(label, font, colour);
    return label;
}

} // namespace

KitAlert::KitAlert(const QString& title, QWidget* parent)
    : KitDialog(alertWidth, parent)
    , m_title(wrappedLabel(uiFont(17, QFont::Bold), DOV::C::fg1, "alertTitle"))
    , m_message(wrappedLabel(uiFont(13), DOV::C::fg2, "alertMessage"))
    , m_row(new QHBoxLayout)
{
    auto* column = new QVBoxLayout(this);
    // Room below and beside the buttons for the main one's glow.
    column->setContentsMargins(26, 24, 26, 22);
    column->setSpacing(8);
    column->addWidget(m_title);
    column->addWidget(m_message);
    column->addSpacing(14);
    m_row->setSpacing(10);
    // This stretch is item 0 of the row and pushes the buttons to the trailing edge; addButton()
    // counts on it.
    m_row->addStretch(1);
    column->addLayout(m_row);
    m_message->hide();
    setTitle(title);
}

QString KitAlert::title() const
{
    return m_title->text();
}

void KitAlert::setTitle(const QString& title)
{
    setWindowTitle(title);
    m_title->setText(title);
}

QString KitAlert::message() const
{
    return m_message->text();
}

void KitAlert::setMessage(const QString& message)
{
    m_message->setText(message);
    // An empty message is hidden so that it leaves no gap. The height is measured when the dialog
    // is shown, so set the text before that.
    m_message->setVisible(!message.isEmpty());
}

DOVButton* KitAlert::addButton(const QString& text, Role role)
{
    auto* button = new DOVButton(text, role == Role::cancel ? DOVButton::Style::secondary : DOVButton::Style::primary);
    button->setMinimumWidth(96);
    button->setFocusPolicy(Qt::StrongFocus);
    connect(button, &QAbstractButton::clicked, this, [this, button] { finish(button); });
    // The cancel buttons lead the row, the actions end it.
    int at = m_row->count();
    if (role == Role::cancel) {
        at = 1;
        // Skips the cancel buttons already there. Adding Delete, then Cancel, gives stretch,
        // Cancel, Delete: Delete went in at 1, and Cancel takes 1 and moves it to 2.
        while (at < m_row->count() && m_roles.value(m_buttons.indexOf(m_row->itemAt(at)->widget())) == Role::cancel)
            ++at;
    }
    m_row->insertWidget(at, button);
    m_buttons.append(button);
    // Must be appended together with the button, as the same index is used in both lists.
    m_roles.append(role);
    return button;
}

DOVButton* KitAlert::cancelButton() const
{
    // A lone button stands for cancel whatever its role, so Escape on a single accept button still
    // ends in accept().
    if (m_buttons.size() == 1)
        return m_buttons.front();
    const qsizetype index = m_roles.indexOf(Role::cancel);
    return index < 0 ? nullptr : m_buttons[index];
}

void KitAlert::finish(DOVButton* button)
{
    // The first answer counts; anything that arrives while the alert closes is ignored.
    if (m_clicked)
        return;
    m_clicked = button;
    if (button && m_roles[m_buttons.indexOf(button)] != Role::cancel)
        accept();
    else
        QDialog::reject();
}

void KitAlert::reject()
{
    // Escape and the window's close button answer with the cancel button.
    DOVButton* cancel = cancelButton();
    if (cancel && !m_clicked)
        cancel->click();
    else if (!m_clicked)
        QDialog::reject();
}

void KitAlert::open()
{
    // Added before showing, so that the button is measured and can take the focus.
    if (m_buttons.isEmpty())
        addButton(QStringLiteral("OK"), Role::accept);
    KitDialog::open();
}

void KitAlert::showEvent(QShowEvent* event)
{
    KitDialog::showEvent(event);
    if (!m_buttons.isEmpty())
        m_buttons.front()->setFocus(Qt::OtherFocusReason);
}

void KitAlert::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            auto* focused = qobject_cast<DOVButton*>(focusWidget());
            // If the focus is elsewhere the first button is pressed; value(0) gives null when
            // there are none.
            DOVButton* pressed = m_buttons.contains(focused) ? focused : m_buttons.value(0);
            if (pressed)
                pressed->click();
            return;
        }
    }
    KitDialog::keyPressEvent(event);
}

} // namespace quellora::ui
