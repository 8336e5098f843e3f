#pragma once

class QWindow;

namespace quellora::ui {

// What an immersive ring does beyond covering the displays: where the desktop
// allows it, the keyboard stays with the ring window, so typing cannot reach
// another program. An implementation never fails: where the desktop forbids
// something, it does less.
class ScreenImmersion {
public:
    virtual ~ScreenImmersion() = default;

    // An immersive show begins.
    virtual void begin() = 0;
    // Holds the keyboard for `window`, which is mapped and painted. Asked
    // again for the window that has it, it takes the keyboard back if the
    // desktop took it away (X does when the window is hidden for a moment).
    virtual void holdKeyboard(QWindow& window) = 0;
    virtual bool holdsKeyboard() const = 0;
    // Gives the keyboard back; safe when nothing is held.
    virtual void releaseKeyboard() = 0;
};

// For displays that offer nothing beyond full-screen windows (offscreen).
class NoScreenImmersion final : public ScreenImmersion {
public:
    void begin() override {}
    void holdKeyboard(QWindow&) override {}
    bool holdsKeyboard() const override { return false; }
    void releaseKeyboard() override {}
};

} // namespace quellora::ui
