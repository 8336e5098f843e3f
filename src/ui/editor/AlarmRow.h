#pragma once

#include "core/editor/AlarmRowRules.h"
#include "core/model/Alarm.h"
#include "core/ports/Clock.h"
#include "core/time/Calendar.h"

#include <QWidget>

#include <functional>

class QMenu;

namespace quellora::ui {

class DOVToggle;

// One alarm in the home screen's list: time, label and repeat, a one-line
// option summary, a switch and a context menu. It changes nothing itself:
// every action is reported to its owner, who redraws the list.
class AlarmRow final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(bool)> onToggle;
        std::function<void()> onTap;
        std::function<void()> onDuplicate;
        std::function<void()> onDelete;
        std::function<void()> onPreview;
        std::function<void()> onSkipNext;
        std::function<void()> onClearSkip;
    };
    // The time `clock` reads and `calendar` decide the skip badge and the
    // menu's skip item.
    AlarmRow(Alarm alarm, bool use24Hour, Callbacks callbacks, const Clock& clock, std::function<Calendar()> calendar,
             QWidget* parent = nullptr);

    const Alarm& alarm() const { return m_alarm; }
    DOVToggle* toggle() const { return m_toggle; }
    // The context menu as it would open now (owned by the caller).
    QMenu* buildMenu(QWidget* parent) const;
    // Whether the summary has room for the sound item at the current width.
    bool showsSound() const;
    // Where the title and summary lines start, the same in every row of one
    // clock format.
    double textColumnLeft() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // At least 128 pt, wider when the time needs it.
    double timeWidth() const;
    double textColumnWidth() const;
    double metaWidth(bool showSound) const;

    Alarm m_alarm;
    bool m_use24Hour;
    Callbacks m_callbacks;
    const Clock& m_clock;
    std::function<Calendar()> m_calendar;
    DOVToggle* m_toggle;
    bool m_pressed = false;
};

} // namespace quellora::ui
