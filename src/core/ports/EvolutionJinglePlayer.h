#pragma once

namespace quellora {

// The music of the companion's evolution, as far as a ring's end needs it.
class EvolutionJinglePlayer {
public:
    virtual ~EvolutionJinglePlayer() = default;

    // Silences the jingle at once (nothing happens when it is not playing).
    virtual void stop() = 0;
};

} // namespace quellora
