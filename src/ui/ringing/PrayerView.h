#pragma once

#include "core/ports/Clock.h"
#include "core/util/Signal.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace quellora {
class RingingSession;
}

namespace quellora::ui {

class PrayerLight;
class PrayerWords;
class WarmCapsuleButton;

// The prayer screen of one display during the prayer phase: a dimming tint
// over the ring screen with the breathing ring of light. The interactive
// display (the one the user works on) also shows the title, the prayer lines
// inside the ring and the time left; once the engine declares the prayer
// over, the "Amen" button, which Return presses too. The view only reads the
// session; its one report is the amen.
class PrayerView : public QWidget {
    Q_OBJECT
public:
    PrayerView(std::shared_ptr<const RingingSession> session, bool isInteractive, const Clock& clock,
               QWidget* parent = nullptr);
    ~PrayerView() override;

    bool isInteractive() const { return m_interactive; }
    // The countdown as drawn now; empty once the prayer is done or on a
    // display that shows no texts.
    QString countdownText() const;
    PrayerLight* light() const { return m_light; }
    // Absent on other displays and while the prayer's end is unknown.
    PrayerWords* words() const { return m_words; }
    WarmCapsuleButton* amenButton() const { return m_amen; }

    static constexpr auto title = "PRAYER TIME";

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void placeChildren();
    void amen();
    QRectF contentRect() const;

    std::shared_ptr<const RingingSession> m_session;
    const bool m_interactive;
    const Clock& m_clock;
    Connection m_changed;
    PrayerLight* m_light = nullptr;
    PrayerWords* m_words = nullptr;
    WarmCapsuleButton* m_amen = nullptr;
    bool m_amenShown = false;
    QTimer m_countdown;
};

} // namespace quellora::ui
