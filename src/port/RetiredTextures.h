#pragma once
// Texture memory the game has let go of while display lists may still name it: a
// graphics task already sent, or the one being built, can be drawn again and again by
// frame pacing until the next task is presented. A retired block is kept until every
// graphics task the game had begun when it was retired has been presented, then freed
// on the presenting thread, which also drops the converted textures made from it (a
// later block at the same address must not show the old picture).
//
// RetiredTextures_Keep is for the game thread; RetiredTextures_TaskPresented for the
// thread that presents the tasks. Blocks that were never released are freed at exit.
#include <cstddef>
#include <cstdint>
#include <memory>

// Keeps block alive until the graphics task being built now has been presented;
// texture is the address display lists name it by (the texels), used to drop its
// converted textures; null for a block that holds no texels (display lists only). A
// null block is ignored.
void RetiredTextures_Keep(std::shared_ptr<const void> block, const void* texture);

// As RetiredTextures_Keep, for a block of bytes from begin holding many textures,
// their texels or palettes: every converted texture is dropped when it is freed.
void RetiredTextures_KeepRange(std::shared_ptr<const void> block, const void* begin, size_t bytes);

// The presented graphics task had this sequence number (1 for the first task the
// game sent, 0 for a task without one): frees what was kept for it and for earlier
// tasks. Answers the number of blocks freed.
size_t RetiredTextures_TaskPresented(uint64_t sequence);

// Blocks still kept.
size_t RetiredTextures_Count();
