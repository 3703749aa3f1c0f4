// Stand-in for the sprite patches: no replacement, the sprite stands for its own
// draw record.
#include "port/Patches/SpritePatches.h"

SpriteDrawState* SpritePatches_FindReplacement(void* sprite) {
    return static_cast<SpriteDrawState*>(sprite);
}
