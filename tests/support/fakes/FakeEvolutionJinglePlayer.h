#pragma once

#include "core/ports/EvolutionJinglePlayer.h"

namespace quellora::testing {

class FakeEvolutionJinglePlayer final : public EvolutionJinglePlayer {
public:
    void stop() override { ++stops; }

    int stops = 0;
};

} // namespace quellora::testing
