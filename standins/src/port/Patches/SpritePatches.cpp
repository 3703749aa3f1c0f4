// Stand-in for the sprite patches: no sprite has a prepared draw record yet.
#include "port/Patches/SpritePatches.h"

SpriteDrawState* SpritePatches_FindReplacement(void*) {
    return nullptr;
}
