#pragma once

namespace quellora {

// Whether this computer has a lid (a notebook): read once from the system.
class LidPresence {
public:
    virtual ~LidPresence() = default;
    virtual bool hasLid() const = 0;
};

} // namespace quellora
