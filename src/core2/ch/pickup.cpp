// The bonus piece and the dropped item: both spin and sparkle; a bonus piece takes its
// number from the map (or the pending number when made at run time) and is gone when
// already collected; the dropped items made at run time are kept in a small pool, the
// oldest giving way when an eleventh arrives.
#include "core2/ch/pickup.h"

#include "core1/math_trig.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/collect_sparkles.h"
#include "core2/world/cubezone.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/hud/honeycombscore.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/util/pool.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/world_actors.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cstdlib>
#include <cstring>

namespace {

// The first update picks a spin direction and, for a bonus piece, settles its number or removes
// it; a dropped item made at run time then joins the pool once. After that each update turns the
// actor and scatters sparkles. The word local[0] has two meanings: the number of a bonus piece, or
// the pool index of a dropped item, whose local[1] holds its age serial. A queued spawn hands its
// number over through sPendingNumber.
constexpr int32_t kMarkerBonusPiece = 83;
constexpr int32_t kMarkerDropped = 85;
constexpr uint32_t kFirstStep = 0x400u;
constexpr float kTurnSpeed = 200.0f;
constexpr int32_t kHookCollected = 49;
constexpr int32_t kFlagPiecesGoneA = 1;
constexpr int32_t kFlagPiecesGoneB = 2;
constexpr int32_t kSplitMap = 2;
constexpr float kSplitHeight = 2500.0f;
constexpr int32_t kZoneBase = 99;
constexpr int32_t kEventMap = 39;
constexpr float kSparkleChance = 0.03f;
constexpr int32_t kSparkleFirst = 5;
constexpr int32_t kSparkleLast = 8;

// The count covers the items that have joined and not yet been freed. The serial is kept when the
// pool is freed, so later items still get higher values.
struct DroppedPool {
    FreeListPool* pool;
    int32_t count;
    uint32_t serial;
};

int32_t sPendingNumber = 0;
DroppedPool sDropped = { nullptr, 0, 0 };

// Pool elements follow a 4-byte header: the marker is copied in and out, unaligned.
ActorMarker* EntryMarker(int32_t index) {
    ActorMarker* marker = nullptr;
    std::memcpy(&marker, pool_item_get(sDropped.pool, index), sizeof marker);
    return marker;
}

// A piece made at run time reads the pending number on its first update, so that number must not
// change between the spawn and then.
int32_t BonusPieceNumber(const ActorRecord* actor) {
    if ((actor->idWord & ACTOR_FROM_MAP) == 0) {
        return sPendingNumber;
    }
    const Vec3i at = { static_cast<int32_t>(actor->position.x), static_cast<int32_t>(actor->position.y),
                       static_cast<int32_t>(actor->position.z) };
    return bonuspiece_number_at(&at);
}

// Runs as the marker's free callback, so an item leaves the count when its marker is freed and not
// when its removal is asked for. The last item to go also frees the pool, and the next one to join
// creates a new one.
void PoolRelease(ActorRecord* actor) {
    sDropped.count--;
    if (sDropped.pool != nullptr) {
        pool_free_item(sDropped.pool, static_cast<int32_t>(actor->local[0]));
    }
    if (sDropped.count <= 0) {
        free(sDropped.pool);
        sDropped = { nullptr, 0, sDropped.serial };
    }
}

// Removes the oldest live dropped item, with its sparkle; none when all are leaving.
void EvictOldest() {
    ActorRecord* oldest = nullptr;
    const int32_t capacity = pool_capacity_get(sDropped.pool);
    // Item indices start at 1.
    for (int32_t index = 1; index < capacity; index++) {
        if (!pool_is_in_use(sDropped.pool, index)) {
            continue;
        }
        ActorRecord* actor = marker_get_actor(EntryMarker(index));
        // An item already on its way out still holds its entry. Skipping it makes a second
        // eviction in the same frame pick another item.
        if (actor == nullptr || actor_removal_pending(actor)) {
            continue;
        }
        if (oldest == nullptr || actor->local[1] < oldest->local[1]) {
            oldest = actor;
        }
    }
    if (oldest == nullptr) {
        return;
    }
    const Vec3s at = { static_cast<int16_t>(oldest->position.x), static_cast<int16_t>(oldest->position.y),
                       static_cast<int16_t>(oldest->position.z) };
    // The effect comes before the removal, and its position was copied from the record while that
    // was still valid.
    collect_effect_numbered_item(&at);
    actor_remove(oldest->marker);
}

// Outside the frame's deferred removal the eviction moves records, so the new item is
// found again through its marker.
ActorRecord* JoinPool(ActorMarker* marker) {
    marker_free_callback_set(marker, PoolRelease);
    // Counted before the limit is checked, so the item that takes the count past the maximum makes
    // the oldest one give way before it asks for an entry itself.
    sDropped.count++;
    if (sDropped.pool == nullptr) {
        sDropped.pool = pool_create(sizeof(ActorMarker*), PICKUP_DROPPED_MAX);
    } else if (sDropped.count > PICKUP_DROPPED_MAX) {
        EvictOldest();
    }
    ActorRecord* actor = marker_get_actor(marker);
    int16_t index = 0;
    // The call gets the address of the pool pointer and may replace the pool, so the item
    // remembers its index and not the address of its entry.
    void* entry = sDropped.pool != nullptr ? pool_alloc_item(&sDropped.pool, &index) : nullptr;
    if (entry == nullptr) {
        return actor;
    }
    std::memcpy(entry, &marker, sizeof marker);
    actor->local[0] = static_cast<uint32_t>(index);
    actor->local[1] = sDropped.serial++;
    return actor;
}

// The first step; false when the piece is gone.
bool FirstStep(ActorRecord* actor) {
    actor->kindFloat = rand_unit() < 0.5f ? kTurnSpeed : -kTurnSpeed;
    if (marker_kind_get(actor->marker) != kMarkerBonusPiece) {
        return true;
    }
    // Zero means no number yet; a number already present is kept.
    if (actor->local[0] == 0) {
        actor->local[0] = static_cast<uint32_t>(BonusPieceNumber(actor));
    }
    const int32_t number = static_cast<int32_t>(actor->local[0]);
    // The hook receives the collected state as its default answer. Either of the two global flags
    // removes the piece whatever the hook says.
    if (PortEnhancements_VanillaBehavior(kHookCollected, bonuspiece_is_collected(number), actor) ||
        flags_global_get(kFlagPiecesGoneA) || flags_global_get(kFlagPiecesGoneB)) {
        actor_remove(actor->marker);
        return false;
    }
    return true;
}

// Drawing and collision change together, so a hidden item cannot be touched.
void ShownSet(ActorRecord* actor, bool shown) {
    if (shown) {
        actor->drawWord |= ACTOR_DRAWN;
        actor->marker->slotWord |= MARKER_COLLIDABLE;
    } else {
        actor->drawWord &= ~ACTOR_DRAWN;
        actor->marker->slotWord &= ~MARKER_COLLIDABLE;
    }
}

void SpawnRemote(uintptr_t piece, uintptr_t bundle, uintptr_t x, uintptr_t y, uintptr_t z) {
    // Set here and not when the request is queued, because a second request queued in the same
    // frame would overwrite the number before the first piece was made.
    item_pending_id_set(static_cast<int32_t>(piece));
    const Vec3f at = { spawnqueue_word_float(x), spawnqueue_word_float(y), spawnqueue_word_float(z) };
    bundle_spawn_at(static_cast<int32_t>(bundle), &at);
}

} // namespace

void pickup_update(ActorRecord* actor) {
    if ((actor->optionWord & kFirstStep) == 0) {
        actor->optionWord |= kFirstStep;
        if (!FirstStep(actor)) {
            return;
        }
    }
    // The once flag is taken first in the condition, so bonus pieces and items from the map use it
    // up too, and a dropped item joins the pool a single time.
    if (!actor_once_flag_take(actor) && marker_kind_get(actor->marker) == kMarkerDropped &&
        (actor->idWord & ACTOR_FROM_MAP) == 0) {
        // Evicting another item can move records, so the old pointer must not be used after this
        // call.
        actor = JoinPool(actor->marker);
    }
    // While the event runs on this map the item is hidden and neither turns nor sparkles; it is
    // shown again on the first update after the event.
    if (map_current_id() == kEventMap) {
        const bool running = level_event_is_running();
        ShownSet(actor, !running);
        if (running) {
            return;
        }
    }
    // The turn is scaled by frame time: at 200 degrees per second a frame of 1/30 second adds
    // about 6.7, so 357 wraps to about 3.7.
    actor->yaw = math_angle_wrap_360(actor->yaw + actor->kindFloat * frametime_delta());
    const bool seen = (actor->marker->kindWord & MARKER_SEEN) != 0;
    // The four values are drawn independently at 3 percent each, so an update can spawn several
    // sparkles but on average gives 0.12.
    for (int32_t value = kSparkleFirst; value <= kSparkleLast; value++) {
        if (rand_unit() < kSparkleChance) {
            fx_marker_sparkle_spawn(actor->marker, value, seen);
        }
    }
}

int32_t bonuspiece_number_at(const Vec3i* at) {
    if (map_current_id() == kSplitMap) {
        // One map numbers its pieces by height instead of by zone: above 2500 is 2, and 2500
        // itself is still 1.
        return static_cast<float>(at->y) > kSplitHeight ? 2 : 1;
    }
    const int32_t zone = cubezone_c_find(at);
    // A zone id of 103 gives number 4. Outside the zones the result is 0, which FirstStep treats
    // as not yet set.
    return zone < 0 ? 0 : cubezone_c_id(zone) - kZoneBase;
}

// Meaningful for a bonus piece; for a dropped item in the pool the same word is its pool index.
int32_t item_get_id(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->local[0]);
}

int32_t item_pending_id_get(void) {
    return sPendingNumber;
}

void item_pending_id_set(int32_t id) {
    sPendingNumber = id;
}

void item_spawn_remote(int32_t piece, int32_t bundle, float x, float y, float z) {
    spawnqueue_add5(SpawnRemote, static_cast<uintptr_t>(piece), static_cast<uintptr_t>(bundle),
                    spawnqueue_float_word(x), spawnqueue_float_word(y), spawnqueue_float_word(z));
}

// Includes items whose removal has been asked for but whose marker is not yet freed.
int32_t pickup_dropped_count(void) {
    return sDropped.count;
}

// Both kinds share one update function, which tells them apart by the marker kind given first
// here.
const ActorDescriptor gSharedKind71 = { kMarkerBonusPiece, 0x47, 0x361, 0, nullptr, pickup_update, actor_path_step,
                                        actor_draw, 0, 0, 0.8f, 0 };
const ActorDescriptor gSharedKind80 = { kMarkerDropped, 0x50, 0x363, 0, nullptr, pickup_update, actor_path_step,
                                        actor_draw, 0, 0, 0.8f, 0 };
