// Stand-in for the extraction check at start-up: start-up goes on with whatever game
// archive exists.
#include "port/Engine.h"

void GameEngine::RunExtract(int, char**) {}
