/*
 * Exercises the rule that one clock runs per user, with real locks and sockets in temporary
 * folders. An InstanceGate either takes the lock and becomes primary, or sends its request to the
 * socket where the primary's ActivationServer listens. That hand-off blocks, so a launch that this
 * thread's event loop must serve runs on a second thread. Further tests cover the request and
 * answer lines as text, the launch tokens, and a server beset by silent connections or out of
 * descriptors. The first gate has to claim before a server can listen at its socketPath().
 */
#include "RuntimeFolder.h"
#include "core/util/Log.h"
#include "platform/shell/ActivationServer.h"
#include "platform/shell/HandOffRequest.h"
#include "platform/shell/InstanceGate.h"
#include "platform/shell/LaunchActivation.h"
#include "platform/shell/LocalSocketAddress.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {
namespace {

// A later launch on a thread of its own (the hand-off blocks) while the
// event loop serves it.
InstanceGate::Outcome launchBeside(const LaunchTokens& tokens,
                                   InstanceGate::Request request = InstanceGate::Request::bringForward,
                                   HandOffAnswer* answer = nullptr)
{
    // -1 stands for a launch still under way; the wait below takes any value from 0 up as its end.
    std::atomic<int> outcome{-1};
    std::thread second([&] {
        InstanceGate gate("com.dovrel.test");
        const auto claimed = gate.claimOrHandOff(request, tokens);
        if (answer)
            *answer = gate.answer();
        // Stored last, so the answer is already in place when the waiting thread sees the launch
        // as ended.
        outcome = static_cast<int>(claimed);
    });
    (void)QTest::qWaitFor([&] { return outcome >= 0; }, 60000);
    // The thread holds references to this function's locals, so it has to be finished before they
    // go.
    second.join();
    return static_cast<InstanceGate::Outcome>(outcome.load());
}

TEST(InstanceGuardTest, AFolderAnotherCouldHavePlantedIsPassedOverForOneInTheHome)
{
    RuntimeFolder runtime;
    const QString target = runtime.folder.filePath(QStringLiteral("private"));
    ASSERT_TRUE(QDir().mkdir(target));
    ::chmod(target.toLocal8Bit().constData(), 0700);
    // The link's target is private and the user's own, so the link itself is the only thing to
    // object to.
    const QString link = runtime.folder.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(target, link));
    // The mode is set by chmod, as what mkdir gives depends on the umask. 0755 lets others enter,
    // which is enough to pass the folder over even though they cannot write to it.
    const QString open = runtime.folder.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ::chmod(open.toLocal8Bit().constData(), 0755);
    struct Case {
        const char* name;
        QString folder;
    };
    std::vector<Case> cases{{"a link to a private folder", link}, {"a folder others may enter", open}};
    // Only root can give a folder to another user, so an ordinary run leaves this case out.
    if (::getuid() == 0) {
        const QString foreign = runtime.folder.filePath(QStringLiteral("foreign"));
        ASSERT_TRUE(QDir().mkdir(foreign));
        ::chmod(foreign.toLocal8Bit().constData(), 0700);
        ASSERT_EQ(::chown(foreign.toLocal8Bit().constData(), 65534, 65534), 0);
        cases.push_back({"another user's folder", foreign});
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        testing::ScopedEnv environment;
        environment.set("XDG_RUNTIME_DIR", test.folder.toLocal8Bit());
        auto folder = runtimeDirectory();
        ASSERT_TRUE(folder) << folder.message();
        EXPECT_TRUE(QString::fromStdString(*folder).startsWith(runtime.cache.path() + QStringLiteral("/dovrel-")))
            << *folder;
        struct stat info {};
        // lstat() does not follow links, so a link to a good folder would fail the check for a
        // directory below.
        ASSERT_EQ(::lstat(folder->c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);

        // Every launch agrees on it: the second hands off to the first.
        InstanceGate first("com.dovrel.test");
        ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
        InstanceGate second("com.dovrel.test");
        // Nobody listens on the first gate's socket here, so what is asked is just that the second
        // does not become primary too.
        EXPECT_NE(second.claimOrHandOff(), InstanceGate::Outcome::primary);
        // The refused folder must not have been touched either, not even to leave a lock in it.
        EXPECT_FALSE(QFile::exists(test.folder + QStringLiteral("/com.dovrel.test.lock")));
    }
}

// However a later launch's environment places the socket, it meets the lock
// beside the state file: it hands off, or at worst says that it got no
// answer, and never becomes a second clock.
TEST(InstanceGuardTest, LaunchesWhoseEnvironmentsPlaceTheSocketElsewhereStillMakeOneClock)
{
    enum class Route { withoutRuntimeFolder, otherHostName, cacheFolderMovedAway };
    struct Case {
        const char* name;
        Route route;
        // What the later launch should get. Primary is not among the cases, since that would make
        // two clocks.
        InstanceGate::Outcome later;
    };
    const Case cases[] = {
        {"a launch without XDG_RUNTIME_DIR beside one with it (a terminal, cron)", Route::withoutRuntimeFolder,
         InstanceGate::Outcome::handedOff},
        {"a launch whose cache holds another folder for the host (its name changed)", Route::otherHostName,
         InstanceGate::Outcome::handedOff},
        {"the socket's folder renamed away after the start", Route::cacheFolderMovedAway,
         InstanceGate::Outcome::notAnswered},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RuntimeFolder runtime;
        testing::ScopedEnv firstEnvironment;
        // On these two routes the first clock has no runtime folder and puts its socket into the
        // cache, where a changed or moved cache folder can hide it. On the remaining route it is
        // the later launch that lacks the runtime folder.
        if (test.route != Route::withoutRuntimeFolder)
            firstEnvironment.set("XDG_RUNTIME_DIR", "");
        InstanceGate first("com.dovrel.test");
        ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
        ActivationServer server;
        ASSERT_TRUE(server.listen(QString::fromStdString(first.socketPath())));
        QSignalSpy activations(&server, &ActivationServer::activationRequested);

        QTemporaryDir otherCache;
        testing::ScopedEnv laterEnvironment;
        const QDir cache(runtime.cache.path());
        switch (test.route) {
        case Route::withoutRuntimeFolder:
            laterEnvironment.set("XDG_RUNTIME_DIR", "");
            break;
        case Route::otherHostName:
            laterEnvironment.set("XDG_CACHE_HOME", otherCache.path().toLocal8Bit());
            break;
        case Route::cacheFolderMovedAway: {
            const QStringList made = cache.entryList({QStringLiteral("dovrel-*")}, QDir::Dirs);
            // With exactly one such folder it has to be the one holding the socket, so renaming it
            // surely takes the socket's path away.
            ASSERT_EQ(made.size(), 1);
            // The server goes on listening, but its old path leads nowhere. The later launch still
            // meets the held lock, hence notAnswered and not primary.
            ASSERT_TRUE(QDir().rename(cache.filePath(made.first()), cache.filePath(QStringLiteral("moved"))));
            break;
        }
        }
        EXPECT_EQ(launchBeside({}), test.later);
        // A hand-off has to arrive exactly once, and a launch that reports no answer must not have
        // activated the clock behind its own back.
        EXPECT_EQ(activations.count(), test.later == InstanceGate::Outcome::handedOff ? 1 : 0);
    }
}

TEST(InstanceGuardTest, AClockOfAnEarlierVersionLockingOnlyBesideItsSocketIsHandedOffTo)
{
    RuntimeFolder runtime;
    // What a clock of an earlier version holds: the lock beside its socket.
    const QByteArray earlierLock = runtime.folder.filePath(QStringLiteral("com.dovrel.test.lock")).toLocal8Bit();
    // A lock from flock() belongs to this one opening of the file. The gate opens the file again
    // and is shut out, although both are in the same process.
    const int held = ::open(earlierLock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ActivationServer earlier;
    ASSERT_TRUE(earlier.listen(runtime.folder.filePath(QStringLiteral("com.dovrel.test.socket"))));
    QSignalSpy activations(&earlier, &ActivationServer::activationRequested);
    EXPECT_EQ(launchBeside({}), InstanceGate::Outcome::handedOff);
    EXPECT_EQ(activations.count(), 1);
    // Nor does it keep the lock beside the state from the next clock.
    ::close(held);
    // The earlier server is still listening at this point, so the new clock becomes primary by the
    // free lock and not because the socket is silent.
    InstanceGate next("com.dovrel.test");
    EXPECT_EQ(next.claimOrHandOff(), InstanceGate::Outcome::primary);
}

TEST(InstanceGuardTest, WithNoFolderForItsSocketTheClockStillHoldsItsLock)
{
    RuntimeFolder runtime;
    // A full home, and /tmp/dovrel-<uid> made first by another user.
    const InstanceGate::Places nowhere{
        .dataFolder = runtime.data.filePath(QStringLiteral("Dovrel")).toStdString(),
        .runtimeFolder = [] { return Result<std::string>::failure("no private folder for the activation socket"); },
    };
    // The lock alone decides who is the clock. Without a folder the gate is still primary, only
    // with an empty socketPath(), so nobody can reach it.
    InstanceGate first("com.dovrel.test", nowhere);
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    EXPECT_TRUE(first.socketPath().empty());
    InstanceGate later("com.dovrel.test", nowhere);
    // The held lock keeps this launch from starting, and with no socket to ask at, it can only
    // report that it got no answer.
    EXPECT_EQ(later.claimOrHandOff(), InstanceGate::Outcome::notAnswered);
}

TEST(InstanceGuardTest, AFolderForTheSocketThatCannotBeMadeIsLogged)
{
    RuntimeFolder runtime;
    // A folder cannot be made below a regular file, whoever asks. Taking away write permission
    // instead would not stop root.
    QFile inTheWay(runtime.folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    testing::ScopedEnv environment;
    environment.set("XDG_RUNTIME_DIR", "");
    environment.set("XDG_CACHE_HOME", inTheWay.fileName().toLocal8Bit() + "/cache");
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one is put back right after the call,
    // before the vector can go.
    const auto previous = log::setSink([&lines](const std::string& line, log::Level) { lines.push_back(line); });
    const QTemporaryDir temporary; // in the place of /tmp
    const auto folder = runtimeDirectory(temporary.path().toStdString());
    log::setSink(previous);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("could not create") != std::string::npos;
    })) << "the home had no room, and nothing said so";
}

TEST(InstanceGuardTest, ALockAnotherUserCouldHaveMadeOrMovedIsRefusedNotRunWithout)
{
    RuntimeFolder runtime;
    const QDir data(runtime.data.path());
    struct Case {
        const char* name;
        QString folder;                            // the data folder
        std::function<void(const QString&)> plant; // given the lock file's path
        const char* said;
    };
    ASSERT_TRUE(data.mkpath(QStringLiteral("open")));
    ::chmod(data.filePath(QStringLiteral("open")).toLocal8Bit().constData(), 0777);
    QFile inTheWay(data.filePath(QStringLiteral("file")));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    // Makes the folder the lock will lie in. The gate would otherwise make it itself, but then
    // nothing could be planted there beforehand.
    const auto makeFolderOf = [](const QString& lock) { QDir().mkpath(QFileInfo(lock).path()); };
    std::vector<Case> cases{
        {"a folder above that others may write to",
         data.filePath(QStringLiteral("open/Dovrel")),
         {},
         "writable by other users"},
        {"a link in the lock's place", data.filePath(QStringLiteral("link/Dovrel")),
         [&](const QString& lock) {
             // The link leads to an ordinary file that would open without trouble, so the expected
             // failure can only come from refusing to follow it.
             makeFolderOf(lock);
             QFile::link(inTheWay.fileName(), lock);
         },
         "could not open"},
        {"a lock file others may write to", data.filePath(QStringLiteral("shared/Dovrel")),
         [&](const QString& lock) {
             makeFolderOf(lock);
             // Created first and opened up by chmod afterwards, since the umask may strip the
             // write bits for others at creation.
             QFile file(lock);
             (void)file.open(QIODevice::WriteOnly);
             ::chmod(lock.toLocal8Bit().constData(), 0666);
         },
         "writable by other users"},
        {"a FIFO in the lock's place", data.filePath(QStringLiteral("fifo/Dovrel")),
         [&](const QString& lock) {
             // On Linux a FIFO can be opened for reading and writing much like a file, so it takes
             // a look at the file's type to turn it down.
             makeFolderOf(lock);
             ::mkfifo(lock.toLocal8Bit().constData(), 0600);
         },
         "not a regular file"},
        // Stands for a disk without room for the lock file.
        {"a data folder that cannot be made", data.filePath(QStringLiteral("file/Dovrel")), {}, "could not create"},
    };
    if (::getuid() == 0) {
        cases.push_back({"a data folder of another user's", data.filePath(QStringLiteral("foreign/Dovrel")),
                         [&](const QString& lock) {
                             makeFolderOf(lock);
                             ::chown(QFileInfo(lock).path().toLocal8Bit().constData(), 65534, 65534);
                         },
                         "belongs to another user"});
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Only the data folder differs from the user's usual places, so a failure has to come from
        // the lock and not from the socket's folder.
        const InstanceGate::Places places{.dataFolder = test.folder.toStdString(),
                                          .runtimeFolder = InstanceGate::usersPlaces().runtimeFolder};
        const QString lock = test.folder + QStringLiteral("/com.dovrel.test.lock");
        if (test.plant)
            test.plant(lock);
        InstanceGate gate("com.dovrel.test", places);
        // The outcome has to be failed and not primary: a clock that cannot rely on its lock does
        // not run without it. The text tells the cases apart, so one refusal cannot stand in for
        // another.
        EXPECT_EQ(gate.claimOrHandOff(), InstanceGate::Outcome::failed);
        EXPECT_NE(gate.failure().find(test.said), std::string::npos) << gate.failure();
    }
}

TEST(InstanceGuardTest, ADataFolderReachedThroughALinkLocksTheSameFile)
{
    RuntimeFolder runtime;
    const QDir data(runtime.data.path());
    ASSERT_TRUE(data.mkpath(QStringLiteral("real")));
    ASSERT_TRUE(QFile::link(data.filePath(QStringLiteral("real")), data.filePath(QStringLiteral("linked"))));
    // Builds places that differ only in how the data folder is spelled, once through the link and
    // once directly.
    const auto placesIn = [&](const char* folder) {
        return InstanceGate::Places{.dataFolder = data.filePath(QLatin1String(folder)).toStdString() + "/Dovrel",
                                    .runtimeFolder = InstanceGate::usersPlaces().runtimeFolder};
    };
    InstanceGate first("com.dovrel.test", placesIn("linked"));
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary) << first.failure();
    InstanceGate later("com.dovrel.test", placesIn("real"));
    // The two paths differ as text but lead to the same file, so the lock is found held. No server
    // listens, which makes the outcome notAnswered.
    EXPECT_EQ(later.claimOrHandOff(InstanceGate::Request::stayInBackground), InstanceGate::Outcome::notAnswered);
}

// A clock that is stopped (SIGSTOP) or stuck takes no launch: its queue
// fills, or a launch gets in and no answer comes. Either way a launch gives
// up after a few seconds, and is no second clock.
TEST(InstanceGuardTest, AClockThatTakesNoLaunchHoldsALaunchAFewSecondsAndNoLonger)
{
    RuntimeFolder runtime;
    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    const auto address = LocalSocketAddress::of(first.socketPath());
    ASSERT_TRUE(address);
    // A bare socket takes the place of an ActivationServer: connections can queue on it, but
    // nothing ever accepts or answers them.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listener, address->address(), address->length()), 0);
    // With a backlog of 0 the queue is full after very few connections, so the loop below gets
    // there quickly.
    ASSERT_EQ(::listen(listener, 0), 0);
    for (const bool queueFull : {true, false}) {
        SCOPED_TRACE(queueFull ? "its queue full" : "nobody answering");
        std::vector<int> queued;
        if (queueFull) {
            for (int i = 0; i < 32; ++i) {
                // Non-blocking, so that connect() on a full queue fails at once. A blocking one
                // would hang the test right here.
                const int knock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                // Kept before connecting, so the socket whose connect() fails is closed along with
                // the others.
                queued.push_back(knock);
                // The first refusal means that the queue is full. The count of 32 merely bounds
                // the attempts.
                if (::connect(knock, address->address(), address->length()) != 0)
                    break;
            }
        }
        std::atomic<int> outcome{-1};
        std::thread later([&] {
            InstanceGate gate("com.dovrel.test");
            outcome = static_cast<int>(gate.claimOrHandOff());
        });
        // The result is kept and checked only after join(), since leaving the test with the thread
        // still running would end the whole program.
        const bool ended = QTest::qWaitFor([&] { return outcome >= 0; }, 60000);
        if (!ended)
            ::shutdown(listener, SHUT_RDWR); // lets a launch stuck in connect() go
        later.join();
        EXPECT_TRUE(ended) << "the launch waited on the clock";
        EXPECT_EQ(outcome, static_cast<int>(InstanceGate::Outcome::notAnswered));
        for (const int knock : queued)
            ::close(knock);
    }
    ::close(listener);
}

TEST(InstanceGuardTest, AQuitFromTheCommandLineGetsTheClocksOwnAnswerAndBringsNothingForward)
{
    RuntimeFolder runtime;
    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    ActivationServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(first.socketPath())));
    QSignalSpy activations(&server, &ActivationServer::activationRequested);
    HandOffAnswer decided = HandOffAnswer::done;
    int asked = 0;
    // The handler returns whatever the round below has put into decided, so the launch should hear
    // exactly that value back.
    server.setQuitHandler([&] {
        ++asked;
        return decided;
    });
    for (const auto answer :
         {HandOffAnswer::refusedWhileSnoozed, HandOffAnswer::refusedWhileRinging, HandOffAnswer::done}) {
        decided = answer;
        // Starts as done, so hearing either refusal shows that the answer really travelled from
        // the handler to the launch.
        HandOffAnswer heard = HandOffAnswer::done;
        // Tokens are passed along on purpose: even with them, a quit must not count as an
        // activation. A refusal is still handedOff, because the clock did answer.
        EXPECT_EQ(launchBeside({"token", ""}, InstanceGate::Request::quit, &heard), InstanceGate::Outcome::handedOff);
        EXPECT_EQ(heard, answer);
    }
    // One question per launch: a refusal does not make the launch ask again.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(activations.count(), 0);
}

TEST(InstanceGuardTest, ASocketPathTooLongForAnAddressStillReachesTheClockWithTheLaunchTokens)
{
    RuntimeFolder runtime;
    QString deep = runtime.folder.path();
    // Each turn adds 19 characters. From a path of 20, seven turns give 153, which leaves the
    // socket's path well beyond what an address can hold.
    while (deep.size() < 150)
        deep += QStringLiteral("/a-folder-deep-down");
    // The deepest folder is made private below; otherwise it would be passed over for one in the
    // cache and the long path would go untried.
    ASSERT_TRUE(QDir().mkpath(deep));
    ::chmod(deep.toLocal8Bit().constData(), 0700);
    testing::ScopedEnv environment;
    environment.set("XDG_RUNTIME_DIR", deep.toLocal8Bit());

    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    // A Unix socket address on Linux has 108 bytes for its path, so this one cannot be written
    // into it directly.
    ASSERT_GT(first.socketPath().size(), 108u);
    ActivationServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(first.socketPath())));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(first.socketPath()))) << "the socket is where it was asked";
    QSignalSpy activations(&server, &ActivationServer::activationRequested);

    const LaunchTokens tokens{"gnome-shell/Quellora/2-13-vm_TIME991", "vm-launch_TIME77"};
    EXPECT_EQ(launchBeside(tokens), InstanceGate::Outcome::handedOff);
    ASSERT_EQ(activations.count(), 1);
    // Both tokens have to arrive unchanged and in their own fields, not merely the fact of an
    // activation.
    EXPECT_EQ(activations.first().first().value<LaunchTokens>(), tokens);
}

TEST(InstanceGuardTest, AClockOfAnOlderVersionIsAskedAgainWithoutTheTokens)
{
    RuntimeFolder runtime;
    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    // What a clock before the tokens answered: "ok" to its two lines only.
    QLocalServer older;
    ASSERT_TRUE(older.listen(QString::fromStdString(first.socketPath())));
    std::vector<QByteArray> lines;
    QObject::connect(&older, &QLocalServer::newConnection, &older, [&] {
        // One signal may stand for several waiting connections, so they are taken until none is
        // left.
        while (QLocalSocket* client = older.nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::readyRead, client, [&lines, client] {
                // A line may arrive in pieces. Nothing is consumed until it is complete, and the
                // next readyRead looks again.
                if (!client->canReadLine())
                    return;
                const QByteArray line = client->readLine();
                lines.push_back(line);
                // A line with a token does not match and gets no answer, just a closed connection.
                // That is what should make the launch ask again in the old form.
                if (line == "activate\n")
                    client->write("ok\n");
                // Closing waits for the "ok" still to be written. It follows the first line, so
                // the second request needs a connection of its own.
                client->disconnectFromServer();
            });
        }
    });
    EXPECT_EQ(launchBeside({"token-1", ""}), InstanceGate::Outcome::handedOff);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QByteArray("activate token=token-1\n"));
    EXPECT_EQ(lines[1], QByteArray("activate\n"));
}

TEST(HandOffRequestTest, RequestLinesKeepTheOldFormAndCarryTokensThatCanTravel)
{
    using Kind = HandOffRequest::Kind;
    struct Case {
        HandOffRequest request;
        std::string line;
    };
    // Background and quit requests leave their tokens out. A token that cannot travel is dropped
    // while the request itself still goes.
    const Case cases[] = {
        {{Kind::bringForward, {}}, "activate\n"},
        {{Kind::background, {"ignored", "ignored"}}, "background\n"},
        {{Kind::quit, {"ignored", "ignored"}}, "quit\n"},
        {{Kind::bringForward, {"abc", ""}}, "activate token=abc\n"},
        {{Kind::bringForward, {"", "id_TIME5"}}, "activate startup-id=id_TIME5\n"},
        {{Kind::bringForward, {"a b", "x\ny"}}, "activate\n"}, // would break the line
        // The limit is the value's, on both sides: the longest that goes is
        // taken whole, and one longer is not sent at all.
        {{Kind::bringForward, {std::string(200, 't'), std::string(200, 's')}},
         "activate token=" + std::string(200, 't') + " startup-id=" + std::string(200, 's') + "\n"},
        {{Kind::bringForward, {std::string(201, 't'), std::string(201, 's')}}, "activate\n"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(requestLine(test.request), test.line);
        // The line is read back as well, so that writer and reader cannot drift apart.
        const auto parsed = parseRequestLine(test.line);
        ASSERT_TRUE(parsed) << test.line;
        EXPECT_EQ(parsed->kind, test.request.kind);
        // Tokens are compared only where the line carries them. A bare "activate" may stand for
        // tokens that were dropped, and the other two kinds never send any.
        if (test.request.bringForward() && test.line != "activate\n") {
            EXPECT_EQ(parsed->tokens, test.request.tokens) << test.line;
        }
    }
    // The reader keeps to the limit by itself: at 201 characters it refuses the whole line, and
    // does not shorten the token or skip it.
    EXPECT_FALSE(parseRequestLine("activate token=" + std::string(201, 't') + "\n"));
    const auto both = parseRequestLine("activate token=t-1 startup-id=s-2\n");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->tokens, (LaunchTokens{"t-1", "s-2"}));
    const auto later = parseRequestLine("activate screen=2 token=t-1\n");
    ASSERT_TRUE(later) << "a later version's field is passed over";
    EXPECT_EQ(later->tokens, (LaunchTokens{"t-1", ""}));
    // Close misses: no line end, a longer word, two spaces, a field without "=" or without a name,
    // an unknown word, and something after a request that takes no fields.
    for (const char* garbage : {"activate", "activated\n", "activate  token=x\n", "activate token\n", "activate =x\n",
                                "open sesame\n", "background \n", "quit now\n", ""})
        EXPECT_FALSE(parseRequestLine(garbage)) << garbage;

    // Each answer has to survive being written and read back, or a refusal could be heard as
    // something else.
    for (const auto answer :
         {HandOffAnswer::done, HandOffAnswer::refusedWhileRinging, HandOffAnswer::refusedWhileSnoozed})
        EXPECT_EQ(parseAnswerLine(answerLine(answer)), answer);
    EXPECT_EQ(answerLine(HandOffAnswer::done), "ok\n") << "what every earlier version answered";
    // Without its line end an answer may have been cut short, so it does not count.
    EXPECT_FALSE(parseAnswerLine("ok"));
}

TEST(HandOffRequestTest, TheLaunchersTokensAreReadFromTheEnvironment)
{
    testing::ScopedEnv environment;
    environment.set("XDG_ACTIVATION_TOKEN", "wayland-token");
    // A value with a space would break the request line. It is dropped by itself, and the
    // activation token beside it stays.
    environment.set("DESKTOP_STARTUP_ID", "has space_TIME1");
    EXPECT_EQ(launchTokensFromEnvironment(), (LaunchTokens{"wayland-token", ""}));
}

TEST(HandOffRequestTest, WaylandTakesTheStartupIdWhereThereIsNoActivationToken)
{
    // GNOME Shell 43 gives a program it launches only the startup id, and
    // takes it back as the activation token.
    EXPECT_EQ((LaunchTokens{"token", "gnome-shell/Quellora/1_TIME5"}).waylandToken(), "token");
    // The startup id steps in only for an empty activation token; where both are there, the token
    // wins.
    EXPECT_EQ((LaunchTokens{"", "gnome-shell/Quellora/1_TIME5"}).waylandToken(), "gnome-shell/Quellora/1_TIME5");
    EXPECT_EQ((LaunchTokens{}).waylandToken(), "");
}

TEST(LaunchActivationTest, TheStartupIdsTimeIsItsTimeEnding)
{
    EXPECT_EQ(LaunchActivation::startupTime("gnome-shell/Quellora/2-13-vm_TIME4567"), 4567u);
    // The last "_TIME" counts, not the first, and its number is the largest that fits in 32 bits.
    EXPECT_EQ(LaunchActivation::startupTime("a_TIME1_TIME4294967295"), 4294967295u);
    // There is no time without digits, with a letter after them, one past the 32-bit limit, or at
    // 0.
    for (const char* without : {"", "no-time", "x_TIME", "x_TIME12a", "x_TIME4294967296", "x_TIME0"})
        EXPECT_FALSE(LaunchActivation::startupTime(without)) << without;
}

// Connected local sockets that say nothing, held by the test.
struct SilentClients {
    std::vector<std::unique_ptr<QLocalSocket>> sockets;
    // Connects one socket after another and gives each up to 10 seconds, going on even if one does
    // not get through. The sockets stay open for as long as the object lives.
    explicit SilentClients(const QString& path, int count)
    {
        for (int i = 0; i < count; ++i) {
            // Held by pointer because a QLocalSocket can be neither copied nor moved when the
            // vector grows.
            sockets.push_back(std::make_unique<QLocalSocket>());
            QLocalSocket& socket = *sockets.back();
            socket.connectToServer(path);
            // The server's loop runs meanwhile and takes what it will.
            (void)QTest::qWaitFor([&socket] { return socket.state() == QLocalSocket::ConnectedState; }, 10000);
        }
    }
};

// Counts this process's open descriptors. QDir::System is needed for the entries that lead to
// sockets and pipes. Listing the folder may itself add one, which cancels out when two counts are
// subtracted.
int openDescriptors()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

TEST(ActivationServerLimitsTest, IdleConnectionsGiveWayToALaunchAndAreNeverAllHeldOpen)
{
    RuntimeFolder runtime;
    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    const QString path = QString::fromStdString(first.socketPath());
    // No idle connection is dropped for its silence while the test runs: the
    // launch gets in only by taking the place of one.
    ActivationServer server(nullptr, std::chrono::minutes(10));
    ASSERT_TRUE(server.listen(path));
    QSignalSpy activations(&server, &ActivationServer::activationRequested);
    // Taken after listen() and before the clients, so the listening socket is not put down to the
    // connections.
    const int before = openDescriptors();
    // More than are served at once, fewer than fit in its queue besides.
    constexpr int silent = 14;
    SilentClients idle(path, silent);
    int most = 0;
    (void)QTest::qWaitFor(
        [&] {
            // Both ends of each connection are in this process, so the clients' own 14 are taken
            // off. With 20 before and 42 now, 42 - 20 - 14 leaves 8 for the server.
            most = std::max(most, openDescriptors() - before - silent);
            // Never satisfied on purpose: the wait then lasts its full 200 ms and keeps sampling,
            // and the highest count is what matters.
            return false;
        },
        200);
    EXPECT_EQ(launchBeside({}), InstanceGate::Outcome::handedOff);
    EXPECT_EQ(activations.count(), 1);
    // Sampled once more, as the launch may have changed what the server holds.
    most = std::max(most, openDescriptors() - before - silent);
    // Had the server held all the silent connections open, this would have come to 14.
    EXPECT_LE(most, 8 + 2) << "held by the server at once";
    // Shows that the sampling saw the server's ends at all; a count stuck at 0 would meet the
    // upper bound for nothing.
    EXPECT_GT(most, 0);
}

// Takes every free descriptor of the process until released.
class DescriptorDrought {
public:
    // Lowers the soft limit first and then fills it. The hard limit stays as it was, which is what
    // allows release() to raise the soft one again.
    DescriptorDrought()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        // A handful above those in use, so that filling them is quick.
        rlimit lowered = m_limit;
        // With 30 as the highest descriptor in use the limit becomes 46, so new ones can go no
        // higher than 45. The smaller value is taken, so the limit is never raised here.
        lowered.rlim_cur = std::min<rlim_t>(m_limit.rlim_cur, static_cast<rlim_t>(highestDescriptor() + 16));
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        // dup() hands out the lowest free number, so gaps below the highest are filled too. It
        // fails once none is left, which ends the loop.
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0))
            m_taken.push_back(fd);
    }
    ~DescriptorDrought() { release(); }
    // May be called before the destructor, which calls it again.
    void release()
    {
        for (const int fd : m_taken)
            ::close(fd);
        // Emptied so that a second call cannot close numbers that have meanwhile been given to
        // something else.
        m_taken.clear();
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }

private:
    // The entries in this folder are named by descriptor number. The highest is wanted and not the
    // count, since the limit applies to the numbers and there may be gaps.
    static int highestDescriptor()
    {
        int highest = 0;
        for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
            highest = std::max(highest, name.toInt());
        return highest;
    }
    rlimit m_limit{};
    std::vector<int> m_taken;
};

TEST(ActivationServerLimitsTest, OutOfDescriptorsTheServerRestsAndServesTheLaunchOnceThereAreSome)
{
    RuntimeFolder runtime;
    const QString path = runtime.folder.filePath(QStringLiteral("activation.socket"));
    ActivationServer server;
    ASSERT_TRUE(server.listen(path));
    QSignalSpy activations(&server, &ActivationServer::activationRequested);
    // Connected before the drought, as a socket needs a descriptor of its own. waitForConnected()
    // does not turn the server's event loop, so the connection is still waiting to be accepted.
    QLocalSocket launch;
    launch.connectToServer(path);
    ASSERT_TRUE(launch.waitForConnected(5000));
    launch.write("activate\n");
    // Pushes the request out now, so it is already there when the server at last accepts.
    launch.flush();

    std::atomic<int> wakes{0};
    // Exists only as the connection's context: deleting it ends the counting, while the event
    // dispatcher lives on.
    auto counter = std::make_unique<QObject>();
    // awake is emitted whenever the event loop comes out of its wait, so the count shows whether
    // the loop rests or spins.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, counter.get(),
                     [&wakes] { ++wakes; });
    {
        // Confined to this block, so the descriptors and the old limit are back before the waits
        // further down.
        DescriptorDrought drought;
        // A server woken at once for the waiting launch each time would
        // wake the loop many thousand times over this while.
        QTest::qWait(1500);
        EXPECT_LT(wakes.load(), 200) << "the loop spun while out of descriptors";
        // Shows that the drought did bite: without a free descriptor the launch cannot have been
        // accepted.
        EXPECT_EQ(activations.count(), 0);
    }
    counter.reset();
    // Nothing here prompts the server again, so it has to come back to the waiting connection of
    // its own accord.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }, 20000));
    // The expected "ok" with its line end is three bytes. A socket closed early also ends the
    // wait, and the comparison below then fails without sitting out the 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return launch.bytesAvailable() >= 3 || !launch.isOpen(); }, 20000));
    EXPECT_EQ(launch.readAll(), QByteArray("ok\n"));
}

} // namespace
} // namespace quellora::platform
