// The cache of prepared sprites: one draw record per sprite asset, so that every
// particle, prop and HUD item showing a sprite shares the lists built for it; and the
// sprite draw's render state, whose alpha compare is cleared for every sprite type.
#include "port/Patches/SpritePatches.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/RetiredTextures.h"

#include "core1/heap.h"
#include "core2/sprite/spritedraw.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kTypeKeepCombine = -1;

using PreparedList = std::vector<std::pair<const void*, SpriteDrawState*>>;
// Sprite asset and its record, in the order they were built; kept for the whole
// process, so the records stay reachable until the cache is cleared.
PreparedList& sPrepared = *new PreparedList;

constexpr int32_t kBehaviourAlphaCompare = 58;

void ClearAlphaCompare(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == kBehaviourAlphaCompare) {
        *args->result = true;
    }
}

ListenerID sAlphaCompare = LISTENER_ID_NONE;
void SpritePatches_Init() {
    PortFeature_Switch(&sAlphaCompare, PortEventIds::VanillaBehavior, ClearAlphaCompare, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
}
RegisterInitFunc sSpritePatchesInit(SpritePatches_Init, {});

} // namespace

SpriteDrawState* SpritePatches_FindReplacement(void* sprite) {
    if (sprite == nullptr) {
        return nullptr;
    }
    for (const auto& [asset, record] : sPrepared) {
        if (asset == sprite) {
            return record;
        }
    }
    // The lists are built with no combine of their own and the sprite's own display
    // size; the draw state the callers set stays as it was.
    sprite_draw_state_push();
    sprite_type_set(kTypeKeepCombine);
    sprite_param_set(sprite_width(sprite), sprite_height(sprite));
    SpriteDrawState* record = sprite_frames_to_textures(sprite);
    sprite_draw_state_pop();
    if (record != nullptr) {
        sPrepared.emplace_back(sprite, record);
    }
    return record;
}

void SpritePatches_ClearTextureCache(void) {
    // Display lists already sent may still call a record's lists: each is freed once
    // the frames begun before now have been shown.
    for (const auto& entry : sPrepared) {
        RetiredTextures_Keep(std::shared_ptr<const void>(entry.second, heap_free), nullptr);
    }
    sPrepared.clear();
}
