#pragma once

#include "ProgramUnderTest.h"
#include "support/qt/OwnXServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

// The real program started on an X server of the test's own (Xvfb), with a
// home of the test's own: the data, config and runtime folders in `home`.
struct XvfbProgramFixture : ::testing::Test {
    QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QString screen = QStringLiteral("1280x800x24"); // the X server's one screen
    std::unique_ptr<quellora::testing::OwnXServer> server;
    QString display;
    QTemporaryDir home;

    void SetUp() override
    {
        if (xvfb.isEmpty() || xdotool.isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        server = std::make_unique<quellora::testing::OwnXServer>(screen);
        ASSERT_FALSE(server->display().isEmpty()) << "Xvfb named no display";
        display = QString::fromLatin1(server->display());
        ASSERT_TRUE(home.isValid());
        for (const char* sub : {"data/Dovrel", "config", "runtime"})
            QDir(home.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // What the program and the X server said: for a program that never
    // showed a window, it tells the program's fault from the server's.
    std::string whatWasSaid(QProcess& program)
    {
        return program.readAllStandardError().toStdString() + "\nX server on " + display.toStdString()
               + (server->running() ? " still runs" : " has ended") + "; it said: " + server->errors().toStdString();
    }

    // Watches this display for the first paint of a window, seen by the X
    // server; started and ready to see it before the program it watches.
    std::unique_ptr<QProcess> startFirstPaintProbe()
    {
        auto probe = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        probe->setProcessEnvironment(env);
        probe->start(firstPaintProbe, {QStringLiteral("60")});
        EXPECT_TRUE(probe->waitForStarted(10000));
        EXPECT_TRUE(probe->waitForReadyRead(30000)) << probe->readAllStandardError().toStdString();
        EXPECT_EQ(probe->readLine().trimmed(), "ready") << probe->readAllStandardError().toStdString();
        return probe;
    }

    // The program with `arguments`, on this display and home only (no Wayland,
    // no session bus).
    std::unique_ptr<QProcess> startProgram(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        process->setProcessEnvironment(env);
        process->start(programUnderTest, arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }
};
