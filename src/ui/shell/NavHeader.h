#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace quellora {
class Router;
}

namespace quellora::ui {

// The "Back" capsule of the navigation header: a chevron and the word, in
// secondary text on a faint glass capsule.
class BackButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit BackButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The header row of the secondary screens: the title centred over the whole
// width, "Back" at the left (one step back along the router), and an optional
// view of the screen's own at the right.
class NavHeader final : public QWidget {
    Q_OBJECT
public:
    NavHeader(const QString& title, Router& router, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    BackButton* backButton() const { return m_back; }
    QWidget* trailing() const { return m_trailing; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    BackButton* m_back;
    QWidget* m_trailing;
};

// Fonts of the interface, sized in points of the design (one point per pixel).
QFont interfaceFont(int pointSize, int weight);

} // namespace quellora::ui
