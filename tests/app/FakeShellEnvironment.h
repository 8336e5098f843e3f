/*
 * Answers the shell's questions from plain public fields and notes most of its requests by name in
 * one list, so a test can check what was asked for and in which order. Setting a field tells
 * nobody; completing the onboarding is the one request that changes a field and then calls
 * stateChanged(). Work that would finish later is left to the test, which runs the kept callback
 * when it wants the answer to arrive.
 */
#pragma once

#include "app/ShellEnvironment.h"

#include <functional>
#include <string>
#include <vector>

namespace quellora::testing {

// A shell environment whose facts a test sets and whose requests it records.
class FakeShellEnvironment final : public app::ShellEnvironment {
public:
    void attachShell(app::ShellCallbacks* callbacks) override { shell = callbacks; }

    void startEngine() override
    {
        calls.push_back("startEngine");
        // The request is noted before the hook runs, so whatever the hook sets off is listed after
        // "startEngine".
        if (onStartEngine)
            onStartEngine();
    }
    void startIdleGuard() override { calls.push_back("startIdleGuard"); }
    void startUpdates() override { calls.push_back("startUpdates"); }
    void syncLaunchAgent() override { calls.push_back("syncLaunchAgent"); }

    bool isRingingActive() const override { return ringing; }
    bool isSnoozePending() const override { return snoozePending; }
    // The time asked about is ignored: a test that moves its clock has to change the field as
    // well.
    std::optional<NextAlarm> nextAlarm(TimePoint) const override { return next; }
    std::optional<bool> showNextAlarmInMenuBar() const override { return showNextAlarm; }
    bool showInTaskbar() const override { return taskbar; }
    bool onboardingComplete() const override { return onboarded; }
    int companionStage() const override { return stage; }
    bool gardenWilted() const override { return wilted; }
    std::optional<std::string> idleGuardStatus() const override { return idleGuard; }
    std::optional<UpdateOffer> updateOffer() const override { return offer; }
    bool hasUpdateFeed() const override { return feed; }
    bool updateFeedAnswered() const override { return answered; }
    std::string currentVersion() const override { return "0.1.0"; }

    void refreshDecayIfNeeded() override { calls.push_back("refreshDecay"); }
    void checkForUpdates(UpdateCheck check, std::function<void()> done) override
    {
        const bool force = check == UpdateCheck::forced;
        calls.push_back(force ? "checkForUpdates(force)" : "checkForUpdates");
        // Only a forced check keeps its callback, and a second one replaces the first. The
        // callback of an ordinary check is dropped without being called.
        if (force && done)
            pendingCheck = std::move(done);
    }
    void installOfferedUpdate() override { calls.push_back("installOfferedUpdate"); }
    void completeOnboarding() override
    {
        // The flag changes first, so whoever reads it in answer to stateChanged() already finds it
        // true.
        onboarded = true;
        stateChanged();
    }

    void stopIdleGuard() override { calls.push_back("stopIdleGuard"); }
    void stopAllLidProtection() override { calls.push_back("stopAllLidProtection"); }
    void restoreRingVolume() override { calls.push_back("restoreRingVolume"); }
    void persistState() override { calls.push_back("persistState"); }

    bool ringing = false;
    bool snoozePending = false;
    std::optional<NextAlarm> next;
    std::optional<bool> showNextAlarm;
    bool taskbar = true;
    bool onboarded = true;
    int stage = 0;
    bool wilted = false;
    std::optional<std::string> idleGuard;
    std::optional<UpdateOffer> offer;
    bool feed = false;
    bool answered = false;
    std::function<void()> pendingCheck;
    // What the engine does as it starts (a snooze kept from the last run).
    std::function<void()> onStartEngine;
    // Null until attachShell() is called, and not owned here.
    app::ShellCallbacks* shell = nullptr;
    std::vector<std::string> calls;
};

} // namespace quellora::testing
