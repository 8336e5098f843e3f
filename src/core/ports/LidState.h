#pragma once

namespace quellora {

// Whether the built-in display's lid is closed.
class LidState {
public:
    virtual ~LidState() = default;

    // False when the state cannot be read.
    virtual bool lidIsClosed() const = 0;
};

} // namespace quellora
