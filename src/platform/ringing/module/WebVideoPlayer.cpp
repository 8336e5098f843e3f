#include "platform/ringing/module/WebVideoPlayer.h"

#include "platform/ringing/module/WebVideo.h"

#include "core/engine/RingingActions.h"
#include "core/ringing/VideoPage.h"

#include <QCoreApplication>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace quellora::platform {

namespace {

// The one live web view of the process, and the player showing it (none while
// it is set aside). Touched on the main thread only.
struct Live {
    std::unique_ptr<WebVideo> video;
    QPointer<WebVideoPlayer> shownBy;
    QTimer* takeOver = nullptr;
};

void tearDownLive();

// Never destroyed with the process's statics: by then the application and the
// web engine are gone. The live view goes when the application quits.
Live& live()
{
    static Live* instance = [] {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                         tearDownLive);
        return new Live;
    }();
    return *instance;
}

void tearDownLive()
{
    auto& current = live();
    if (current.takeOver)
        current.takeOver->stop();
    current.shownBy = nullptr;
    current.video.reset();
}

void dropVideoLater(const std::shared_ptr<const RingingSession>& session)
{
    QTimer::singleShot(0, [weak = std::weak_ptr<const RingingSession>(session)] {
        if (const auto owner = weak.lock())
            owner->actions().videoFailed(*owner);
    });
}

} // namespace

WebVideoPlayer::WebVideoPlayer(const VideoPlayerSetup& setup) : m_session(setup.session)
{
    setObjectName(QStringLiteral("videoPlayer"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    if (!m_session || !m_session->videoID())
        return;
    const std::string videoId = *m_session->videoID();
    auto& current = live();
    if (!current.video || !current.video->belongsTo(m_session.get(), videoId)) {
        tearDownLive();
        // The stored id is checked again: the state file may have been edited,
        // and an id that is not one never reaches the page.
        const auto page = videoPlayerPage(videoId, m_session->videoMuted(), setup.page);
        if (!page) {
            dropVideoLater(m_session);
            return;
        }
        current.video = std::make_unique<WebVideo>(m_session, videoId, *page, setup);
        current.video->onUnwanted = [] {
            QTimer::singleShot(0, [] {
                auto& now = live();
                if (now.video && !now.shownBy && !now.video->stillWanted())
                    tearDownLive();
            });
        };
    }
    if (current.takeOver)
        current.takeOver->stop();
    current.shownBy = this;
    layout->addWidget(current.video->view());
    current.video->view()->show();
}

WebVideoPlayer::~WebVideoPlayer()
{
    auto& current = live();
    if (!current.video || current.shownBy != this)
        return;
    if (!current.video->stillWanted()) {
        tearDownLive();
        return;
    }
    // Set aside, out of this widget, before the widget deletes its children.
    QWebEngineView* view = current.video->view();
    view->hide();
    view->setParent(nullptr);
    current.shownBy = nullptr;
    if (!current.takeOver) {
        current.takeOver = new QTimer;
        current.takeOver->setSingleShot(true);
        QObject::connect(current.takeOver, &QTimer::timeout, current.takeOver, [] {
            if (!live().shownBy)
                tearDownLive();
        });
    }
    current.takeOver->start(takeOverWindowMs);
}

} // namespace quellora::platform
