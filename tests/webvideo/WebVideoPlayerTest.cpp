// The video alarm's player on the real web engine, offscreen, against pages
// served by the test: the page's messages drive the ringing session, the
// session's mute wish reaches the page, a third-party frame cannot speak for
// the page, and the web engine goes away with the ring.
#include "platform/ringing/VideoPlayerModule.h"

#include "../platform/weather/LocalHttpsServer.h"

#include "support/EngineHarness.h"
#include "support/fakes/FakeRingingActions.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <memory>
#include <vector>

namespace quellora::platform {
namespace {

using testing::EngineHarness;
using testing::LocalHttpsServer;
using testing::TestCertificate;
using VideoState = RingingSession::VideoState;

constexpr int webVideoWaitMs = 90000;
const std::string sampleVideoId = "dQw4w9WgXcQ";

// A stand-in for the service's player script: the player puts a frame of
// another site into the page, reports ready, buffering and playing, records
// what it is told, and reports paused once that frame has made its attempts.
QByteArray playerScript(quint16 port)
{
    return R"(
window.YT = { Player: function (id, options) {
  var self = this;
  self.muted = false;
  self.volume = 0;
  self.mute = function () { self.muted = true; };
  self.unMute = function () { self.muted = false; };
  self.setVolume = function (v) { self.volume = v; };
  self.playVideo = function () { self.playing = true; };
  window.fakePlayer = self;
  window.addEventListener('message', function (e) {
    if (e.data === 'frame done') options.events.onStateChange({ data: 2 });
  });
  var frame = document.createElement('iframe');
  frame.src = 'https://localhost:)"
           + QByteArray::number(port) + R"(/frame';
  document.getElementById(id).appendChild(frame);
  setTimeout(function () {
    options.events.onReady({ target: self });
    options.events.onStateChange({ data: 3 });
    options.events.onStateChange({ data: 1 });
  }, 0);
} };
onYouTubeIframeAPIReady();
)";
}

// The third-party frame tries every way to post as the page: the page's
// handler (another origin: refused by the browser), a handler of its own
// (none is injected into frames), the page's web channel with a guessed
// token, and a message to the page.
const QByteArray framePage = R"(<!DOCTYPE html><html><body><script>
function attempt(f) { try { f(); } catch (e) {} }
attempt(function () { parent.webkit.messageHandlers.yt.postMessage({ state: 0 }); });
attempt(function () { window.webkit.messageHandlers.yt.postMessage({ error: 5 }); });
attempt(function () { parent.postMessage({ state: 0, error: 5 }, '*'); });
attempt(function () { parent.postMessage({ quelloraPlayer: { state: 0, error: 5 } }, '*'); });
var finished = false;
function finish() { if (!finished) { finished = true; parent.postMessage('frame done', '*'); } }
var transport = window.qt && window.qt.webChannelTransport;
if (transport) {
  var answered = 0;
  transport.onmessage = function () { if (++answered >= 3) finish(); };
  transport.send(JSON.stringify({ type: 3, id: 1 }));
  [[5, 2], ['post', 3]].forEach(function (m) {
    transport.send(JSON.stringify({ type: 6, object: 'yt', method: m[0], args: ['guess', { state: 0, error: 5 }], id: m[1] }));
  });
  setTimeout(finish, 3000);
} else {
  finish();
}
</script></body></html>)";

class WebVideoPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_identity = TestCertificate::create(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_identity) << "the openssl tool could not make a test certificate";
        m_server = std::make_unique<LocalHttpsServer>(*s_identity);
        ASSERT_TRUE(m_server->start());
        const quint16 port = m_server->serverPort();
        m_server->setResponder([this, port](QSslSocket& socket, const QByteArray& target) {
            if (target == "/iframe_api" && m_servesPlayer)
                LocalHttpsServer::answer(socket, 200, "text/javascript", playerScript(port));
            else if (target == "/frame")
                LocalHttpsServer::answer(socket, 200, "text/html", framePage);
            else
                LocalHttpsServer::answer(socket, 404, "text/plain", "no such thing");
        });
        const std::string origin = "https://127.0.0.1:" + std::to_string(port);
        m_setup.page = VideoPageSettings{origin + "/iframe_api", "https://127.0.0.1", origin};
        m_setup.pageOrigin = origin;

        Alarm alarm = m_harness.addAlarm(6, 0);
        alarm.youtubeVideoID = sampleVideoId;
        m_harness.controller().fire({.alarm = alarm});
        m_setup.session = m_harness.session();
        ASSERT_EQ(m_setup.session->videoID(), sampleVideoId);
        m_watch = m_setup.session->changed.connect([this] {
            const auto state = m_setup.session->videoState();
            if (m_states.empty() || m_states.back() != state)
                m_states.push_back(state);
        });
    }

    std::unique_ptr<QWidget> makePlayer()
    {
        std::unique_ptr<QWidget> player(module().createPlayer(m_setup));
        EXPECT_TRUE(player) << "the web video module did not load";
        if (player) {
            player->resize(480, 270);
            player->show();
        }
        return player;
    }

    // One for the whole run, as in the program: the module stays loaded.
    static VideoPlayerModule& module()
    {
        static VideoPlayerModule instance(VideoPlayerModule::defaultModulePaths());
        return instance;
    }

    static QWebEnginePage* pageOf(QWidget& player)
    {
        auto* view = player.findChild<QWebEngineView*>();
        return view ? view->page() : nullptr;
    }

    // The value of a test probe in the page's main frame.
    static QVariant evaluate(QWebEnginePage& page, const QString& script)
    {
        bool done = false;
        QVariant result;
        page.runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, webVideoWaitMs)) << script.toStdString();
        return result;
    }

    static bool waitForPage(QWebEnginePage& page, const QString& condition)
    {
        return QTest::qWaitFor([&] { return evaluate(page, condition).toBool(); }, webVideoWaitMs);
    }

    static inline std::optional<TestCertificate> s_identity;
    std::unique_ptr<LocalHttpsServer> m_server;
    bool m_servesPlayer = true;
    // The test plays the engine's part on the session's video fields: its
    // quiet hold's mute, an id from a hand-edited state file.
    RingingSession& engineSession() { return *std::const_pointer_cast<RingingSession>(m_harness.session()); }

    EngineHarness m_harness;
    VideoPlayerSetup m_setup;
    std::vector<VideoState> m_states;
    Connection m_watch;
};

TEST_F(WebVideoPlayerTest, ThePagesStatesReachTheSessionInOrderAndAFrameCannotPost)
{
    auto player = makePlayer();
    ASSERT_TRUE(player);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_states.size() >= 2; }, webVideoWaitMs));
    EXPECT_EQ(m_states, (std::vector<VideoState>{VideoState::playing, VideoState::paused}));
    EXPECT_EQ(m_setup.session->videoID(), sampleVideoId) << "a frame's error reached the session";
    QWebEnginePage* page = pageOf(*player);
    ASSERT_TRUE(page);
    EXPECT_EQ(evaluate(*page, "fakePlayer.volume").toInt(), 100);
    EXPECT_TRUE(evaluate(*page, "fakePlayer.playing === true").toBool());
    EXPECT_TRUE(evaluate(*page, "fakePlayer.muted === false").toBool());
    // Only the page's own document was ever loaded.
    EXPECT_EQ(m_server->targets, (QList<QByteArray>{"/iframe_api", "/frame"}));
}

// The page's scripts, the service's player among them, share the page's
// world: the bridge's transport and token must not be in it, or a script
// could wrap the transport, read the token off the page's next message and
// post anything, or call the bridge object's other methods.
TEST_F(WebVideoPlayerTest, APageScriptCannotReachTheBridge)
{
    auto player = makePlayer();
    ASSERT_TRUE(player);
    QWebEnginePage* page = pageOf(*player);
    ASSERT_TRUE(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_states.size() >= 2; }, webVideoWaitMs));

    const QVariant reached = evaluate(*page, R"((function () {
        window.sniffed = [];
        var transport = window.qt && window.qt.webChannelTransport;
        if (transport) {
            var send = transport.send;
            transport.send = function (m) { window.sniffed.push(m); send.call(transport, m); };
            send.call(transport, JSON.stringify({ type: 6, object: 'yt', method: 'deleteLater', args: [], id: 90 }));
        }
        webkit.messageHandlers.yt.postMessage({ state: 1 });
        return !!transport || typeof QWebChannel !== 'undefined';
    })())");
    EXPECT_FALSE(reached.toBool()) << "the page's world sees the web channel";
    // The page's own message still arrives, by the window message alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_states.size() >= 3; }, webVideoWaitMs));
    EXPECT_EQ(m_states.back(), VideoState::playing);
    EXPECT_EQ(evaluate(*page, "window.sniffed.length").toInt(), 0);
}

TEST_F(WebVideoPlayerTest, TheMuteWishFollowsTheSession)
{
    engineSession().setVideoMuted(true);
    auto player = makePlayer();
    ASSERT_TRUE(player);
    QWebEnginePage* page = pageOf(*player);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitForPage(*page, "window.fakePlayer !== undefined && fakePlayer.playing === true"));
    EXPECT_TRUE(evaluate(*page, "fakePlayer.muted").toBool()) << "a session silent from the start starts muted";
    engineSession().setVideoMuted(false);
    EXPECT_TRUE(waitForPage(*page, "fakePlayer.muted === false"));
    engineSession().setVideoMuted(true);
    EXPECT_TRUE(waitForPage(*page, "fakePlayer.muted === true"));
}

TEST_F(WebVideoPlayerTest, AnErrorDropsTheVideoAndTheSoundComesBack)
{
    m_servesPlayer = false;
    const float alarmVolume = static_cast<float>(m_setup.session->alarm().volume);
    EXPECT_FLOAT_EQ(m_harness.audio.volume, 0.0f) << "the video carries the ring while it may still start";
    auto player = makePlayer();
    ASSERT_TRUE(player);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_setup.session->videoID(); }, webVideoWaitMs));
    EXPECT_FLOAT_EQ(m_harness.audio.volume, alarmVolume);
}

TEST_F(WebVideoPlayerTest, TheWebViewSurvivesARebuildAndGoesWithTheRing)
{
    auto player = makePlayer();
    ASSERT_TRUE(player);
    QPointer<QWebEngineView> view = player->findChild<QWebEngineView*>();
    ASSERT_TRUE(view);
    QPointer<QWebEnginePage> page = view->page();
    QPointer<QWebEngineProfile> profile = page->profile();
    EXPECT_TRUE(profile->isOffTheRecord());
    ASSERT_TRUE(waitForPage(*page, "window.fakePlayer !== undefined"));
    evaluate(*page, "window.sameDocument = true");

    // The ring screen rebuilds while the same video rings: the next player
    // takes the same view over, without a reload.
    player.reset();
    player = makePlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->findChild<QWebEngineView*>(), view.data());
    EXPECT_TRUE(evaluate(*page, "window.sameDocument === true").toBool());

    // The ring moves on from the video: its player goes, and the web engine's
    // part with it.
    m_harness.solveAll();
    ASSERT_NE(m_setup.session->phase(), RingingSession::Phase::ringing);
    player.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view && !page && !profile; }, webVideoWaitMs));
}

TEST_F(WebVideoPlayerTest, ANewRingWithTheSameVideoGetsANewWebView)
{
    auto player = makePlayer();
    ASSERT_TRUE(player);
    QPointer<QWebEngineView> view = player->findChild<QWebEngineView*>();
    ASSERT_TRUE(view);
    QPointer<QWebEngineProfile> profile = view->page()->profile();
    player.reset();

    auto next = std::make_shared<RingingSession>(m_setup.session->alarm(), 1, RingingSession::Phase::ringing,
                                                 std::vector<MissionType>{}, false, RingingSession::Trigger::scheduled,
                                                 m_harness.sounds, std::make_shared<testing::FakeRingingActions>());
    next->setVideoID(sampleVideoId);
    VideoPlayerSetup nextSetup = m_setup;
    nextSetup.session = next;
    std::unique_ptr<QWidget> nextPlayer(module().createPlayer(nextSetup));
    ASSERT_TRUE(nextPlayer);
    EXPECT_FALSE(view) << "the old ring's view was not torn down first";
    EXPECT_TRUE(nextPlayer->findChild<QWebEngineView*>());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !profile; }, webVideoWaitMs));
    nextPlayer.reset();
}

// What a hostile script in the page might try: leave the page, open a window,
// ask for permissions, start a download.
TEST_F(WebVideoPlayerTest, TheContentCannotLeaveOpenWindowsOrGetPermissions)
{
    auto player = makePlayer();
    ASSERT_TRUE(player);
    QWebEnginePage* page = pageOf(*player);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitForPage(*page, "window.fakePlayer !== undefined"));
    int downloads = 0;
    bool downloadCancelled = false;
    QObject::connect(page->profile(), &QWebEngineProfile::downloadRequested, page,
                     [&](QWebEngineDownloadRequest* download) {
                         ++downloads;
                         downloadCancelled = download->state() == QWebEngineDownloadRequest::DownloadCancelled;
                     });

    EXPECT_TRUE(evaluate(*page, "window.open('/popup') === null").toBool());
    evaluate(*page, R"(
        window.sameDocument = true;
        Notification.requestPermission().then(function (r) { window.notice = r; });
        navigator.geolocation.getCurrentPosition(function () { window.where = 'granted'; },
                                                 function (e) { window.where = e.code; });
        var link = document.createElement('a');
        link.href = 'data:text/plain,hello';
        link.download = 'hello.txt';
        document.body.appendChild(link);
        link.click();
        location.href = '/elsewhere';
        setTimeout(function () { fetch('/after'); }, 500);
    )");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->targets.contains("/after"); }, webVideoWaitMs));
    EXPECT_TRUE(evaluate(*page, "window.sameDocument === true").toBool());
    EXPECT_FALSE(m_server->targets.contains("/elsewhere"));
    EXPECT_FALSE(m_server->targets.contains("/popup"));
    EXPECT_TRUE(waitForPage(*page, "window.notice === 'denied'"));
    EXPECT_TRUE(waitForPage(*page, "window.where === 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads > 0; }, webVideoWaitMs));
    EXPECT_TRUE(downloadCancelled);
}

TEST_F(WebVideoPlayerTest, AStoredIdThatIsNoIdRingsWithTheSound)
{
    engineSession().setVideoID("dQw4w9WgX'Q");
    auto player = makePlayer();
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->findChild<QWebEngineView*>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_setup.session->videoID(); }, webVideoWaitMs));
    EXPECT_TRUE(m_server->targets.isEmpty());
}

// The idle program must not map the web engine: only the module links it.
TEST(WebVideoModule, TheProgramDoesNotLinkTheWebEngine)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(QUELLORA_BINARY_DIR "/bin/dovrel")});
    ASSERT_TRUE(readelf.waitForFinished(webVideoWaitMs));
    const QByteArray needed = readelf.readAllStandardOutput();
    ASSERT_TRUE(needed.contains("NEEDED")) << needed.toStdString();
    EXPECT_FALSE(needed.contains("WebEngine")) << needed.toStdString();
    EXPECT_FALSE(needed.contains("Qt6Quick")) << needed.toStdString();
}

} // namespace
} // namespace quellora::platform
