// The player lock stack: outside code freezes or takes over the player by pushing a
// lock, and each frame the top lock's kind reaches the movement state as an interrupt.
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"

namespace {

constexpr float kImmunityAfterLastPop = 1.2f;

struct PlayerLock {
    uint8_t kind;
    uint8_t hasPoint;
    Vec3f point;
};

// Entries are used from index 1.
struct PlayerLockStack {
    PlayerLock entries[PLAYER_LOCK_CAPACITY + 1];
    uint8_t count;
    uint8_t applied;
};

PlayerLockStack sLocks;

PlayerLock* Top() {
    return sLocks.count == 0 ? nullptr : &sLocks.entries[sLocks.count];
}

// The interrupt that tells the movement state of a lock kind; 0 for kinds without one.
int32_t InterruptOfKind(int32_t kind) {
    switch (kind) {
        case 1:
            return 30;
        case 2:
            return 28;
        case 3:
            return 29;
        case 4:
            return 37;
        default:
            return 0;
    }
}

} // namespace

void player_lock_push(int32_t kind) {
    if (sLocks.count < PLAYER_LOCK_CAPACITY) {
        sLocks.count++;
    }
    sLocks.entries[sLocks.count] = { static_cast<uint8_t>(kind), 0, { 0.0f, 0.0f, 0.0f } };
}

void player_lock_pop(void) {
    if (sLocks.count == 0) {
        return;
    }
    sLocks.count--;
    if (sLocks.count == 0) {
        player_hurt_immunity_for(kImmunityAfterLastPop);
        sLocks.applied = 0;
    }
}

void player_lock_point_set(const Vec3f* point) {
    if (PlayerLock* top = Top()) {
        top->point = *point;
        top->hasPoint = 1;
    }
}

int32_t player_lock_point_get(Vec3f* out) {
    const PlayerLock* top = Top();
    if (top == nullptr || !top->hasPoint) {
        return 0;
    }
    *out = top->point;
    return 1;
}

int32_t player_lock_top_kind(void) {
    const PlayerLock* top = Top();
    return top == nullptr ? 0 : top->kind;
}

int32_t player_lock_kind_get(void) {
    return player_lock_top_kind();
}

void player_lock_push_or_pop(int32_t kind) {
    if (kind == 0) {
        player_lock_pop();
    } else {
        player_lock_push(kind);
    }
}

int32_t player_lock_count(void) {
    return sLocks.count;
}

void player_lock_reset(void) {
    sLocks.count = 0;
    sLocks.applied = 0;
}

void player_lock_reapply(void) {
    if (sLocks.count != 0) {
        sLocks.applied = 0;
    }
}

void player_lock_apply(void) {
    const PlayerLock* top = Top();
    if (top == nullptr || top->kind == sLocks.applied) {
        return;
    }
    const int32_t interrupt = InterruptOfKind(top->kind);
    if (interrupt == 0 || movestate_interrupt(interrupt) == MOVESTATE_HANDLED) {
        sLocks.applied = top->kind;
    }
}
