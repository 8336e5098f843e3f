/*
 * Checks the text written into systemd units and desktop entries, mostly by comparing exact
 * strings for paths with awkward characters. The builders take plain values and return text, or an
 * empty optional for a path they will not write, so most tests touch no files. The last two hand a
 * finished entry to other programs: one to desktop-file-validate, where installed, the other to a
 * launch helper, after which the arguments that arrived are compared with the path that went in.
 */
#include "platform/guards/SystemdUnitText.h"
#include "platform/guards/XdgAutostartEntry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quellora;
using namespace quellora::platform;
using namespace std::chrono;

namespace {

TEST(SystemdUnitText, CalendarValuesAreLocalWeeklyOrDatedTimes)
{
    // Hours and minutes are padded to two digits, so 7 and 5 become 07:05. A weekday entry leaves
    // the date open and repeats each week; a dated one names no weekday and elapses once.
    EXPECT_EQ(onCalendarValue({Weekday::monday, 7, 5}), "Mon *-*-* 07:05:00");
    EXPECT_EQ(onCalendarValue({Weekday::sunday, 0, 0}), "Sun *-*-* 00:00:00");
    EXPECT_EQ(onCalendarValue({2025y / March / 6, 23, 59}), "2025-03-06 23:59:00");
}

TEST(SystemdUnitText, ExecStartQuotesThePathBySystemdRules)
{
    // Behind env the path is an ordinary argument, in which systemd does expand variables, so "$x
    // 5%" becomes "$$x 5%%", whereas "$USER" in the executable's own word stays as it is. The
    // newline is written as \x0a because a real one would end the setting. Relative and empty
    // paths give no value.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/usr/bin/dovrel", R"("/usr/bin/dovrel")"},
        {"/home/a b/dovrel", R"("/home/a b/dovrel")"},
        // Specifiers are expanded in the executable's word; variables are not.
        {"/home/50%/dovrel", R"("/home/50%%/dovrel")"},
        {"/home/$USER/dovrel", R"("/home/$USER/dovrel")"},
        {"/home/a;b/dovrel", R"("/home/a;b/dovrel")"},
        // systemd refuses these in an executable's path: env runs it instead.
        {"/home/a\"b/dovrel", R"(/usr/bin/env -- "/home/a\"b/dovrel")"},
        {"/home/a\\b/dovrel", R"(/usr/bin/env -- "/home/a\\b/dovrel")"},
        {"/home/o'hara/$x 5%/dovrel", R"(/usr/bin/env -- "/home/o'hara/$$x 5%%/dovrel")"},
        {"/home/a\nb/dovrel", R"(/usr/bin/env -- "/home/a\x0ab/dovrel")"},
        {"dovrel", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(execStartValue(path), expected) << path;
}

TEST(SystemdUnitText, TimerHasOneCalendarLinePerEntryToTheSecond)
{
    const auto text = timerUnitText({{Weekday::monday, 7, 30}, {2025y / March / 6, 6, 45}});
    // The newline in front ties the match to the start of a line, and the joined text also proves
    // the order of the entries with nothing between them.
    EXPECT_NE(text.find("\nOnCalendar=Mon *-*-* 07:30:00\nOnCalendar=2025-03-06 06:45:00\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nAccuracySec=1s\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nWantedBy=timers.target\n"), std::string::npos) << text;
}

TEST(SystemdUnitText, ServiceStartsAtTheGraphicalLogin)
{
    // The argument is already quoted, as execStartValue returns it; the unit text only appends
    // --launch-agent.
    const auto text = serviceUnitText(R"("/usr/bin/dovrel")");
    EXPECT_NE(text.find("\nExecStart=\"/usr/bin/dovrel\" --launch-agent\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nWantedBy=graphical-session.target\n"), std::string::npos) << text;
}

TEST(XdgAutostartEntry, ExecArgumentsAreQuotedByTheDesktopEntryRules)
{
    struct Case {
        std::string_view argument;
        std::optional<std::string> written;
    };
    // One backslash in the path becomes two by quoting and four by the string value. A quote,
    // dollar or backtick gains one backslash, which is then doubled. The percent sign is doubled
    // because it starts a field code. No env prefix appears here even for a path with a percent
    // sign: this function writes a single argument.
    const std::vector<Case> cases = {
        {"/usr/bin/dovrel", R"("/usr/bin/dovrel")"},
        {"/opt/my apps/dovrel", R"("/opt/my apps/dovrel")"},
        {"/opt/100%/dovrel", R"("/opt/100%%/dovrel")"},
        // Quoting escapes, then the string value escapes each backslash.
        {R"(/opt/"q"/dovrel)", R"("/opt/\\"q\\"/dovrel")"},
        {"/opt/$HOME`x`/dovrel", R"("/opt/\\$HOME\\`x\\`/dovrel")"},
        {R"(/opt/back\slash/dovrel)", R"("/opt/back\\\\slash/dovrel")"},
        {"/opt/new\nline/dovrel", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopExecArgument(c.argument), c.written) << c.argument;
    EXPECT_FALSE(autostartEntryText("dovrel")) << "a relative path would run whatever PATH finds";
}

TEST(XdgAutostartEntry, TheEntryStartsTheProgramAsOurOwnStartAndValidates)
{
    const auto text = autostartEntryText("/opt/my apps/dovrel");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\nExec=\"/opt/my apps/dovrel\" --launch-agent\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("\nType=Application\n"), std::string::npos) << *text;

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "no desktop-file-validate";
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(autostartEntryName));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text->data(), static_cast<qint64>(text->size()));
    // Closing flushes the buffered text, without which the validator could read an incomplete
    // file.
    file.close();
    QProcess run;
    run.start(validator, {path});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString();
}

TEST(XdgAutostartEntry, AGLibSessionStartsTheProgramWhateverItsPathHolds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString said = folder.filePath(QStringLiteral("arguments"));
    // These hold field codes, shell characters and quotes; the last needs backslash escaping and
    // percent handling at once.
    const QStringList places = {
        QStringLiteral("plain"),       QStringLiteral("with space"),      QStringLiteral("50%"),
        QStringLiteral("100%% %f %u"), QStringLiteral("$HOME `x` \"q\""), QStringLiteral("back\\slash 5%"),
    };
    for (const QString& place : places) {
        SCOPED_TRACE(place.toStdString());
        // The program stands in as a script that writes down how it was started.
        const QString program = folder.filePath(place + QStringLiteral("/dovrel"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes $0 and each argument on its own line, then renames the finished file,
        // so whoever waits for the final name never reads a half-written one.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >\"$SAID.part\"\nmv \"$SAID.part\" \"$SAID\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const auto text = autostartEntryText(program.toStdString());
        ASSERT_TRUE(text);
        const QString entry = folder.filePath(QString::fromLatin1(autostartEntryName));
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text->data(), static_cast<qint64>(text->size()));
        file.close();
        // A result left from the previous place would end the wait below at once and be compared
        // with the wrong path.
        QFile::remove(said);

        QProcess session;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SAID"), said);
        session.setProcessEnvironment(environment);
        session.start(QStringLiteral(DESKTOP_ENTRY_LAUNCH_PROBE), {entry});
        ASSERT_TRUE(session.waitForFinished(30000));
        ASSERT_EQ(session.exitCode(), 0) << session.readAllStandardError().toStdString() << *text;
        // The helper may exit before the program it launched has written anything, so its exit
        // code alone is not enough.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(said); }, 30000)) << *text;
        QFile started(said);
        ASSERT_TRUE(started.open(QIODevice::ReadOnly));
        // Exactly two lines show that the path arrived unsplit and unexpanded, with a single
        // argument after it.
        EXPECT_EQ(QString::fromUtf8(started.readAll()), program + QStringLiteral("\n--launch-agent\n")) << *text;
    }
}

} // namespace
