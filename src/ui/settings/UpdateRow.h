#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quellora::update {
class UpdateStatus;
}

namespace quellora::ui {

class BusySpinner;
class SmallButton;

// What the update row works with.
struct UpdateRowParts {
    update::UpdateStatus& updates;
    const Clock& clock;
    TimerService& timers;
    // A moment as the screen shows a time of day ("14:05", "2:05 PM").
    std::function<QString(TimePoint)> timeOfDay;
};

// The About card's update row: the offered version with its install button
// (or the install's progress), else the outcome of the user's check and
// "Check now". It hides itself while the build has no update feed.
//
// A click always shows that it ran: "Checking…" for at least a moment, then
// the outcome with the time it came, even when it is the same as before. A
// check the program made on its own (at start-up) says nothing of a failure:
// the row speaks of failures only once the user has asked.
class UpdateRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr Millis checkingShownAtLeast{700};

    // Give it its parent at once: a row shown before it has one would open
    // as a window of its own.
    UpdateRow(UpdateRowParts parts, QWidget* parent);

    QLabel* offerLabel() const { return m_offerText; }
    SmallButton* installButton() const { return m_install; }
    QWidget* installProgress() const { return m_installing; }
    QLabel* statusLabel() const { return m_status; }
    SmallButton* checkButton() const { return m_check; }

private:
    void refresh();
    void checkNow();
    QString idleStatus();

    UpdateRowParts m_parts;
    update::UpdateStatus& m_updates;
    QWidget* m_offer;
    QLabel* m_offerText;
    SmallButton* m_install;
    QWidget* m_installing;
    QWidget* m_idle;
    QLabel* m_status;
    SmallButton* m_check;
    Connection m_changed;
    // The user asked from this row; when their check ended.
    bool m_asked = false;
    std::optional<TimePoint> m_askedCheckEnded;
    // "Checking…" stays up until this fires, however fast the answer.
    Timer m_holdChecking;
};

} // namespace quellora::ui
