#pragma once

#include "../Gallery.h"
#include "core/engine/RingingSession.h"
#include "support/Alarms.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeRingingActions.h"
#include "ui/design/DawnBackground.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStackedLayout>
#include <QTest>
#include <QWidget>

#include <memory>

namespace quellora::ui::uitest {

// A session in a given phase, with its effect sounds kept alongside.
struct SessionFixture {
    quellora::testing::FakeEffectSounds sounds;
    // What the screen reported.
    std::shared_ptr<quellora::testing::FakeRingingActions> actions =
        std::make_shared<quellora::testing::FakeRingingActions>();
    std::shared_ptr<RingingSession> session;

    explicit SessionFixture(RingingSession::Phase phase)
        : session(std::make_shared<RingingSession>(quellora::testing::alarmAt(6, 30), 3, phase,
                                                   std::vector<MissionType>{MissionType::tap}, false,
                                                   RingingSession::Trigger::scheduled, sounds, actions))
    {
        actions->serve(session);
    }
};

// The ring screen's sky behind `view` (which it takes), as the wake-up windows show it.
inline std::unique_ptr<QWidget> onDawnSky(QWidget* view)
{
    auto host = std::make_unique<DOVDawnBackground>(DawnBackgroundModel{0.8, 0.9});
    auto* layout = new QStackedLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return host;
}

inline void showOffscreen(QWidget& widget, QSize size = {1920, 1080})
{
    widget.resize(size);
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QApplication::processEvents();
}

// Renders `widget` and keeps it in the gallery as prayer-<name>.png.
inline QImage render(QWidget& widget, const QString& name)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    widget.render(&image);
    gallery::keep(image, QStringLiteral("prayer-") + name);
    return image;
}

} // namespace quellora::ui::uitest
