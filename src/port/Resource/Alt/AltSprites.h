#pragma once
// HD copies of sprite chunks: when the game draws a chunk whose texture an HD pack
// holds under "alt/", the chunk's pooled path is drawn instead of its texels. The
// HUD's creature heads, one sprite in five colours, first look for a copy named after
// the head's colour.
#include <cstdint>

// Init hook: listens to "ResolveSpriteHdPath" and "OnWimbitHeadDraw".
void AltSprites_Register();
void AltSprites_OnResolveSpriteHdPath(void* event);
// Remembers the head's colour for the next chunk resolved on this thread.
void AltSprites_OnWimbitHeadDraw(void* event);
// The pooled path to draw for chunk, or null; takes this thread's pending colour.
const char* AltSprites_ResolveChunk(const void* chunk);
// The caller holds the chunk-name registry's mutex for these two.
bool AltSprites_HasAltFile(const char* name);
const char* AltSprites_ResolveColourVariant(const char* name, int32_t colour);
