// Stand-in for the game fixes: no flag is set.
#include "port/Enhancements/GameFixes.h"

bool GameFixes_IsFlagSet() {
    return false;
}
