// Stand-in for the save manager: no save file is read and no listener registered;
// save files are named as they are, without a folder.
#include "port/Save/SaveManager.h"

void SaveManager_Init() {}

std::string SaveManager_GetSavePath(const std::string& fileName) {
    return fileName;
}
