// Stand-in for the game host: no frame record is kept.
#include "port/Game.h"

void Game_RecordGfxTaskFrame(OSMesg) {}
