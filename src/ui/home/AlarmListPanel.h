#pragma once

#include "core/model/Alarm.h"
#include "ui/editor/AlarmRow.h"

#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace quellora::ui {

// The alarm panel's card: "Your alarms" with its counts over the scrolling
// list of rows, or the empty state.
class AlarmListPanel final : public QWidget {
    Q_OBJECT
public:
    // Makes the row callbacks for an alarm as it is now.
    using RowCallbacks = std::function<AlarmRow::Callbacks(const Alarm&)>;

    AlarmListPanel(RowCallbacks callbacks, const Clock& clock, std::function<Calendar()> calendar,
                   QWidget* parent = nullptr);
    void setAlarms(const std::vector<Alarm>& alarms, bool use24Hour);
    std::vector<AlarmRow*> rows() const;
    // The card's height for its content, up to `maxHeight`.
    int preferredHeight(int width, int maxHeight) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    RowCallbacks m_callbacks;
    const Clock& m_clock;
    std::function<Calendar()> m_calendar;
    std::vector<Alarm> m_alarms;
    bool m_use24Hour = false;
    bool m_built = false;
    QString m_counts;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_layout;
};

} // namespace quellora::ui
