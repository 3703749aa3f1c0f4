// Stand-in for the save manager: no save file is read and no listener registered.
#include "port/Save/SaveManager.h"

void SaveManager_Init() {}
