/*
 * Counts immersion starts and changes of keyboard holder in public fields, without touching the
 * real desktop.
 */
#pragma once

#include "ui/ringing/ScreenImmersion.h"

#include <QPointer>
#include <QWindow>

namespace quellora::testing {

// Records what the ring asked of the desktop.
class FakeScreenImmersion final : public ui::ScreenImmersion {
public:
    void begin() override { ++begun; }
    void holdKeyboard(QWindow& window) override
    {
        // Asking again for the same window is no new hold.
        if (holder == &window)
            return;
        holder = &window;
        ++holds;
    }
    bool holdsKeyboard() const override { return !holder.isNull(); }
    void releaseKeyboard() override
    {
        if (holder)
            ++releases;
        holder = nullptr;
    }

    int begun = 0;
    int holds = 0;
    int releases = 0;
    // Becomes null when the window is destroyed, after which a release is not counted.
    QPointer<QWindow> holder;
};

} // namespace quellora::testing
