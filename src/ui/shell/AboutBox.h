#pragma once

#include <QDialog>

class QLabel;

namespace quellora::ui {

class DOVButton;

// "About Quellora", drawn with the kit: the window's own dark backdrop and,
// on a glass card, the logo, the name, the version and what the program is
// for, with one button that closes it.
class AboutBox final : public QDialog {
    Q_OBJECT
public:
    AboutBox(const QString& version, QWidget* parent = nullptr);

    // "Version 1.4", as shown.
    QString versionText() const;
    DOVButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_version = nullptr;
    DOVButton* m_close = nullptr;
};

} // namespace quellora::ui
