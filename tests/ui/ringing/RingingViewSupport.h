#pragma once

#include "core/engine/RingingSession.h"
#include "support/Calendars.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeRingingActions.h"
#include "ui/ringing/RingTransitions.h"
#include "ui/ringing/RingingView.h"
#include "ui/ringing/ScaledWidgetHost.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <memory>
#include <vector>

namespace quellora::ui::uitest {

// A mission view that reports when the test says so, to the callback it was
// built with.
class ScriptedMission : public QLabel {
public:
    ScriptedMission(MissionType mission, std::function<void(MissionOutcome)> done)
        : QLabel(QStringLiteral("mission")), type(mission), onComplete(std::move(done))
    {
    }
    QSize sizeHint() const override { return {420, 300}; }
    void report(int extraClicks = 0) { onComplete(MissionOutcome{extraClicks}); }

    MissionType type;
    std::function<void(MissionOutcome)> onComplete;
};

// A session on one ring screen at 1920 × 1080, read at 07:05 in Berlin.
struct RingScreen {
    explicit RingScreen(std::vector<MissionType> missions = {MissionType::tap},
                        RingingSession::Phase phase = RingingSession::Phase::ringing, Alarm alarm = {},
                        bool isPreview = false, RingingSession::Trigger trigger = RingingSession::Trigger::scheduled,
                        int difficulty = 3)
        : session(std::make_shared<RingingSession>(std::move(alarm), difficulty, phase, std::move(missions), isPreview,
                                                   trigger, sounds, actions))
    {
        actions->serve(session);
    }

    RingingView& show(bool isInteractive = true, RingScreenParts parts = {}, RingScreenLook look = {},
                      QSize size = {1920, 1080})
    {
        view = std::make_unique<RingingView>(session, time, look, isInteractive, std::move(parts));
        view->setCalendar(calendar);
        view->resize(size);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        QApplication::processEvents();
        return *view;
    }

    // Waits until every view that comes or goes has finished its transition.
    bool settle() const
    {
        return QTest::qWaitFor(
            [this] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                for (const QWidget* child : view->findChildren<QWidget*>())
                    if (isTransitioning(child))
                        return false;
                return true;
            },
            5000);
    }

    // The screen as a display of `ratio` device pixels per point shows it.
    QImage render(qreal ratio = 1) const
    {
        QApplication::processEvents();
        QImage image(view->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        view->render(&image);
        return image;
    }

    // A click at the centre of a widget's capsule or face.
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    quellora::testing::FakeEffectSounds sounds;
    // What the screen reported.
    std::shared_ptr<quellora::testing::FakeRingingActions> actions =
        std::make_shared<quellora::testing::FakeRingingActions>();
    Calendar calendar = quellora::testing::berlin();
    quellora::testing::VirtualTime time{quellora::testing::local(calendar, 2026, 12, 16, 7, 5)};
    std::shared_ptr<RingingSession> session;
    std::unique_ptr<RingingView> view;
};

// Parts whose mission views are scripted; every view built is kept in `built`.
struct ScriptedParts {
    RingScreenParts parts()
    {
        RingScreenParts result;
        result.missionView = [this](MissionType type, int difficulty, std::function<void(MissionOutcome)> done) {
            lastDifficulty = difficulty;
            auto* view = new ScriptedMission(type, std::move(done));
            built.push_back(view);
            return view;
        };
        return result;
    }

    std::vector<QPointer<ScriptedMission>> built;
    int lastDifficulty = 0;
};

} // namespace quellora::ui::uitest
