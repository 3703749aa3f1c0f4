// The colour steps of the lettered floor tiles.
#include "core2/zwm/shed_tiles.h"

#include "core2/world/collision_mesh.h"

#include <algorithm>

namespace {

// Blends one tile's vertex colours from its timer, which is read here and not advanced. With the
// timer unchanged during a pass, every vertex takes the same branch, and writing the new state
// once per vertex does no harm.
constexpr float kStepTime = 0.5f;

uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

} // namespace

void overlay3_shed_tile_flash_step(int32_t, const QZVertex* source, QZVertex* output, void* state) {
    ShedTile* tile = static_cast<ShedTile*>(state);
    if (tile->timer < kStepTime) {
        const float f = tile->timer * 2.0f;
        // A source red of 100 at 0.25 s has f = 0.5 and gives (100 - 255) * 0.5 + 255 = 177.
        output->r = Channel((source->r - 255.0f) * f + 255.0f);
        output->g = Channel(source->g * f);
        output->b = Channel(source->b * f);
        return;
    }
    output->r = source->r;
    output->g = source->g;
    output->b = source->b;
    tile->state = SHED_TILE_IDLE;
}

void overlay3_shed_tile_glow_step(int32_t, const QZVertex* source, QZVertex* output, void* state) {
    ShedTile* tile = static_cast<ShedTile*>(state);
    const float f = std::max(0.0f, 1.0f - tile->timer * 2.0f);
    // Green is full from the first step; only red and blue fade.
    output->g = 255;
    output->r = Channel(source->r * f);
    output->b = Channel(source->b * f);
    if (tile->timer >= kStepTime) {
        tile->state = SHED_TILE_LIT;
    }
}
