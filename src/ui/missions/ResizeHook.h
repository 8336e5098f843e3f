#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

namespace quellora::ui {

// Runs `placeChildren` each time `widget` is resized: a content widget whose
// children are placed by hand, without a subclass of its own.
inline void onResize(QWidget* widget, std::function<void()> placeChildren)
{
    class Hook : public QObject {
    public:
        Hook(std::function<void()> action, QObject* parent) : QObject(parent), m_action(std::move(action)) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                m_action();
            return false;
        }

    private:
        std::function<void()> m_action;
    };
    widget->installEventFilter(new Hook(std::move(placeChildren), widget));
}

} // namespace quellora::ui
