#pragma once

#include "core/companion/CompanionToss.h"
#include "ui/companion/ThrownCompanion.h"
#include "ui/home/CompanionOuting.h"
#include "ui/home/HomeServices.h"

#include <QPointer>

namespace quellora::ui {

// The home screen's thrown companion: the toss state for the screen's life,
// and the overlay laid over the screen while the companion is out, removed
// once it is home again.
class HomeThrow final : public CompanionOuting {
public:
    HomeThrow(CompanionToss::Services services, const Clock& clock, QWidget* screen);
    ~HomeThrow() override;
    HomeThrow(const HomeThrow&) = delete;
    HomeThrow& operator=(const HomeThrow&) = delete;

    bool isOut() const override { return m_toss.detached(); }
    bool heldFromHome() const override { return m_toss.heldFromHome(); }
    void dragChanged(QPointF start, QPointF pointer, QPointF homeCentre) override;
    void dragEnded() override;
    void setRoom(const QRectF& room) override;
    void setLook(const HomeCompanionLook& look, double canvas) override;
    void setShown(bool shown) override;
    void stackUnder(QWidget* layer, bool covered) override;

    CompanionToss& toss() { return m_toss; }
    // Present while the companion is out.
    ThrownCompanion* overlay() const { return m_overlay; }
    // The thrown companion's collision radius.
    double radius() const;

private:
    void tossChanged();
    void layOverlay();
    Duzav thrownLook(std::optional<DuzavMood> mood) const;

    CompanionToss m_toss;
    const Clock& m_clock;
    QPointer<QWidget> m_screen;
    QPointer<ThrownCompanion> m_overlay;
    QPointer<QWidget> m_under;
    bool m_covered = false;
    HomeCompanionLook m_look;
    double m_canvas = 200;
    QRectF m_room{0, 0, 800, 600};
    bool m_shown = false;
    Connection m_tossChanged;
};

} // namespace quellora::ui
