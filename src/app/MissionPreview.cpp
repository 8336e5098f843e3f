#include "app/MissionPreview.h"
#include "app/PrintLine.h"

#include "core/missions/MissionPreviewOptions.h"
#include "core/sound/SoundBank.h"
#include "core/store/PersistedState.h"
#include "platform/sound/LazyAudioDecoder.h"
#include "platform/sound/LazySoundOutputs.h"
#include "platform/sound/PulseEffectSounds.h"
#include "platform/sound/SoundServerModule.h"
#include "platform/store/PosixStateStorage.h"
#include "platform/time/QtTime.h"
#include "ui/design/DawnBackground.h"
#include "ui/missions/MissionContainerView.h"
#include "ui/ringing/RingingWindow.h"
#include "ui/shell/ScreenWait.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <string>
#include <vector>

namespace quellora::app {

namespace {

// The state as the running alarm clock last wrote it, read and never written:
// a preview beside the running program must not overwrite its newer state.
PersistedState readStateOnly()
{
    platform::PosixStateStorage storage;
    const StateFileContents contents = storage.readStateFile();
    if (contents.outcome != StateFileContents::Outcome::read)
        return {};
    auto decoded = decodeStateDocument(contents.bytes);
    return decoded ? std::move(*decoded) : PersistedState{};
}

// Says "window <number>" the first time the window is really on screen.
class ExposureAnnouncer final : public QObject {
public:
    explicit ExposureAnnouncer(QWidget* window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !m_announced) {
            auto* handle = static_cast<QWindow*>(watched);
            if (handle->isExposed()) {
                m_announced = true;
                printLine("window " + std::to_string(static_cast<unsigned long long>(m_window->winId())));
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_announced = false;
};

} // namespace

int runMissionPreview(int argc, char** argv)
{
    const MissionPreviewOptions options =
        MissionPreviewOptions::fromArguments(std::vector<std::string>(argv, argv + argc));

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellora"));
    QApplication::setOrganizationName(QStringLiteral("Dovrel"));
    // Closing the window only hides it; the mission alone ends the process.
    QApplication::setQuitOnLastWindowClosed(false);

    const PersistedState state = readStateOnly();
    const Settings settings = state.settings;
    const std::int64_t growthPoints = state.garden.growthPoints;

    platform::QtTimerService timers;
    platform::SoundServerModule soundServer;
    platform::LazySoundOutputs outputs(soundServer);
    platform::LazyAudioDecoder decoder;
    platform::PulseEffectSounds effectOutput(outputs, decoder, timers);
    SoundBank sounds(effectOutput, timers, [settings] { return settings; });
    // A preview's chimes climb from the lowest tone.
    sounds.resetAnswerChimes();

    bool solved = false;
    auto onComplete = [&solved](MissionOutcome) {
        if (solved)
            return;
        solved = true;
        printLine("SOLVED");
        QCoreApplication::exit(0);
    };

    // A small titled window that floats above the others; Escape does nothing.
    ui::RingingWindow window(Qt::Window | Qt::WindowStaysOnTopHint);
    window.allowEscape = false;
    window.setWindowTitle(QString::fromStdString(missionPreviewTitle(options.mission)));
    auto* background = new ui::DOVDawnBackground(ui::DawnBackgroundModel{0.7, 1.0});
    auto* layout = new QVBoxLayout(background);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* container = new ui::MissionContainerView(
        options.mission, options.difficulty, onComplete,
        ui::MissionServices{timers, sounds, [growthPoints] { return growthPoints; }, {}, {}}, background);
    layout->addWidget(container);
    window.setContent(background);

    // No window can be made without a screen: the preview waits for one.
    ui::whenScreenAvailable(&window, [&window, container] {
        window.createWinId();
        window.windowHandle()->installEventFilter(new ExposureAnnouncer(&window));
        const QSize size(640, 760);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            window.windowHandle()->setScreen(screen);
            window.setGeometry(
                QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry()));
        } else {
            window.resize(size);
        }
        window.show();
        window.raise();
        window.activateWindow();
        container->setFocus(Qt::OtherFocusReason);
    });

    QApplication::exec();
    return 0;
}

} // namespace quellora::app
