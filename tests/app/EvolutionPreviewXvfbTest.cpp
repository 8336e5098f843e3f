// The real dovrel program's evolution preview on an X server of the test's
// own (Xvfb): a window over the whole screen that Escape ends at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kProgram = QStringLiteral(QUELLORA_BINARY_DIR "/bin/dovrel");

QString run(const QString& program, const QStringList& arguments, const QString& display)
{
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(15000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

struct EvolutionPreviewXvfbTest : ::testing::Test {
    QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    std::unique_ptr<QProcess> server;
    QString display;
    QTemporaryDir home;

    void SetUp() override
    {
        if (xvfb.isEmpty() || xdotool.isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        // -displayfd picks a free display number and writes it to stdout.
        server = std::make_unique<QProcess>();
        server->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        ASSERT_TRUE(server->waitForStarted(10000));
        QElapsedTimer waited;
        waited.start();
        QByteArray number;
        while (!number.contains('\n') && waited.elapsed() < 20000) {
            server->waitForReadyRead(100);
            number += server->readAllStandardOutput();
        }
        ASSERT_TRUE(number.contains('\n')) << "Xvfb named no display";
        display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void TearDown() override
    {
        if (server && server->state() != QProcess::NotRunning) {
            server->terminate();
            if (!server->waitForFinished(5000)) {
                server->kill();
                server->waitForFinished(5000);
            }
        }
    }

    std::unique_ptr<QProcess> startPreview(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        process->setProcessEnvironment(env);
        process->start(kProgram, QStringList{QStringLiteral("--preview-evolution")} + arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // The preview's window once it is mapped, or nothing.
    QString waitForWindow(QProcess& preview)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000 && preview.state() == QProcess::Running) {
            const QString found = run(xdotool,
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), QStringLiteral("^Quellora$")},
                                      display);
            if (!found.isEmpty())
                return found.section(QLatin1Char('\n'), 0, 0);
            QTest::qWait(100);
        }
        return {};
    }
};

TEST_F(EvolutionPreviewXvfbTest, CoversTheScreenAndEscapeEndsItAtOnce)
{
    auto preview = startPreview({QStringLiteral("--from"), QStringLiteral("6"), QStringLiteral("--to"),
                                 QStringLiteral("7")});
    const QString window = waitForWindow(*preview);
    ASSERT_FALSE(window.isEmpty()) << preview->readAllStandardError().toStdString();

    const QString geometry =
        run(xdotool, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, display);
    QMap<QString, int> box;
    for (const QString& line : geometry.split(QLatin1Char('\n')))
        box[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
    EXPECT_EQ(box.value(QStringLiteral("WIDTH")), 1280) << geometry.toStdString();
    EXPECT_EQ(box.value(QStringLiteral("HEIGHT")), 800) << geometry.toStdString();

    // Well before the scene's end.
    EXPECT_EQ(preview->state(), QProcess::Running);
    run(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, display);
    run(xdotool, {QStringLiteral("key"), QStringLiteral("Escape")}, display);
    ASSERT_TRUE(preview->waitForFinished(8000));
    EXPECT_EQ(preview->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(preview->exitCode(), 0);
    EXPECT_TRUE(preview->readAllStandardOutput().isEmpty());
}

} // namespace
