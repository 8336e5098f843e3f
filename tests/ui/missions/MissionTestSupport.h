#pragma once

#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "ui/design/DawnBackground.h"
#include "ui/missions/MissionContainerView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace quellora::ui::uitest {

// The host of one mission in a test: virtual timers, recorded sounds, a fixed
// seed, and a counter standing in for the ring's session that counts one step
// per mission however many reports arrive.
struct MissionHarness {
    quellora::testing::VirtualTime time{TimePoint(Millis(1'700'000'000'000))};
    quellora::testing::FakeEffectSounds sounds;
    std::vector<MissionOutcome> reports;
    int steps = 0;
    std::int64_t growthPoints = 0;

    MissionServices services(std::uint64_t seed = 42)
    {
        return MissionServices{time, sounds, [this] { return growthPoints; }, {}, [seed] { return seed; }};
    }

    // The session's rule: only the first report of the step counts.
    std::function<void(MissionOutcome)> report()
    {
        return [this](MissionOutcome outcome) {
            if (reports.empty())
                ++steps;
            reports.push_back(outcome);
        };
    }

    std::unique_ptr<MissionContainerView> make(MissionType mission, int difficulty, std::uint64_t seed = 42)
    {
        auto view = std::make_unique<MissionContainerView>(mission, difficulty, report(), services(seed));
        view->resize(640, 760);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        // The mission's own focus requests need an active window.
        QApplication::setActiveWindow(view.get());
        QApplication::processEvents();
        return view;
    }
};

// The container over the dawn sky of the preview, painted into an image.
inline QImage renderOnDawn(MissionContainerView& container, QSize size = {640, 760})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    paintDawnBackground(painter, DawnBackgroundModel{0.7, 1.0}, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    container.resize(size - QSize(48, 48));
    QApplication::processEvents();
    container.render(&image, QPoint(24, 24), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace quellora::ui::uitest
