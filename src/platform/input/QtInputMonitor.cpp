/*
 * Lets callers hear of input to the program's own windows through one event filter on the
 * application. Each watch pairs a kind of input with a callback; the filter tests every event that
 * reaches a window against all watches and passes it on. The list of watches is shared so that a
 * Connection can remove its own entry, even after the monitor is gone.
 */
#include "platform/input/QtInputMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace quellora::platform {

namespace {

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

bool countsAs(const QEvent& event, CountedInput kind)
{
    const bool anyActivity = kind == CountedInput::anyActivity;
    switch (event.type()) {
    case QEvent::KeyPress:
        // A modifier alone does not count: Ctrl+C counts at the C.
        return !isModifierKey(static_cast<const QKeyEvent&>(event).key());
    case QEvent::Wheel:
        return true;
    // Qt sends a double-click event in place of the second press, so both types are needed to
    // count each click.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
        return anyActivity || button == Qt::LeftButton || button == Qt::RightButton;
    }
    case QEvent::MouseMove: {
        // A move event names no button of its own; buttons() tells which are held, so without
        // anyActivity only a drag with the left button counts.
        const Qt::MouseButtons buttons = static_cast<const QMouseEvent&>(event).buttons();
        return anyActivity || buttons.testFlag(Qt::LeftButton);
    }
    default:
        return false;
    }
}

QtInputMonitor::QtInputMonitor() : m_watches(std::make_shared<std::vector<std::shared_ptr<Watch>>>()) {}

QtInputMonitor::~QtInputMonitor()
{
    if (auto* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

std::optional<Connection> QtInputMonitor::addLocalMonitor(CountedInput kind, std::function<void()> onInput)
{
    auto* application = QCoreApplication::instance();
    if (!application || !onInput)
        return std::nullopt;
    // The filter stays installed after the last watch ends. Installing the same object again does
    // not make it run twice.
    if (m_watches->empty())
        application->installEventFilter(this);
    auto watch = std::make_shared<Watch>(Watch{kind, std::move(onInput)});
    m_watches->push_back(watch);
    std::weak_ptr<std::vector<std::shared_ptr<Watch>>> watches = m_watches;
    std::weak_ptr<Watch> mine = watch;
    return Connection([watches, mine] {
        // Compared by identity, so two watches of the same kind stay apart.
        if (const auto list = watches.lock())
            std::erase_if(*list, [&](const std::shared_ptr<Watch>& each) { return each == mine.lock(); });
    });
}

std::optional<Connection> QtInputMonitor::addGlobalMonitor(CountedInput, std::function<void()>)
{
    return std::nullopt;
}

bool QtInputMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // Input reaches the window first and then its widgets: counting it at the
    // window counts each press or key once.
    if (!watched->isWindowType() || m_watches->empty())
        return false;
    // A callback may end its own watch or add another: run over a copy.
    const auto watches = *m_watches;
    // The copied pointers keep each callback alive while it runs, even if it ends its own watch.
    for (const auto& watch : watches) {
        if (countsAs(*event, watch->kind))
            watch->onInput();
    }
    return false;
}

} // namespace quellora::platform
