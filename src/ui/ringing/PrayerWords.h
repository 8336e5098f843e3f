#pragma once

#include "core/ports/Clock.h"

#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

namespace quellora::ui {

// The three prayer lines inside the ring of light, one after another, each
// fading in and out in its own share of the prayer time; "Go in peace." once
// the prayer is done. The lines are chosen when the words first appear and
// kept for the life of the view (the very first frame shows nothing).
class PrayerWords : public QWidget {
    Q_OBJECT
public:
    PrayerWords(const Clock& clock, TimePoint start, double totalSeconds, bool done, QWidget* parent = nullptr);

    void set(TimePoint start, double totalSeconds, bool done);

    const std::vector<std::string>& lines() const { return m_lines; }
    // The text and its strength at this moment.
    QString shownText() const;
    double shownOpacity() const;

    QSize sizeHint() const override;

    static constexpr int textWidth = 210;
    static constexpr auto donePhrase = "Go in peace.";

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refreshAccessibleName();
    double secondsIn() const;

    const Clock& m_clock;
    TimePoint m_start;
    double m_total;
    bool m_done;
    std::vector<std::string> m_lines;
    QTimer m_tick;
};

} // namespace quellora::ui
