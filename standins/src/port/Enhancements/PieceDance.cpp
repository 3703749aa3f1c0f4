// Stand-in for the collectible dance's choices: the dance stays as the game plays it.
#include "port/Enhancements/PieceDance.h"

void PieceDance_RequestSkip(void) {}
void PieceDance_SetAnimationList(const int32_t*, int32_t) {}
