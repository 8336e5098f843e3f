#pragma once

#include <ostream>

namespace quellora::app::selftest {

// "--selftest": runs every check group on fixed values and a few harmless
// readings of this machine, prints the report on `out` and returns the exit
// status (0 all passed, 1 otherwise). It never reads or writes the user's
// state, sounds, units or settings, never plays a sound and never reaches the
// network.
int run(int argc, char** argv, std::ostream& out);

} // namespace quellora::app::selftest
