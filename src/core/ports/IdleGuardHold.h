#pragma once

namespace quellora {

// The Idle Guard's own keep-awake hold ("Quellora: idle guard watching"),
// separate from the ring controller's holds so that neither releases the other's.
class IdleGuardHold {
public:
    virtual ~IdleGuardHold() = default;

    // Keeps the computer from idle sleep until release(); taking a held hold does nothing.
    virtual void take() = 0;
    // Releasing a free hold does nothing.
    virtual void release() = 0;
};

} // namespace quellora
