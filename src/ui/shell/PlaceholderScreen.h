#pragma once

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace quellora {
class Router;
}

namespace quellora::ui {

// A stand-in for a screen that a later version of the program brings: its
// title, a line saying so, and (for the home screen) the ways to the other
// screens, so that navigation works end to end.
class PlaceholderScreen final : public QWidget {
    Q_OBJECT
public:
    using Link = std::pair<QString, std::function<void()>>;

    // With a router the screen gets the navigation header (a secondary
    // screen); without one it is a top-level screen such as home.
    PlaceholderScreen(const QString& title, Router* router, std::vector<Link> links, QWidget* parent = nullptr);

    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    bool m_hasHeader;
};

} // namespace quellora::ui
