// The rule checks of the self-test, run in process with the program's own
// effect sounds and decoder, and with the import fixture taken away or broken.
#include "app/selftest/RuleChecks.h"
#include "core/selftest/SelfTestReport.h"
#include "platform/sound/LazyAudioDecoder.h"
#include "platform/sound/PulseEffectSounds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <vector>

namespace quellora::app::selftest {
namespace {

// Every line the rule checks print when all pass, in order.
const std::vector<std::string> allPassing = {
    "✅ one-shot fires in the future",
    "✅ one-shot keeps requested time",
    "✅ monday alarm lands on Monday",
    "✅ first wake → streak 1",
    "✅ consecutive day → streak 2",
    "✅ skipped day → streak resets to 1",
    "✅ longest streak remembered",
    "✅ growth accumulated",
    "✅ click bonus adds growth",
    "✅ persistence round-trips alarms",
    "✅ persistence round-trips garden",
    "✅ synth tone buffer is non-empty",
    "✅ tone 'Classic' renders",
    "✅ tone 'Radar' renders",
    "✅ tone 'Chimes' renders",
    "✅ tone 'Beacon' renders",
    "✅ tone 'Siren' renders",
    "✅ tone 'Pulse' renders",
    "✅ legacy custom sound requires re-import",
    "✅ legacy custom sound cannot trigger a file permission prompt",
    "✅ managed custom sound resolves inside Dovrel",
    "✅ custom sound is copied into the private library",
    "✅ unreferenced custom sound can be removed",
    "✅ calendar entries = 2 days × 2 times",
    "✅ calendar has gentle 06:55",
    "✅ calendar has fire 07:00",
    "✅ monday maps to launchd weekday 1",
    "✅ wednesday maps to launchd weekday 3",
    "✅ overnight adds one launch per repeat day",
    "✅ overnight 12h before 07:00 is 19:00",
    "✅ overnight crossing midnight shifts to prior weekday",
    "✅ one-shot adds no calendar entries",
    "✅ guard is active inside the window",
    "✅ guard is quiet before the window",
    "✅ guard is active up to the last minute",
    "✅ window end is exclusive",
    "✅ guard is quiet on an unselected day",
    "✅ overnight window covers the evening",
    "✅ overnight window covers the small hours of the next day",
    "✅ overnight window stops at its end",
    "✅ overnight window doesn't leak into its own morning",
    "✅ equal start and end means all day",
    "✅ no selected day never fires",
    "✅ idle guard round-trips",
    "✅ idle guard round-trips its days",
    "✅ guard rings at the threshold",
    "✅ guard stays quiet below the threshold",
    "✅ a guard that never rang is armed",
    "✅ guard won't ring twice inside the gap",
    "✅ guard re-arms once the gap has passed",
    "✅ guard re-arms even if nobody touched the computer since the ring",
    "✅ cooldown counts down",
    "✅ state saved before the idle guard still decodes",
    "✅ idle guard defaults to off",
    "✅ alarm ring limit defaults to 15 min",
    "✅ idle ring limit defaults to 5 min",
    "✅ settings saved before auto-silence keep the default",
    "✅ an idle guard saved before auto-silence keeps the default",
    "✅ 'Never' is preserved, not treated as unset",
    "✅ a weekday alarm keeps its streak over the weekend",
    "✅ Friday then Monday is a 2-day streak",
    "✅ a day skipped the night before neither breaks nor grows the streak",
    "✅ a missed alarm day still breaks the streak",
    "✅ skipping at 7:00 for 8:20 counts as being up",
    "✅ skipping at 5:00 for 8:20 is just a skip",
    "✅ skipping the night before is just a skip",
};

// Splits on newlines. A final newline adds no extra entry, but a blank line in the middle stays as
// an empty string: "a\n\nb\n" gives "a", "" and "b". The comparison with withSummary() relies on
// that.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs the rule checks through the report, as the driver does, and gives the
// printed lines and the exit status.
struct RuleChecksRun {
    std::vector<std::string> lines;
    int exitStatus = 0;
};

// Each call makes its own stream, report and decoder, so failures counted in one run do not carry
// over into the next.
RuleChecksRun runRuleChecks(const std::string& effectSoundsFolder)
{
    std::ostringstream out;
    quellora::selftest::SelfTestReport report(out);
    platform::LazyAudioDecoder decoder;
    ruleChecks(report.printer(), RuleCheckResources{effectSoundsFolder, decoder});
    // Has to come before the stream is read below, or the blank line and the summary would be
    // absent from the result.
    report.printSummary();
    return {linesOf(out.str()), report.exitStatus()};
}

// Takes the lines by value, so the shared allPassing list stays unchanged. The empty string stands
// for the blank line printed before the summary.
std::vector<std::string> withSummary(std::vector<std::string> lines, const std::string& summary)
{
    lines.push_back("");
    lines.push_back(summary);
    return lines;
}

// A private temporary folder and data folder for the test's run, so that what
// the checks leave behind (or create where they must not) shows.
struct RuleChecksTest : ::testing::Test {
    QTemporaryDir scratch;
    // Read while the fixture is being constructed, which is before SetUp() replaces the variables,
    // so these hold the values to put back.
    QByteArray savedTemp = qgetenv("TMPDIR");
    QByteArray savedData = qgetenv("XDG_DATA_HOME");

    void SetUp() override
    {
        // If this fails, googletest skips the test body but still runs TearDown(), which then
        // writes back the values saved above.
        ASSERT_TRUE(scratch.isValid());
        QDir(scratch.path()).mkpath(QStringLiteral("tmp"));
        QDir(scratch.path()).mkpath(QStringLiteral("data"));
        // The environment belongs to the whole process, so it has to be changed before the checks
        // run and put back afterwards for the tests that follow.
        qputenv("TMPDIR", scratch.filePath(QStringLiteral("tmp")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toLocal8Bit());
    }

    void TearDown() override
    {
        restore("TMPDIR", savedTemp);
        restore("XDG_DATA_HOME", savedData);
    }

    static void restore(const char* name, const QByteArray& value)
    {
        // qgetenv gives a null array for a variable that was not set. Testing isNull() and not
        // isEmpty() keeps the two cases apart: an unset variable is removed again, one set to an
        // empty text gets that empty text back.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    // Names whatever lies in the private temporary folder; an empty list means the checks cleaned
    // up after themselves.
    QStringList leftInTemp() const
    {
        return QDir(scratch.filePath(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};

TEST_F(RuleChecksTest, EveryCheckPassesInOrderAndLeavesNothingBehind)
{
    // Uses the effect sounds the program itself would use, so this test needs that folder to hold
    // a sound the import check can read.
    const RuleChecksRun run = runRuleChecks(platform::installedEffectSoundsFolder());

    EXPECT_EQ(run.lines, withSummary(allPassing, "All checks passed."));
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(leftInTemp(), QStringList()) << "the import folder is removed at the end";
    // The data folder itself was made by SetUp(), so only the Dovrel folder inside it would show
    // that the checks wrote to the library.
    EXPECT_FALSE(QDir(scratch.filePath(QStringLiteral("data/Dovrel"))).exists())
        << "the user's library is only ever a path";
}

TEST_F(RuleChecksTest, AnImportFixtureThatIsMissingOrBrokenFailsItsOneLineAndTheRun)
{
    std::vector<std::string> expected;
    // Derives the expected output from the passing list. The line about copying becomes the
    // failure line in the same place, and the line about removal is dropped, since without an
    // imported sound there is nothing to remove. The result is one line shorter, with the rest in
    // the same order.
    for (const auto& line : allPassing) {
        if (line == "✅ custom sound is copied into the private library")
            expected.push_back("❌ custom sound import fixture is available");
        else if (line != "✅ unreferenced custom sound can be removed")
            expected.push_back(line);
    }
    // The dropped check is not reported at all, so it does not count as a failure and the total is
    // 1.
    expected = withSummary(expected, "1 check(s) failed.");

    // The folder does exist, as it is created below; it is the sound inside it that is missing.
    const QString missing = scratch.filePath(QStringLiteral("missing"));
    const QString broken = scratch.filePath(QStringLiteral("broken"));
    QDir(scratch.path()).mkpath(QStringLiteral("missing"));
    QDir(scratch.path()).mkpath(QStringLiteral("broken"));
    QFile notAudio(broken + QStringLiteral("/dov-welcome.wav"));
    ASSERT_TRUE(notAudio.open(QIODevice::WriteOnly));
    notAudio.write("RIFF, but nothing a decoder can read");
    // Closing writes out the buffered bytes, so the checks find the full contents when they open
    // the file.
    notAudio.close();

    for (const QString& folder : {missing, broken}) {
        // Both folders go through the same expectations, so the trace tells which of them a
        // failure belongs to.
        SCOPED_TRACE(folder.toStdString());
        const RuleChecksRun run = runRuleChecks(folder.toStdString());
        // An absent file and an unreadable one must look the same from outside: same lines, same
        // exit status.
        EXPECT_EQ(run.lines, expected);
        EXPECT_EQ(run.exitStatus, 1);
        // The clean-up has to happen when the import fails as well. Checking inside the loop also
        // shows that the second run starts with an empty folder.
        EXPECT_EQ(leftInTemp(), QStringList());
    }
}

} // namespace
} // namespace quellora::app::selftest
