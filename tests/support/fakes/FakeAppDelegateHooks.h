/*
 * Records requests to hide the app and to hide or show its menu bar item, so tests can inspect
 * them.
 */
#pragma once

#include "core/ports/AppDelegateHooks.h"

#include <vector>

namespace quellora::testing {

class FakeAppDelegateHooks final : public AppDelegateHooks {
public:
    struct StatusItemCall {
        bool hidden;
        std::optional<Millis> restoreAfter;
    };

    void hideToMenuBar() override { ++hides; }
    void setMenuBarHiddenForSnooze(bool hidden, std::optional<Millis> restoreAfter) override
    {
        // The delay is only logged: no timer runs here, and statusItemHidden keeps its value until
        // the next call.
        statusItemCalls.push_back(StatusItemCall{hidden, restoreAfter});
        statusItemHidden = hidden;
    }

    int hides = 0;
    bool statusItemHidden = false;
    std::vector<StatusItemCall> statusItemCalls;
};

} // namespace quellora::testing
