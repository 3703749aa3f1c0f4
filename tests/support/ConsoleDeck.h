#pragma once
// The console control deck installed in a test's context the way the program installs
// it, so that window input reaches the deck; and what the deck hands the game.
#include "support/ContextFixture.h"

#include <cstdint>

namespace qztest {

// Installs a console control deck in the context and initialises it, which puts a
// controller on port 1.
void InstallConsoleDeck(ContextScope& context);
// The buttons the context's deck writes into port 1's record now.
uint16_t PortOneButtons(ContextScope& context);

} // namespace qztest
