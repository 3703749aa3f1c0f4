// Stand-in for the game host: no frame record is kept, no task is presented and no
// call is posted.
#include "port/Game.h"

void Game_RecordGfxTaskFrame(OSMesg) {}

void Game_SignalRcpDone(void) {}

void Game_DrainRenderServiceFromPacing(void) {}
