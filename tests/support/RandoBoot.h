#pragma once
// A randomized file in the running game: the randomizer's events and world units set up
// before the harness boots, with the randomizer on, a manual seed and every shuffle
// option from the empty honeycombs on; then a new file started in slot 0 the way the
// game select starts one.
#include <string>

namespace qztest {

// Before GameLoopHarness::Boot.
void RandoBootPrepare(const std::string& seed);
// Loads slot 0 as a new randomized file and starts it (its start animation is not
// played). Game thread.
void RandoStartFile();
// After GameLoopHarness::Shutdown: unregisters the object behaviours and forgets the
// randomizer's events.
void RandoShutDown();

} // namespace qztest
