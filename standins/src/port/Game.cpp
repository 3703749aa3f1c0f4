// Stand-in for the game host's loops: no task is presented and no call is posted.
#include "port/Game.h"

void Game_SignalRcpDone(void) {}

void Game_DrainRenderServiceFromPacing(void) {}
