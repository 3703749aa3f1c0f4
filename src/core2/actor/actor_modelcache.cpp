// The model cache: one entry per actor id holding the kind's model or sprite, loaded
// on first use and shared by every actor of the id, and aged out when memory runs low.
#include "core1/heap.h"
#include "core1/init.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actors.h"
#include "core2/model/assetfetch.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Patches/SpritePatches.h"

namespace {

// Shares loaded assets through one heap table indexed by actor id, which model_cache_init must
// allocate before a lookup can find an entry. marker_model_get and marker_sprite_get fill an entry
// on demand and stamp its lastUsed frame; model_cache_evict weighs that stamp against the current
// frame to choose what to release. marker_model_peek and actor_model_cached read the table without
// loading or stamping. The cursor and the pinned id carry over from one evict call to the next.
constexpr int32_t kEntries = MODEL_CACHE_ENTRIES;
constexpr int32_t kLastEntry = kEntries - 1;
constexpr int32_t kSpriteAssetKind = 1;
constexpr int32_t kRoomyHeap = 256000;
constexpr int32_t kShortAge = 3;
constexpr int32_t kLongAge = 18;
constexpr int32_t kStepVisits = 40;
constexpr int32_t kModelLoadLine = 1720;

ModelCacheEntry* sEntries;
int32_t sPinnedId;
int32_t sCursor;
// Models loaded since start-up: each load's number is its entry's generation, never
// repeated by a later cache, so no copy of an earlier model passes for a new one's.
uint32_t sLoads;

// Null means no table, a marker without the actor flag, or an id past the end. The flag is tested
// first, so only actor markers reach marker_get_actor.
ModelCacheEntry* EntryOf(const ActorMarker* marker) {
    if (sEntries == nullptr || !(marker->modelFlags & MARKER_IS_ACTOR)) {
        return nullptr;
    }
    const int32_t id = actor_id_of(marker_get_actor(const_cast<ActorMarker*>(marker)));
    return id < kEntries ? &sEntries[id] : nullptr;
}

bool IsModelAsset(int32_t assetId) {
    return assetId != 0 && asset_kind_get(assetId) != kSpriteAssetKind;
}

// The null pointer is what makes the next marker_model_get load again; the generation keeps its
// old number until then.
void DropModel(ModelCacheEntry* entry) {
    if (entry->model != nullptr) {
        asset_release(entry->model);
        entry->model = nullptr;
    }
}

void DropSprite(ModelCacheEntry* entry) {
    if (entry->sprite != nullptr) {
        asset_handle_clear(&entry->sprite, &entry->spriteState);
    }
}

// The actor's vertex copy (the other one when flipped) or its model's vertex block.
void* VertexBlockOf(const ActorRecord* actor, void* model, bool flip) {
    if (model == nullptr || !IsModelAsset(marker_model_id_get(actor->marker))) {
        return nullptr;
    }
    if (actor->optionWord & ACTOR_OPTION_TWO_COPIES) {
        // The != works as an exclusive or: with the select bit set, flip picks copy 0, and with it
        // clear, copy 1. A null copy falls through to the model's own block.
        const bool second = ((actor->optionWord & ACTOR_OPTION_COPY_SELECT) != 0) != flip;
        if (void* copy = actor->vertexCopies[second ? 1 : 0]) {
            return copy;
        }
    }
    return model_vertex_block_get(model);
}

} // namespace

void model_cache_init(void) {
    model_cache_free_all();
    // The memory must be zeroed: a null model or sprite is how an entry says that nothing is
    // loaded.
    sEntries = static_cast<ModelCacheEntry*>(heap_calloc(sizeof(ModelCacheEntry) * kEntries));
    sPinnedId = 0;
    sCursor = 0;
}

void model_cache_free_all(void) {
    if (sEntries == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kEntries; i++) {
        DropModel(&sEntries[i]);
        DropSprite(&sEntries[i]);
    }
    heap_free(sEntries);
    sEntries = nullptr;
    SpritePatches_ClearTextureCache();
}

// Mode 1 checks 40 entries a call. Mode 2 drops what has been idle for more than 3 frames, mode 3
// ignores age, and other modes allow 18 frames. In mode 2 an entry last used in frame 100 stays in
// frame 103 and goes in frame 104.
void model_cache_evict(int32_t mode) {
    int32_t largest = 0;
    heap_largest_free_get(&largest);
    if (sEntries == nullptr || largest > kRoomyHeap) {
        return;
    }
    const int32_t age = mode == 2 ? kShortAge : kLongAge;
    const int32_t visits = mode == 1 ? kStepVisits : kLastEntry;
    const int32_t now = game_frame_count();
    for (int32_t n = 0; n < visits; n++) {
        ModelCacheEntry* entry = &sEntries[sCursor];
        // The pin counts in mode 3 alone. A pinned id of 0 means no pin, so entry 0 is then
        // dropped like the rest.
        const bool stale = mode == 3 ? sCursor != sPinnedId || sPinnedId == 0 : now - entry->lastUsed > age;
        if (stale) {
            DropModel(entry);
            DropSprite(entry);
        }
        // The cursor outlives the call, so mode 1 resumes where the last call stopped.
        sCursor = sCursor == kLastEntry ? 0 : sCursor + 1;
    }
}

void* marker_model_get(ActorMarker* marker) {
    ModelCacheEntry* entry = EntryOf(marker);
    const int32_t modelId = marker_model_id_get(marker);
    if (entry == nullptr || modelId == 0) {
        return nullptr;
    }
    int32_t reload = 0;
    ModelLoadArgs args = { false, modelId, entry, &reload };
    EventSystemCallEvent(PortEventIds::OnModelLoad, &args, "actor_cubepropsystem", kModelLoadLine,
                         "actor_cubepropsystem:1720");
    if (reload != 0) {
        DropModel(entry);
    }
    if (entry->model == nullptr) {
        // A sprite id still stamps the entry, since the sprite kept in it ages by the same
        // lastUsed.
        if (!IsModelAsset(modelId)) {
            entry->lastUsed = game_frame_count();
            return nullptr;
        }
        // A model whose blocks leave its bytes is not read at all.
        void* model = asset_fetch_model(modelId);
        if (model == nullptr) {
            return nullptr;
        }
        entry->model = model;
        // Counting up before the store makes the first number 1, which leaves 0 for an entry that
        // has not held a model.
        entry->generation = ++sLoads;
        if (void* header = model_anim_texture_header_get(model)) {
            entry->animTexture = anim_texture_alloc();
            anim_texture_setup(entry->animTexture, header);
        }
    }
    // Runs on cache hits too: another actor may have loaded the model, while the vertex copies sit
    // in each actor's own record.
    actor_vertex_copies_alloc(marker_get_actor(marker));
    // Default operations go in only where none are set, so a marker's own choice survives.
    if (marker->queryOps == nullptr && marker->prop != nullptr && (marker->prop->flags & PROP_FLAG_MODEL) &&
        model_collision_get(entry->model) != nullptr) {
        marker->queryOps = &gMarkerDefaultQueryOps;
    }
    entry->lastUsed = game_frame_count();
    return entry->model;
}

void* marker_model_peek(const ActorMarker* marker) {
    const ModelCacheEntry* entry = EntryOf(marker);
    return entry != nullptr && IsModelAsset(marker_model_id_get(marker)) ? entry->model : nullptr;
}

void* actor_model_cached(const ActorRecord* actor) {
    const int32_t id = actor_id_of(actor);
    return sEntries != nullptr && id < kEntries ? sEntries[id].model : nullptr;
}

void* marker_sprite_get(ActorMarker* marker) {
    ModelCacheEntry* entry = EntryOf(marker);
    const int32_t modelId = marker_model_id_get(marker);
    if (entry == nullptr || modelId == 0) {
        return nullptr;
    }
    if (entry->sprite == nullptr) {
        entry->sprite = asset_fetch_sprite(modelId, &entry->spriteState);
    }
    entry->lastUsed = game_frame_count();
    return entry->sprite;
}

SpriteDrawState* marker_sprite_state_get(ActorMarker* marker) {
    // A non-null sprite proves that EntryOf found an entry, so the second lookup can be
    // dereferenced.
    return marker_sprite_get(marker) != nullptr ? EntryOf(marker)->spriteState : nullptr;
}

uint32_t actor_model_generation(const ActorRecord* actor) {
    const int32_t id = actor_id_of(actor);
    return sEntries != nullptr && id < kEntries ? sEntries[id].generation : 0;
}

int32_t actor_model_texture_handle(const ActorRecord* actor) {
    const int32_t id = actor_id_of(actor);
    return sEntries != nullptr && id < kEntries ? sEntries[id].animTexture : 0;
}

void* actor_vertex_block_get(const ActorRecord* actor) {
    return VertexBlockOf(actor, actor_model_cached(actor), false);
}

// May load the model, unlike actor_vertex_block_get; which == 1 asks for the copy not currently
// selected.
void* actor_vertex_block_get_alt(ActorRecord* actor, int32_t which) {
    return VertexBlockOf(actor, marker_model_get(actor->marker), which == 1);
}

// While an id is held, a further begin is refused, even for the same id.
bool model_cache_pin_begin(const ActorRecord* actor) {
    if (sPinnedId != 0) {
        return false;
    }
    sPinnedId = actor_id_of(actor);
    return true;
}

// Ids are compared, not actors, so an actor of another id cannot end the pin.
void model_cache_pin_end(const ActorRecord* actor) {
    if (sPinnedId == actor_id_of(actor)) {
        sPinnedId = 0;
    }
}
