#pragma once

#include "core/ports/Clock.h"
#include "core/util/Signal.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quellora {
class RingingSession;
}

namespace quellora::ui {

class WarmCapsuleButton;
struct MorningWeatherCard;

// The figures of the good-morning screen that other parts of the program
// draw. Each factory returns a new widget, which the view parents and owns;
// an absent factory leaves a simple warm sun disc in its place.
struct CelebrationFigures {
    // The companion at `stage` (0-7), proud after an evolution, else happy;
    // placed in a 180 × 180 frame.
    std::function<QWidget*(int stage, bool proud)> companion;
    // The small sun glyph beside the streak, `size` points square.
    std::function<QWidget*(qreal size)> sunMark;
};

// The user's settings the screen follows.
struct CelebrationLook {
    bool use24Hour = false;
    bool fahrenheit = false;
};

// The good-morning screen that ends a successful wake-up on the interactive
// display: greeting and date, today's weather when a forecast has come, the
// companion with its streak or its evolution, the progress towards its next
// stage, and "Start my day", which reports the start of the day. The ring
// screen plays an evolution before it shows this view. Draws no backdrop: it
// sits on the ring screen's.
class CelebrationView : public QWidget {
    Q_OBJECT
public:
    CelebrationView(std::shared_ptr<const RingingSession> session, const Clock& clock, CelebrationLook look,
                    CelebrationFigures figures = {}, QWidget* parent = nullptr);
    ~CelebrationView() override;

    WarmCapsuleButton* startButton() const { return m_start; }
    QWidget* companion() const { return m_companion; }
    // The texts as drawn (plain text).
    QString dateText() const;
    QString companionLine() const;
    bool showsWeatherCard() const;
    // Whether the reveal (fades and the filling bar) still moves.
    bool revealing() const;
    // The factor everything is drawn at: 1 where the design fits the
    // display, less where it does not.
    qreal contentScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Layout;
    Layout layout() const;
    qreal designHeight(qreal areaWidth) const;
    void refresh();
    void placeChildren();
    void startReveal();
    double revealSeconds() const;
    std::optional<MorningWeatherCard> weatherCard() const;

    std::shared_ptr<const RingingSession> m_session;
    const Clock& m_clock;
    const CelebrationLook m_look;
    const CelebrationFigures m_figures;
    Connection m_changed;

    int m_displayedStage = 0;
    bool m_evolved = false;
    QWidget* m_companion = nullptr;
    QWidget* m_sunMark = nullptr;
    WarmCapsuleButton* m_start = nullptr;
    bool m_revealStarted = false;
    QElapsedTimer m_reveal;
    QTimer m_frames;
};

} // namespace quellora::ui
