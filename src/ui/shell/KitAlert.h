#pragma once

#include "ui/shell/KitDialog.h"

#include <QList>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace quellora::ui {

class DOVButton;

// A question or a notice in the program's own look: its title as the
// window's title and, whole, as the headline, an optional message under it,
// and a row of buttons. Return presses the focused button (the first one
// added when the alert opens), Escape or closing the window the cancel
// button, or the only button there is. Without buttons it offers "OK".
class KitAlert final : public KitDialog {
    Q_OBJECT
public:
    enum class Role {
        accept,      // the action asked about
        destructive, // an action that removes something
        cancel,      // leaves everything as it was; Escape presses it
    };

    explicit KitAlert(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QString message() const;
    void setMessage(const QString& message);
    DOVButton* addButton(const QString& text, Role role);
    QList<DOVButton*> buttons() const { return m_buttons; }
    // The button the alert was closed with; null while it is open.
    QAbstractButton* clickedButton() const { return m_clicked; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }

    void open() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void finish(DOVButton* button);
    DOVButton* cancelButton() const;

    QLabel* m_title;
    QLabel* m_message;
    QHBoxLayout* m_row;
    QList<DOVButton*> m_buttons;
    QList<Role> m_roles;
    QAbstractButton* m_clicked = nullptr;
};

} // namespace quellora::ui
