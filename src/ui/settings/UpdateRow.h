#pragma once

#include "core/ports/Clock.h"
#include "core/util/Signal.h"

#include <QWidget>

class QLabel;

namespace quellora::update {
class UpdateStatus;
}

namespace quellora::ui {

class BusySpinner;
class SmallButton;

// The About card's update row: the offered version with its install button
// (or the install's progress), else the last check's outcome and "Check now".
// It hides itself while the build has no update feed.
class UpdateRow final : public QWidget {
    Q_OBJECT
public:
    // Give it its parent at once: a row shown before it has one would open
    // as a window of its own.
    UpdateRow(update::UpdateStatus& updates, const Clock& clock, QWidget* parent);

    QLabel* offerLabel() const { return m_offerText; }
    SmallButton* installButton() const { return m_install; }
    QWidget* installProgress() const { return m_installing; }
    QLabel* statusLabel() const { return m_status; }
    SmallButton* checkButton() const { return m_check; }

private:
    void refresh();

    update::UpdateStatus& m_updates;
    const Clock& m_clock;
    QWidget* m_offer;
    QLabel* m_offerText;
    SmallButton* m_install;
    QWidget* m_installing;
    QWidget* m_idle;
    QLabel* m_status;
    SmallButton* m_check;
    Connection m_changed;
};

} // namespace quellora::ui
