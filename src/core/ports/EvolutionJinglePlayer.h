#pragma once

#include "core/ports/Clock.h"

namespace quellora {

// The music of the companion's evolution, as the ring's end and the evolution scene need it.
class EvolutionJinglePlayer {
public:
    virtual ~EvolutionJinglePlayer() = default;

    // Plays the jingle so that its beginning falls on `start`: later if that
    // moment is ahead, at once and that far in if it has passed.
    virtual void play(TimePoint start) = 0;

    // Silences the jingle at once (nothing happens when it is not playing).
    virtual void stop() = 0;
};

} // namespace quellora
