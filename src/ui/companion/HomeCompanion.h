#pragma once

#include "core/companion/Duzav.h"
#include "ui/home/HomeServices.h"

#include <QWidget>

namespace quellora::ui {

class DuzavView;
class LiveDuzav;

// The companion on the home screen's card: the layered live companion while
// the card animates, the plain drawing, still, otherwise. Only the form on
// show has timers, and the live one only while it is on screen.
class HomeCompanionDrawing final : public QWidget {
    Q_OBJECT
public:
    explicit HomeCompanionDrawing(QWidget* parent = nullptr);

    const Duzav& duzav() const { return m_duzav; }
    void setDuzav(Duzav duzav);
    bool isLive() const;
    LiveDuzav* live() const { return m_live; }
    DuzavView* still() const { return m_still; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Duzav m_duzav;
    LiveDuzav* m_live;
    DuzavView* m_still;
};

// The home screen's companion card drawn by the companion itself, following
// the card's look (stage, mood, animation, daylight, drowsiness and gaze).
CompanionHooks homeCompanionHooks();

} // namespace quellora::ui
