/*
 * Stores calls as a callback with its argument words and runs them later in the order they were
 * added. The typed add functions all go through Add, which erases the callback's type and keeps
 * the argument count; Call uses that count to restore the type. The array is made by
 * spawnqueue_alloc, and before that or after spawnqueue_free a request is dropped with a log line.
 * The ready-made spawn callbacks at the end unpack their words into positions and pass them to the
 * actor and bundle code.
 */
#include "core2/ch/spawnqueue.h"

#include "core1/heap.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actors.h"
#include "core2/world/cubezone.h"
#include "core2/map/gsworld.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"
#include "port/GameShims.h"
#include "port/Patches/GraphicsPatches.h"

#include <cstring>

namespace {

constexpr int32_t kMaxArgs = 5;
constexpr int32_t kDrawDistanceMax = 6;

// argCount is more than a length: it is the only record of which function type the callback had
// before it was cast.
struct SpawnQueueEntry {
    void (*callback)(void);
    uintptr_t args[kMaxArgs];
    int32_t argCount;
};

SpawnQueueEntry* sEntries;
int32_t sCount;
int32_t sCapacity;

// Indexed by the argument count, so there must be one message for each count from 0 to kMaxArgs.
const char* const kFullMessages[] = {
    "spawnQueue FULL (%d entries): dropped add_0 entry", "spawnQueue FULL (%d entries): dropped add_1 entry",
    "spawnQueue FULL (%d entries): dropped add_2 entry", "spawnQueue FULL (%d entries): dropped add_3 entry",
    "spawnQueue FULL (%d entries): dropped add_4 entry", "spawnQueue FULL (%d entries): dropped add_5 entry",
};

// Takes at most kMaxArgs words, which the add functions keep to by their signatures. The array
// never grows here, so references to entries stay valid while a callback adds more.
void Add(void (*callback)(void), std::initializer_list<uintptr_t> args) {
    const auto argCount = static_cast<int32_t>(args.size());
    if (sEntries == nullptr || sCount >= sCapacity) {
        port_printfDebug(kFullMessages[argCount], sCapacity);
        return;
    }
    SpawnQueueEntry& entry = sEntries[sCount++];
    entry.callback = callback;
    std::memset(entry.args, 0, sizeof(entry.args));
    std::copy(args.begin(), args.end(), entry.args);
    entry.argCount = argCount;
}

// The callback must be called through the type it was added with, since C++ leaves a call through
// any other function type undefined. The default case serves five arguments, the one count left.
void Call(const SpawnQueueEntry& entry) {
    const uintptr_t* a = entry.args;
    switch (entry.argCount) {
        case 0:
            reinterpret_cast<SpawnQueueFn0>(entry.callback)();
            break;
        case 1:
            reinterpret_cast<SpawnQueueFn1>(entry.callback)(a[0]);
            break;
        case 2:
            reinterpret_cast<SpawnQueueFn2>(entry.callback)(a[0], a[1]);
            break;
        case 3:
            reinterpret_cast<SpawnQueueFn3>(entry.callback)(a[0], a[1], a[2]);
            break;
        case 4:
            reinterpret_cast<SpawnQueueFn4>(entry.callback)(a[0], a[1], a[2], a[3]);
            break;
        default:
            reinterpret_cast<SpawnQueueFn5>(entry.callback)(a[0], a[1], a[2], a[3], a[4]);
            break;
    }
}

// Clamps the setting to 1 to 6, so 0 gives 1 and 9 gives 6. The ordinary room of 15 can thus grow
// to 90, and the big map's 50 to 300.
int32_t DrawDistanceFactor() {
    const int32_t setting = GraphicsPatches_GetDrawDistanceSetting();
    return setting < 1 ? 1 : (setting > kDrawDistanceMax ? kDrawDistanceMax : setting);
}

} // namespace

void spawnqueue_add0(SpawnQueueFn0 callback) {
    Add(callback, {});
}

void spawnqueue_add1(SpawnQueueFn1 callback, uintptr_t a0) {
    Add(reinterpret_cast<void (*)(void)>(callback), { a0 });
}

void spawnqueue_add2(SpawnQueueFn2 callback, uintptr_t a0, uintptr_t a1) {
    Add(reinterpret_cast<void (*)(void)>(callback), { a0, a1 });
}

void spawnqueue_add3(SpawnQueueFn3 callback, uintptr_t a0, uintptr_t a1, uintptr_t a2) {
    Add(reinterpret_cast<void (*)(void)>(callback), { a0, a1, a2 });
}

void spawnqueue_add4(SpawnQueueFn4 callback, uintptr_t a0, uintptr_t a1, uintptr_t a2, uintptr_t a3) {
    Add(reinterpret_cast<void (*)(void)>(callback), { a0, a1, a2, a3 });
}

void spawnqueue_add5(SpawnQueueFn5 callback, uintptr_t a0, uintptr_t a1, uintptr_t a2, uintptr_t a3, uintptr_t a4) {
    Add(reinterpret_cast<void (*)(void)>(callback), { a0, a1, a2, a3, a4 });
}

int32_t spawnqueue_count(void) {
    return sCount;
}

int32_t spawnqueue_capacity(void) {
    return sCapacity;
}

// Copies the bits instead of converting the number: 1.0f travels as 0x3F800000, where a plain cast
// would give 1 and lose any fraction.
uintptr_t spawnqueue_float_word(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float spawnqueue_word_float(uintptr_t word) {
    const auto bits = static_cast<uint32_t>(word);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void spawn_actor_at_float(uintptr_t actorId, uintptr_t x, uintptr_t y, uintptr_t z) {
    const Vec3f at = { spawnqueue_word_float(x), spawnqueue_word_float(y), spawnqueue_word_float(z) };
    actor_spawn_at(static_cast<int32_t>(actorId), &at, 0);
}

void spawn_actor_at_short(uintptr_t actorId, uintptr_t x, uintptr_t y, uintptr_t z) {
    // The casts keep the low 16 bits, which brings back negative coordinates that were widened to
    // a word when queued.
    const Vec3s at = { static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z) };
    actor_spawn_at_short(static_cast<int32_t>(actorId), &at, 0);
}

void spawn_actor_at_int(uintptr_t actorId, uintptr_t x, uintptr_t y, uintptr_t z) {
    const Vec3i at = { static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z) };
    actor_spawn_at_int(static_cast<int32_t>(actorId), &at, 0);
}

void spawn_bundle_at(uintptr_t bundle, uintptr_t x, uintptr_t y, uintptr_t z) {
    const Vec3f at = { spawnqueue_word_float(x), spawnqueue_word_float(y), spawnqueue_word_float(z) };
    bundle_spawn_at(static_cast<int32_t>(bundle), &at);
}

void spawn_bundle_at_angle(uintptr_t bundle, uintptr_t x, uintptr_t y, uintptr_t z, uintptr_t angle) {
    // The angle is set just before the spawn because spawn_bundle_at has no parameter for it.
    bundle_set_angle(spawnqueue_word_float(angle));
    spawn_bundle_at(bundle, x, y, z);
}

// Frees the previous array first, so it can be called again without a spawnqueue_free between.
// Calls still queued are lost.
void spawnqueue_alloc(void) {
    heap_free(sEntries);
    const int32_t room = map_current_id() == SPAWNQUEUE_BIG_MAP ? SPAWNQUEUE_ROOM_BIG_MAP : SPAWNQUEUE_ROOM;
    sCapacity = room * DrawDistanceFactor();
    sEntries = static_cast<SpawnQueueEntry*>(heap_calloc(sizeof(SpawnQueueEntry) * sCapacity));
    if (sEntries == nullptr) {
        // With no array the room is reported as 0, in step with Add dropping every request.
        sCapacity = 0;
    }
    sCount = 0;
}

// The pointer and counts are cleared after the free so that a late request is dropped by Add and
// does not write to released memory.
void spawnqueue_free(void) {
    spawnable_free();
    actor_array_free_all();
    cubezone_lists_free();
    heap_free(sEntries);
    sEntries = nullptr;
    sCount = 0;
    sCapacity = 0;
}

void spawnqueue_clear(void) {
    sCount = 0;
}

void spawnqueue_run(void) {
    // sCount is read again on each pass, so a call queued by a running callback is run in this
    // same loop, provided there was room for it.
    for (int32_t i = 0; i < sCount; i++) {
        Call(sEntries[i]);
    }
    sCount = 0;
    // Flushed after the loop so that removals requested by the queued calls are included.
    actor_removals_flush();
}

void spawnqueue_frame_begin(void) {
    actor_removals_enable();
}

// Spawning stays allowed while the world is drawn: queued calls run after the draw
// in any case.
void spawnqueue_allow(void) {}

void spawnqueue_forbid(void) {}

// The host heap never moves the entries.
void spawnqueue_relocate(void) {}

void actors_update_and_check(float) {
    actor_array_update();
}
