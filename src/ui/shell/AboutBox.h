#pragma once

#include "ui/shell/KitDialog.h"

class QLabel;

namespace quellora::ui {

class DOVButton;

// "About Quellora", drawn with the kit: a window that is one glass card
// holding the logo, the name, the version and what the program is for, with
// one button that closes it. The button is the box's default: Return and
// Enter press it as Space does, and Escape closes the box.
class AboutBox final : public KitDialog {
    Q_OBJECT
public:
    AboutBox(const QString& version, QWidget* parent = nullptr);

    // "Version 1.4", as shown.
    QString versionText() const;
    DOVButton* closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_version = nullptr;
    DOVButton* m_close = nullptr;
};

} // namespace quellora::ui
