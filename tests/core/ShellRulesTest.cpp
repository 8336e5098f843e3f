/*
 * Checks the small decisions behind the command line, the menu bar icon, quitting and the build
 * number, all with plain values. The command line, mood and build number functions are asked for
 * one answer per input, with nothing carried over. QuitAndReopen is the exception: it remembers a
 * pending Quit and when the window was hidden, so in its two tests every expectation depends on
 * the calls before it. Times are handed in as arguments, so no test waits for a clock.
 */
#include "core/shell/BuildInfo.h"
#include "core/shell/CommandLineMode.h"
#include "core/shell/QuitAndReopen.h"
#include "core/shell/StatusItemRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellora {
namespace {

// The order that counts is the one inside findCommandLineMode, not the order of the arguments. In
// the second case --selftest stands last, after a mode and its value, and still wins; likewise
// --render-evolution beats the --preview-evolution before it.
TEST(CommandLineModeTest, FirstModeInTableOrderWinsAnywhereInTheList)
{
    struct Case {
        std::vector<std::string> arguments;
        std::optional<CommandLineMode> mode;
    };
    const std::vector<Case> cases = {
        {{"dovrel"}, std::nullopt},
        {{"dovrel", "--preview-mission", "math", "--selftest"}, CommandLineMode::selfTest},
        {{"dovrel", "--preview-mission"}, CommandLineMode::previewMission},
        {{"dovrel", "--preview-evolution", "--render-evolution", "out"}, CommandLineMode::renderEvolution},
        {{"dovrel", "--preview-evolution", "--from", "2"}, CommandLineMode::previewEvolution},
        {{"dovrel", "--preview-hardcore-check", "--progress", "0.5"}, CommandLineMode::previewHardcoreCheck},
        {{"dovrel", "--check-update-feed"}, CommandLineMode::checkUpdateFeed},
        {{"dovrel", "--check-update-feed", "--selftest"}, CommandLineMode::selfTest},
        // Not modes: another letter case, a value glued on, a prefix.
        {{"dovrel", "--SelfTest"}, std::nullopt},
        {{"dovrel", "--selftest=1"}, std::nullopt},
        {{"dovrel", "--preview"}, std::nullopt},
        {{"dovrel", "-selftest"}, std::nullopt},
    };
    // The last argument labels a failure, so a case with an empty list would break back(); each
    // list therefore holds at least the program name.
    for (const auto& c : cases)
        EXPECT_EQ(findCommandLineMode(c.arguments), c.mode) << c.arguments.back();
}

// Help wins over version even when it comes second, and both are found behind a mode flag, so a
// caller that asks for them first never has to start the mode.
TEST(CommandLineModeTest, HelpAndVersionAreExactFlagsThatComeBeforeEveryMode)
{
    struct Case {
        std::vector<std::string> arguments;
        std::optional<InformationRequest> request;
    };
    const std::vector<Case> cases = {
        {{"dovrel"}, std::nullopt},
        {{"dovrel", "--help"}, InformationRequest::help},
        {{"dovrel", "--version"}, InformationRequest::version},
        {{"dovrel", "--version", "--help"}, InformationRequest::help},
        {{"dovrel", "--selftest", "--version"}, InformationRequest::version},
        {{"dovrel", "--preview-mission", "--help"}, InformationRequest::help},
        // The modes' rule: another case or a glued value is no flag.
        {{"dovrel", "--Help"}, std::nullopt},
        {{"dovrel", "--help=modes"}, std::nullopt},
        {{"dovrel", "--VERSION"}, std::nullopt},
        {{"dovrel", "-h"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findInformationRequest(c.arguments), c.request) << c.arguments.back();

    const std::string usage = usageText();
    for (const char* flag : {"--selftest", "--preview-hardcore-check", "--preview-mission", "--render-evolution",
                             "--preview-evolution", "--progress", "--seconds", "--idle", "--screen", "--dark",
                             "--difficulty", "--from", "--to", "--max-bytes", "--quit"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    // findCommandLineMode accepts this flag, as the table in the test above shows, so leaving it
    // out of the usage text is deliberate and a new internal mode needs the same care.
    EXPECT_EQ(usage.find("--check-update-feed"), std::string::npos) << "the program's own, not for people";
    EXPECT_EQ(versionText("1.4"), "Quellora 1.4\n");
    EXPECT_EQ(versionText(std::nullopt), "Quellora dev\n");
}

// The two arguments of shouldTerminate are ringing and snooze pending. Either one refuses;
// otherwise the answer depends on whether requestUserQuit came first: with it the program ends,
// without it the window only hides.
TEST(QuitAndReopenTest, QuitRuleRefusesWhileRingingOrSnoozingAndOtherwiseOnlyHides)
{
    QuitAndReopen rules;
    EXPECT_EQ(rules.shouldTerminate(false, false), TerminateAnswer::hideToMenuBar) << "Ctrl+Q only hides";
    EXPECT_FALSE(rules.userInitiatedQuit());

    rules.requestUserQuit();
    EXPECT_EQ(rules.shouldTerminate(false, true), TerminateAnswer::refuse) << "snooze pending";
    EXPECT_FALSE(rules.userInitiatedQuit()) << "a refused Quit is forgotten";
    // If the refusal had left the request standing, this call would answer terminateNow and end
    // the program on a mere hide.
    EXPECT_EQ(rules.shouldTerminate(false, false), TerminateAnswer::hideToMenuBar) << "a later Ctrl+Q still hides";

    rules.requestUserQuit();
    EXPECT_EQ(rules.shouldTerminate(true, false), TerminateAnswer::refuse) << "ringing";
    // Asked again because the refusal while ringing used up the request before it.
    rules.requestUserQuit();
    EXPECT_EQ(rules.shouldTerminate(false, false), TerminateAnswer::terminateNow);
}

// markHidden opens a window of 750 ms that includes its start but not its end: 749 ms after hiding
// is still ignored, 750 ms is not.
TEST(QuitAndReopenTest, ReopenIsIgnoredForThreeQuartersOfASecondAfterHiding)
{
    const TimePoint start{Millis(1'000'000)};
    QuitAndReopen rules;
    EXPECT_EQ(rules.shouldReopen(start, true), ReopenAnswer::nothing) << "shown and never hidden";
    EXPECT_EQ(rules.shouldReopen(start, false), ReopenAnswer::openMainWindow) << "no window yet";

    rules.markHidden(start);
    EXPECT_EQ(rules.shouldReopen(start + Millis(500), false), ReopenAnswer::ignore);
    EXPECT_EQ(rules.shouldReopen(start + Millis(749), false), ReopenAnswer::ignore);
    EXPECT_EQ(rules.shouldReopen(start + Millis(750), false), ReopenAnswer::openMainWindow);
    EXPECT_EQ(rules.shouldReopen(start + Millis(1000), true), ReopenAnswer::openMainWindow)
        << "hidden counts even when the desktop reports a window";

    // Showing must clear the hidden mark and the deadline together. The next query lies 100 ms
    // after the hiding, inside the old window, and has to give nothing rather than ignore.
    rules.markShown();
    EXPECT_FALSE(rules.hiddenToMenuBar());
    EXPECT_FALSE(rules.ignoreReopenUntil());
    EXPECT_EQ(rules.shouldReopen(start + Millis(100), true), ReopenAnswer::nothing);
}

// Hours are fractions of a day's 24, so 21:29 is 21.483. Sleep runs from 21.5 up to but not
// including 5.0 and so crosses midnight: an hour is asleep when it is late or early, not both.
// Wilted is decided before the hour is looked at.
TEST(StatusItemRulesTest, MoodFollowsTheHourUnlessWilted)
{
    EXPECT_EQ(menuBarMood(false, 21.0 + 29.0 / 60.0), MenuBarMood::awake);
    EXPECT_EQ(menuBarMood(false, 21.5), MenuBarMood::asleep);
    EXPECT_EQ(menuBarMood(false, 4.0 + 59.0 / 60.0), MenuBarMood::asleep);
    EXPECT_EQ(menuBarMood(false, 5.0), MenuBarMood::awake);
    EXPECT_EQ(menuBarMood(false, 0.0), MenuBarMood::asleep);
    EXPECT_EQ(menuBarMood(true, 12.0), MenuBarMood::wilted);
    EXPECT_EQ(menuBarMood(true, 23.0), MenuBarMood::wilted);
}

TEST(BuildInfoTest, BuildNumberIsAWholeNumberOrTheLargestInteger)
{
    // Text that is no whole number gives the largest integer, so such a build never compares as
    // older than another. The whole text must match: "4.1.2" is not read as 4, a sign needs
    // digits, a leading space is refused and a number too large for 64 bits counts as unreadable.
    constexpr auto none = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(build::parseBuildNumber("412"), 412);
    EXPECT_EQ(build::parseBuildNumber("+7"), 7);
    EXPECT_EQ(build::parseBuildNumber("-3"), -3);
    EXPECT_EQ(build::parseBuildNumber("4.1.2"), none);
    EXPECT_EQ(build::parseBuildNumber(""), none);
    EXPECT_EQ(build::parseBuildNumber("+"), none);
    EXPECT_EQ(build::parseBuildNumber(" 12"), none);
    EXPECT_EQ(build::parseBuildNumber("99999999999999999999999"), none);
    EXPECT_EQ(build::parseBuildNumber(std::nullopt), none);
}

} // namespace
} // namespace quellora
