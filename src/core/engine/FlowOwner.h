#pragma once

namespace quellora {

// What the engine's owner answers for its parts: the follow-ups that outlive
// a flow and stand on its holds, and what runs once a flow ends.
class FlowOwner {
public:
    virtual ~FlowOwner() = default;

    virtual bool isSnoozePending() const = 0;
    virtual bool isAwakeCheckPending() const = 0;
    // Serves the work held back behind the flow once nothing is on screen:
    // the one place that decides what runs next.
    virtual void runHeldBack() = 0;
};

} // namespace quellora
