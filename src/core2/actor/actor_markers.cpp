// The marker pool: 512 markers made at map load, each the handle of an actor or a
// scripted object in the prop grid, with its orientation, its model id, its
// callbacks and, for an actor, its slot in the actor array. A map that uses up the
// 512 gets a further block of 512 rather than refusing actors: markers never move,
// since props, records and other actors point at them.
#include "core1/heap.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/actors.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Romhack/HackShared.h"

#include <cstring>

namespace {

// TakeFree hands out the first clear bit in the blocks' bitmaps, marker_new fills in the marker
// and attaches it to a cube as a prop, and marker_free undoes both. marker_pool_init must come
// first, since marker_new does not make the first block itself. Angles, kind, slot and model id
// are packed into shared words, so setters mask their own bits and keep the rest. marker_draw
// wraps the draw callback: it sets fade, distance and scale for an actor and then puts distance
// and scale back.
constexpr int32_t kPoolSize = MARKER_POOL_SIZE;
constexpr int32_t kBitmapBytes = kPoolSize / 8;
// Yaw takes the low 9 bits of the kind word, while pitch and roll take bits 11 to 19 and 20 to 28
// of the slot word. Nine bits hold up to 511, enough for 0 to 359.
constexpr uint32_t kYawMask = 0x1FFu;
constexpr int32_t kPitchShift = 11;
constexpr int32_t kRollShift = 20;
constexpr uint32_t kAngleMask = 0x1FFu;
constexpr uint32_t kRadiusMask = 0xFFE00000u;
constexpr float kDefaultDrawDistance = 30000.0f;
constexpr float kFadeDrawDistance = 3700.0f;
constexpr float kDrawScaleUnit = 1024.0f;

struct MarkerBlock {
    ActorMarker markers[kPoolSize];
    // Marker n is bit 0x80 >> (n % 8) of byte n / 8.
    uint8_t used[kBitmapBytes];
};

// An array of pointers, so growing it moves the pointers and leaves the blocks, and the markers in
// them, where they are.
MarkerBlock** sBlocks;
int32_t sBlockCount;
// Runs on across pool resets. A marker in use has a nonzero serial, and freeing sets it back to 0.
int32_t sSerial;
bool sNoDistanceLimit;

int32_t WrapDegrees(int32_t angle) {
    // The remainder keeps the sign of the angle: -30 stays -30 and becomes 330, while 725 becomes
    // 5.
    int32_t wrapped = angle % 360;
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

bool AddBlock() {
    auto** blocks = static_cast<MarkerBlock**>(heap_realloc(sBlocks, sizeof(MarkerBlock*) * (sBlockCount + 1)));
    if (blocks == nullptr) {
        return false;
    }
    // Stored before the block is allocated, because the old array may be gone after the realloc.
    // If the block then fails, the count stays and the extra entry is not looked at.
    sBlocks = blocks;
    sBlocks[sBlockCount] = static_cast<MarkerBlock*>(heap_calloc(sizeof(MarkerBlock)));
    if (sBlocks[sBlockCount] == nullptr) {
        return false;
    }
    sBlockCount++;
    return true;
}

// The first free marker: the first byte of a block's bitmap that is not full, its
// first clear bit from the most significant; marked used.
ActorMarker* TakeFree() {
    // Another block is tried only after all the existing ones are found full. With no blocks at
    // all, before marker_pool_init or after marker_pool_free, the loop ends at once and the answer
    // is null.
    for (int32_t b = 0; b < sBlockCount || (sBlockCount > 0 && AddBlock()); b++) {
        MarkerBlock* block = sBlocks[b];
        for (int32_t byte = 0; byte < kBitmapBytes; byte++) {
            if (block->used[byte] == 0xFF) {
                continue;
            }
            int32_t bit = 0;
            // Full bytes were skipped above, so a clear bit turns up within the eight.
            while (block->used[byte] & (0x80 >> bit)) {
                bit++;
            }
            block->used[byte] |= static_cast<uint8_t>(0x80 >> bit);
            return &block->markers[byte * 8 + bit];
        }
    }
    return nullptr;
}

void Release(const ActorMarker* marker) {
    for (int32_t b = 0; b < sBlockCount; b++) {
        MarkerBlock* block = sBlocks[b];
        const ptrdiff_t index = marker - block->markers;
        if (index >= 0 && index < kPoolSize) {
            // Clears the bit that TakeFree set: marker 10 is bit 0x20 of byte 1.
            block->used[index / 8] &= static_cast<uint8_t>(~(0x80 >> (index % 8)));
            return;
        }
    }
}

Cube* CubeFor(const ActorMarker* marker, const Vec3i* position) {
    // The position does not matter for a marker with the global option, so that option has to be
    // set before this is asked.
    return (marker->drawOptions & MARKER_GLOBAL_CUBE) ? cubegrid_global_get() : cubegrid_at_position(position);
}

} // namespace

void marker_pool_init(void) {
    // Starting again drops the old blocks, so pointers to markers from before this call are no
    // longer valid.
    marker_pool_free();
    AddBlock();
}

void marker_pool_free(void) {
    for (int32_t b = 0; b < sBlockCount; b++) {
        heap_free(sBlocks[b]);
    }
    heap_free(sBlocks);
    sBlocks = nullptr;
    sBlockCount = 0;
}

int32_t marker_pool_used_count(void) {
    int32_t used = 0;
    for (int32_t b = 0; b < sBlockCount; b++) {
        for (uint8_t byte : sBlocks[b]->used) {
            used += __builtin_popcount(byte);
        }
    }
    return used;
}

int32_t marker_pool_index(const ActorMarker* marker) {
    for (int32_t b = 0; b < sBlockCount; b++) {
        const ptrdiff_t index = marker - sBlocks[b]->markers;
        if (index >= 0 && index < kPoolSize) {
            // Numbers run on across blocks: marker 3 of the second block is 512 + 3 = 515.
            return b * kPoolSize + static_cast<int32_t>(index);
        }
    }
    return -1;
}

ActorMarker* marker_new(const Vec3i* position, MarkerDrawFn draw, bool model, int32_t kind, bool global) {
    ActorMarker* marker = TakeFree();
    if (marker == nullptr) {
        return nullptr;
    }
    // Bit 0 of the model flags outlives the marker that used this place before, so it is saved
    // ahead of the wipe. Everything else, old callbacks included, starts from zero.
    const uint16_t keptModelBit = marker->modelFlags & 1u;
    std::memset(marker, 0, sizeof(*marker));
    marker->serial = ++sSerial;
    marker->drawOptions = global ? MARKER_GLOBAL_CUBE : 0;
    marker->kindWord = (static_cast<uint32_t>(kind) & MARKER_KIND_MASK) << MARKER_KIND_SHIFT;
    marker->draw = draw;
    marker->modelFlags = keptModelBit;
    marker->slotWord = MARKER_COLLIDABLE;
    // Without a prop the marker is of no use, so its bit is given back and the caller gets null.
    // The draw options must already be set, as CubeFor reads them.
    if (cube_prop_attach_marker(CubeFor(marker, position), position, marker, model) == nullptr) {
        marker->serial = 0;
        Release(marker);
        return nullptr;
    }
    return marker;
}

ActorMarker* marker_new_at(const Vec3f* position, MarkerDrawFn draw, bool model, int32_t kind) {
    // The casts cut toward zero, so -1.5 becomes -1.
    const Vec3i at = { static_cast<int32_t>(position->x), static_cast<int32_t>(position->y),
                       static_cast<int32_t>(position->z) };
    return marker_new(&at, draw, model, kind, false);
}

void marker_free(ActorMarker* marker) {
    if (marker->cube != nullptr && marker->prop != nullptr) {
        cube_prop_remove(marker->cube, marker->prop);
    }
    marker->prop = nullptr;
    marker->cube = nullptr;
    marker->serial = 0;
    Release(marker);
}

// Unlike marker_free, this leaves the cube alone. It suits markers whose prop is already gone; a
// prop still in the grid would keep pointing at a marker that can be handed out again.
void marker_pool_release(ActorMarker* marker) {
    marker->prop = nullptr;
    marker->cube = nullptr;
    marker->serial = 0;
    Release(marker);
}

int32_t marker_slot_get(const ActorMarker* marker) {
    return static_cast<int32_t>(marker->slotWord & MARKER_SLOT_MASK);
}

void marker_actor_slot_set(ActorMarker* marker, int32_t slot) {
    // The slot shares its word with the collidable bit and the packed angles, which are kept.
    marker->slotWord = (marker->slotWord & ~MARKER_SLOT_MASK) | (static_cast<uint32_t>(slot) & MARKER_SLOT_MASK);
}

int32_t marker_kind_get(const ActorMarker* marker) {
    return static_cast<int32_t>((marker->kindWord >> MARKER_KIND_SHIFT) & MARKER_KIND_MASK);
}

int32_t marker_model_id_get(const ActorMarker* marker) {
    return (marker->modelFlags >> MARKER_MODEL_ID_SHIFT) & MARKER_MODEL_ID_MASK;
}

void marker_model_id_set(ActorMarker* marker, int32_t modelId) {
    marker->modelFlags = static_cast<uint16_t>((marker->modelFlags & ~(MARKER_MODEL_ID_MASK << MARKER_MODEL_ID_SHIFT)) |
                                               ((modelId & MARKER_MODEL_ID_MASK) << MARKER_MODEL_ID_SHIFT));
}

int32_t marker_move_to(const Vec3i* position, ActorMarker* marker) {
    Cube* target = CubeFor(marker, position);
    // Within the same cube the prop is changed in place, with coordinates cut to 16 bits. The
    // marker must have a prop here, since neither branch tests for null.
    if (target == marker->cube) {
        marker->prop->x = static_cast<int16_t>(position->x);
        marker->prop->y = static_cast<int16_t>(position->y);
        marker->prop->z = static_cast<int16_t>(position->z);
    } else {
        // Moving to another cube replaces the prop, so its flags are read before the removal and
        // written to the new one. The answer of the removal is passed on as the new prop's model
        // argument.
        const uint16_t flags = marker->prop->flags;
        const bool model = cube_prop_remove(marker->cube, marker->prop);
        if (Prop* prop = cube_prop_attach_marker(target, position, marker, model)) {
            prop->flags = flags;
        }
    }
    return (marker->slotWord & MARKER_ZONE_TRACKED) ? cubegrid_marker_inside_prop_kind(marker) : 0;
}

void marker_pose_set(const Vec3i* position, ActorMarker* marker, const Vec3i* angles) {
    // Wrapping first keeps each angle inside its 9 bits: a yaw of -90 is stored as 270. An
    // unwrapped value would spill into the neighbouring bits.
    marker->kindWord = (marker->kindWord & ~kYawMask) | static_cast<uint32_t>(WrapDegrees(angles->y));
    marker->slotWord = (marker->slotWord & ~((kAngleMask << kPitchShift) | (kAngleMask << kRollShift))) |
                       (static_cast<uint32_t>(WrapDegrees(angles->x)) << kPitchShift) |
                       (static_cast<uint32_t>(WrapDegrees(angles->z)) << kRollShift);
    marker_move_to(position, marker);
}

void marker_position_set(const Vec3f* position, ActorMarker* marker) {
    const Vec3i at = { static_cast<int32_t>(position->x), static_cast<int32_t>(position->y),
                       static_cast<int32_t>(position->z) };
    marker_move_to(&at, marker);
}

void marker_position_get(const ActorMarker* marker, Vec3i* out) {
    out->x = marker->prop->x;
    out->y = marker->prop->y;
    out->z = marker->prop->z;
}

void marker_rotation_get(const ActorMarker* marker, Vec3f* out) {
    // Read from the actor's record as floats, not from the whole degrees packed in the marker, so
    // the marker must belong to an actor.
    const ActorRecord* actor = marker_get_actor(const_cast<ActorMarker*>(marker));
    out->x = actor->pitch;
    out->y = actor->yaw;
    out->z = actor->roll;
}

void marker_update_set(ActorMarker* marker, ActorUpdateFn update) {
    marker->update = update;
}

void marker_path_update_set(ActorMarker* marker, ActorUpdateFn update) {
    marker->pathUpdate = update;
}

void marker_collision_callbacks_set(ActorMarker* marker, MarkerCollisionFn a, MarkerCollisionFn b,
                                    MarkerCollisionFn c) {
    // The three are told apart by number in marker_collision_callback_call. The handler set by
    // marker_collision_handler_set is separate and is the one that receives the touch attributes.
    marker->collision0 = a;
    marker->collision1 = b;
    marker->collision2 = c;
}

void marker_collision_handler_set(ActorMarker* marker, MarkerHandlerFn handler) {
    marker->handler = handler;
}

void marker_collision_filter_set(ActorMarker* marker, MarkerFilterFn filter) {
    marker->filter = filter;
}

void marker_user_value_set(ActorMarker* marker, int32_t value) {
    marker->userValue = value;
}

void marker_free_callback_set(ActorMarker* marker, MarkerFreeFn callback) {
    marker->freeCallback = callback;
}

void marker_on_path_set(ActorMarker* marker) {
    marker->slotWord |= MARKER_ON_PATH;
}

ActorMarker* marker_collidable_set(ActorRecord* actor) {
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    return actor->marker;
}

ActorMarker* marker_collidable_clear(ActorRecord* actor) {
    actor->marker->slotWord &= ~MARKER_COLLIDABLE;
    return actor->marker;
}

void actor_defer_draw_uncollidable(ActorRecord* actor) {
    actor->marker->drawOptions |= MARKER_DEFERRED_A;
    marker_collidable_clear(actor);
}

void marker_seen_set(ActorMarker* marker) {
    marker->kindWord |= MARKER_SEEN;
}

bool marker_node_position(const ActorMarker* marker, int32_t n, Vec3f* out) {
    const auto* table = marker->nodeTable == MARKER_SHARED_NODE_TABLE
                            ? actor_shared_node_table_get()
                            : static_cast<const ModelNodeTable*>(marker->nodeTable);
    model_node_position_get(table, n, out);
    // The result is the seen bit and says nothing about the node. The position is asked for either
    // way.
    return (marker->kindWord & MARKER_SEEN) != 0;
}

void marker_radius_cache_clear(ActorMarker* marker) {
    // Clears the top 11 bits, which leaves the yaw and the other low bits alone.
    marker->kindWord &= ~kRadiusMask;
}

bool marker_filter_accepts(ActorMarker* marker, ActorMarker* other) {
    // A marker without a filter accepts every other marker.
    return marker->filter == nullptr || marker->filter(marker, other);
}

void marker_collision_call(ActorMarker* marker, ActorMarker* other, const void* attributes) {
    if (marker != nullptr && marker->handler != nullptr) {
        marker->handler(marker, other, attributes, 0);
    }
}

void marker_collision_callback_call(ActorMarker* marker, ActorMarker* other, int32_t which) {
    MarkerCollisionFn callback = nullptr;
    int32_t flag = 0;
    switch (which) {
        case 0:
            callback = marker->collision0;
            break;
        case 1:
            callback = marker->collision1;
            break;
        case 2:
            callback = marker->collision2;
            // Only the third callback gets 1 as its last argument; the first two get 0.
            flag = 1;
            break;
        default:
            // Numbers outside 0 to 2 are ignored, which callers such as actor_area_hit rely on
            // when they pass an attack kind straight through.
            return;
    }
    if (callback != nullptr) {
        callback(marker, other, flag);
    }
}

void marker_draw_distance_flag_set(bool on) {
    sNoDistanceLimit = on;
}

void marker_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    // Opened under the marker's address and slot, and each way out of the function must close it,
    // the early return included.
    FrameInterpolation_RecordOpenChildIds("marker", reinterpret_cast<uintptr_t>(marker), marker_slot_get(marker), 0);
    // Markers that are not actors have no record to look up, so their callback runs without fade,
    // distance or scale settings.
    if (!(marker->modelFlags & MARKER_IS_ACTOR)) {
        if (marker->draw != nullptr) {
            marker->draw(marker, gfx, mtx, vtx);
        }
        FrameInterpolation_RecordCloseChild();
        return;
    }
    const ActorRecord* actor = marker_get_actor(marker);
    const bool fades = (actor->drawWord & ACTOR_DISTANCE_FADE) != 0;
    model_draw_fade_set(fades);
    // Fading actors are limited to 3700 units, except those in the global cube or drawn far, and
    // except while marker_draw_distance_flag_set has the limit switched off.
    if (fades && !(marker->drawOptions & (MARKER_GLOBAL_CUBE | MARKER_FAR_DRAW)) && !sNoDistanceLimit) {
        model_draw_distance_swap(kFadeDrawDistance);
    }
    // An actor stays undrawn until its first update has run, and again once its removal is
    // pending.
    if ((actor->fadeWord & ACTOR_UPDATED_ONCE) && !actor_removal_pending(actor) && (actor->drawWord & ACTOR_DRAWN)) {
        float scale = 1.0f;
        const uint16_t drawScale = HackShared_DrawScale(actor->descriptor);
        if (drawScale != 0) {
            // The scale counts in 1024ths, so 1536 gives 1.5. Zero means none is given, and only
            // then does the far-draw option choose 2.
            scale = static_cast<float>(drawScale) / kDrawScaleUnit;
        } else if (marker->drawOptions & MARKER_FAR_DRAW) {
            scale = 2.0f;
        }
        model_draw_scale_set(scale);
        if (marker->draw != nullptr) {
            marker->draw(marker, gfx, mtx, vtx);
        }
    }
    // Reset even if nothing was drawn, or the next marker would inherit the 3700 limit or the
    // larger scale.
    model_draw_distance_swap(kDefaultDrawDistance);
    model_draw_scale_set(1.0f);
    FrameInterpolation_RecordCloseChild();
}
