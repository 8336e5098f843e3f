#pragma once

#include "core/ports/InputMonitor.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QEvent;

namespace quellora::platform {

// Whether one input event counts as `kind` (false for everything that is not
// input: paints, focus changes, releases of a key).
bool countsAs(const QEvent& event, CountedInput kind);

// Input to the program's own windows, seen by one application-wide filter
// before it reaches them and never consumed. Input to other programs is not
// watched: no desktop offers that to an ordinary client in a portable way, so
// the global monitor is absent and callers fall back to idle time.
class QtInputMonitor final : public QObject, public InputMonitor {
    Q_OBJECT
public:
    QtInputMonitor();
    ~QtInputMonitor() override;

    std::optional<Connection> addLocalMonitor(CountedInput kind, std::function<void()> onInput) override;
    std::optional<Connection> addGlobalMonitor(CountedInput kind, std::function<void()> onInput) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watch {
        CountedInput kind;
        std::function<void()> onInput;
    };
    std::shared_ptr<std::vector<std::shared_ptr<Watch>>> m_watches;
};

} // namespace quellora::platform
