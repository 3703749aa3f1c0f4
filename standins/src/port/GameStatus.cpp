// Stand-in for the window title: the title stays as the window opened it.
#include "port/GameStatus.h"

void GameStatus_UpdateTitle(int32_t) {}
