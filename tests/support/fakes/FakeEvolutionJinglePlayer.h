/*
 * Logs the start moment of each jingle asked for and counts the stops, without playing anything.
 */
#pragma once

#include "core/ports/EvolutionJinglePlayer.h"

#include <vector>

namespace quellora::testing {

class FakeEvolutionJinglePlayer final : public EvolutionJinglePlayer {
public:
    void play(TimePoint start) override { plays.push_back(start); }
    void stop() override { ++stops; }

    std::vector<TimePoint> plays;
    int stops = 0;
};

} // namespace quellora::testing
