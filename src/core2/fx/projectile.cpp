// The projectile slot table, the kind table and its kind-state entries.
#include "core2/fx/projectile.h"

#include "core1/spriteanim.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/trajectory.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/actor/markers.h"

#include <cstring>

namespace {

// Keeps a fixed table of projectiles and drives each through its kind's start, update and exit
// callbacks. A spawn claims a slot and its parts, makes the slot current and then sets the kind,
// which runs start; each frame's pass makes a slot current, runs update, then carries the moved
// position to the prop and marker. Callbacks take no arguments and find their projectile through
// sCurrent, so code that spawns inside a callback must save and restore it. A release inside a
// callback only clears the used mark; the parts go once the callback has returned.
constexpr int32_t kWorldPlay = 2;

struct Projectile {
    ActorMarker* marker;
    SpriteAnim* anim;
    ActorMarker* owner;
    int32_t ownerValue;
    ProjectileOwnerFn ownerCallback;
    // Cleared before the parts are freed when a callback gives the projectile up, so a slot can be
    // unused and still hold a marker.
    bool used;
    uint8_t prop;
    // For this, as for prop and trajectory, 0 means none held.
    uint8_t kindState;
    uint8_t trajectory;
    float scratch[PROJECTILE_SCRATCH];
};

struct Kind {
    ProjectileKindFn start;
    ProjectileKindFn update;
    ProjectileKindFn exit;
    uint32_t markerKind;
};

struct KindState {
    uint8_t previous;
    uint8_t current;
    // Holds the next kind only while the old kind's exit callback runs.
    uint8_t pending;
    bool used;
};

struct NextOwner {
    ActorMarker* marker;
    int32_t value;
    ProjectileOwnerFn callback;
};

Projectile sSlots[PROJECTILE_SLOTS];
Kind sKinds[PROJECTILE_KINDS];
KindState sKindStates[PROJECTILE_KIND_STATES];
// Waits for one spawn, which takes and clears it.
NextOwner sNextOwner;
int32_t sCurrent = 0;
int32_t sSaved[2] = { 0, 0 };
// The slot whose start or update callback is running; -1 when none.
int32_t sInCallback = -1;
bool sUpdateEnabled = false;

constexpr float kGroundFactors[] = { 0.0f, 0.07f, 0.29f, 0.15f, 0.05f };

bool ValidSlot(int32_t slot) {
    return slot >= 0 && slot < PROJECTILE_SLOTS;
}

bool ValidKind(int32_t kind) {
    return kind > 0 && kind < PROJECTILE_KINDS;
}

bool ValidEntry(int32_t entry) {
    return entry > 0 && entry < PROJECTILE_KIND_STATES;
}

// Never indexes outside the table: a bad current number falls back to slot 0.
Projectile& Current() {
    return sSlots[ValidSlot(sCurrent) ? sCurrent : 0];
}

void ReleaseParts(Projectile& p) {
    // The kind state goes first because freeing it runs the exit callback, while the prop,
    // animation, trajectory and marker are still held.
    if (p.kindState != 0) {
        fx_projectile_kind_state_free(p.kindState);
    }
    trajectory_free(p.trajectory);
    fxprop_free(p.prop);
    if (p.anim != nullptr) {
        spriteanim_release(p.anim);
    }
    if (p.marker != nullptr) {
        marker_free(p.marker);
    }
    // Clearing the fields makes a second fx_projectile_free on the slot do nothing, since it looks
    // for a marker or the used mark.
    p.marker = nullptr;
    p.anim = nullptr;
    p.kindState = 0;
    p.trajectory = 0;
    p.prop = 0;
    p.owner = nullptr;
    p.ownerValue = 0;
    p.ownerCallback = nullptr;
    p.used = false;
}

void PlaceMarker(const Projectile& p) {
    Vec3f at;
    fxprop_get_position(p.prop, &at);
    marker_position_set(&at, p.marker);
}

} // namespace

void fx_projectile_kinds_reset(void) {
    std::memset(sKinds, 0, sizeof(sKinds));
}

void fx_projectile_kind_register(int32_t kind, ProjectileKindFn start, ProjectileKindFn update,
                                 ProjectileKindFn exit, uint32_t markerKind) {
    if (ValidKind(kind)) {
        sKinds[kind] = { start, update, exit, markerKind };
    }
}

void fx_projectile_kinds_init(void) {
    // Blanks the slots without releasing their parts, so live projectiles have to be freed before
    // this runs.
    for (Projectile& p : sSlots) {
        p = Projectile{};
    }
    std::memset(sKindStates, 0, sizeof(sKindStates));
    sNextOwner = NextOwner{};
    sCurrent = 0;
    sSaved[0] = sSaved[1] = 0;
    fx_projectile_kinds_register_all();
}

void fx_projectile_set_next_owner(ActorMarker* owner, int32_t value, ProjectileOwnerFn callback) {
    sNextOwner = { owner, value, callback };
}

int32_t fx_projectile_spawn(int32_t kind, int32_t enable) {
    // The next owner belongs to this spawn alone, whether it succeeds or not.
    const NextOwner owner = sNextOwner;
    // Cleared before start runs, so a spawn made inside the start callback does not inherit this
    // owner.
    sNextOwner = NextOwner{};
    if (enable == 0 || !ValidKind(kind)) {
        return -1;
    }
    int32_t slot = 0;
    while (slot < PROJECTILE_SLOTS && sSlots[slot].used) {
        slot++;
    }
    if (slot == PROJECTILE_SLOTS) {
        return -1;
    }
    Projectile& p = sSlots[slot];
    p.used = true;
    // Stays on the new slot after the spawn returns. A callback that goes on using its own
    // projectile needs the push and pop around the call.
    sCurrent = slot;
    p.owner = owner.marker;
    p.ownerValue = owner.value;
    p.ownerCallback = owner.callback;
    std::memset(p.scratch, 0, sizeof(p.scratch));
    p.prop = fxprop_alloc();
    p.anim = spriteanim_pool_alloc();
    // The cast loses nothing, as entries end at 39. Entry 0 is never handed out, so at most 39
    // projectiles can hold a state at once although there are 40 slots.
    p.kindState = static_cast<uint8_t>(fx_projectile_kind_state_alloc());
    p.trajectory = trajectory_alloc();
    const Vec3f origin = { 0.0f, 0.0f, 0.0f };
    if (p.prop != 0 && p.anim != nullptr && p.kindState != 0 && p.trajectory != 0) {
        p.marker = marker_new_at(&origin, fx_projectile_draw_callback, true,
                                 static_cast<int32_t>(sKinds[kind].markerKind));
    }
    // One test covers each failure: a missing part skips the marker's creation and leaves it null.
    // The parts that were obtained are then given back.
    if (p.marker == nullptr) {
        ReleaseParts(p);
        return -1;
    }
    p.marker->drawOptions |= MARKER_DEFERRED_B;
    // The draw callback and fx_projectile_free_by_marker find the slot again through this value.
    marker_user_value_set(p.marker, slot);
    p.marker->slotWord &= ~MARKER_COLLIDABLE;
    // A spawn from inside another projectile's callback hands that one back its mark.
    const int32_t outer = sInCallback;
    sInCallback = slot;
    // Must follow the part setup, because start runs in here and may use the prop, animation,
    // trajectory and marker.
    fx_projectile_kind_set(p.kindState, kind);
    sInCallback = outer;
    if (!p.used) {
        // Its start gave it up at once.
        ReleaseParts(p);
        return -1;
    }
    // Done after start so that the frame and position it chose are in place before the first
    // update.
    fxprop_set_sprite_frame(p.prop, spriteanim_param_get(p.anim));
    PlaceMarker(p);
    return slot;
}

void fx_projectile_set_update_enabled(int32_t oldState, int32_t newState) {
    (void)oldState;
    // Updates are off until a change to state 2 is reported, and any other new state stops them
    // again.
    sUpdateEnabled = newState == kWorldPlay;
}

void fx_projectiles_update(void) {
    if (!sUpdateEnabled) {
        return;
    }
    // A projectile spawned by a callback into a higher slot is updated in this same pass, one in a
    // lower slot not until the next.
    for (int32_t slot = 0; slot < PROJECTILE_SLOTS; slot++) {
        Projectile& p = sSlots[slot];
        if (!p.used) {
            continue;
        }
        sCurrent = slot;
        sInCallback = slot;
        fx_projectile_kind_update(p.kindState);
        sInCallback = -1;
        // The slot is freed by its loop number, since a spawn in the callback may have changed
        // sCurrent.
        if (!p.used) {
            fx_projectile_free(slot);
            continue;
        }
        Vec3f at;
        fxprop_get_position(p.prop, &at);
        // The trajectory moves the position after the kind's update, so changes made by that
        // callback count in the same frame. The marker is placed last, at the point the prop was
        // given.
        trajectory_update(p.trajectory, &at);
        fxprop_set_position(p.prop, &at);
        spriteanim_update(p.anim);
        fxprop_set_sprite_frame(p.prop, spriteanim_param_get(p.anim));
        marker_position_set(&at, p.marker);
    }
}

void fx_projectile_free(int32_t slot) {
    // The marker test lets through a slot whose used mark a callback has already cleared.
    if (ValidSlot(slot) && (sSlots[slot].marker != nullptr || sSlots[slot].used)) {
        ReleaseParts(sSlots[slot]);
    }
}

void fx_projectile_release(int32_t slot) {
    if (!ValidSlot(slot) || !sSlots[slot].used) {
        return;
    }
    // The running callback may still use the parts, so only the mark is cleared here and the
    // caller of the callback frees them.
    if (slot == sInCallback) {
        sSlots[slot].used = false;
        return;
    }
    fx_projectile_free(slot);
}

uint8_t fx_projectile_prop_of(int32_t slot) {
    return ValidSlot(slot) && sSlots[slot].used ? sSlots[slot].prop : 0;
}

void fx_projectile_free_by_marker(ActorMarker* marker) {
    if (marker != nullptr) {
        fx_projectile_free(marker->userValue);
    }
}

void fx_projectiles_free_owned(ActorMarker* owner) {
    for (int32_t slot = 0; slot < PROJECTILE_SLOTS; slot++) {
        // A null owner matches the projectiles spawned without one.
        if (sSlots[slot].used && sSlots[slot].owner == owner) {
            fx_projectile_free(slot);
        }
    }
}

void fx_projectiles_free_all(void) {
    for (int32_t slot = 0; slot < PROJECTILE_SLOTS; slot++) {
        if (sSlots[slot].used) {
            fx_projectile_free(slot);
        }
    }
}

int32_t fx_projectile_is_live(int32_t slot) {
    return ValidSlot(slot) && sSlots[slot].used ? 1 : 0;
}

void fx_projectile_draw_callback(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (ValidSlot(marker->userValue)) {
        fxprop_draw(sSlots[marker->userValue].prop, gfx, mtx, vtx);
    }
}

int32_t fx_projectile_current(void) {
    return sCurrent;
}

void fx_projectile_current_release(void) {
    Current().used = false;
}

ActorMarker* fx_projectile_current_marker(void) {
    return Current().marker;
}

SpriteAnim* fx_projectile_current_spriteanim(void) {
    return Current().anim;
}

ActorMarker* fx_projectile_current_owner(void) {
    return Current().owner;
}

ProjectileOwnerFn fx_projectile_current_callback(void) {
    return Current().ownerCallback;
}

int32_t fx_projectile_current_value(void) {
    return Current().ownerValue;
}

uint8_t fx_projectile_current_prop(void) {
    return Current().prop;
}

uint8_t fx_projectile_current_trajectory(void) {
    return Current().trajectory;
}

// Points into the slot itself, with no index check. The next spawn into that slot zeroes the
// contents.
float* fx_projectile_current_record(void) {
    return Current().scratch;
}

float fx_projectile_current_scratch_get(int32_t index) {
    return index >= 0 && index < PROJECTILE_SCRATCH ? Current().scratch[index] : 0.0f;
}

void fx_projectile_current_scratch_set(int32_t index, float value) {
    if (index >= 0 && index < PROJECTILE_SCRATCH) {
        Current().scratch[index] = value;
    }
}

// A third push without a pop drops the oldest: with 5 and 3 saved, pushing 8 leaves 8 and 5. For
// one level, current 3 is pushed, a spawn makes 7 current, and the pop returns to 3.
void fx_projectile_current_push(void) {
    sSaved[1] = sSaved[0];
    sSaved[0] = sCurrent;
}

void fx_projectile_current_pop(void) {
    sCurrent = sSaved[0];
    sSaved[0] = sSaved[1];
}

void fx_projectile_kind_set(int32_t entry, int32_t kind) {
    if (kind == 0 || !ValidEntry(entry) || !ValidKind(kind)) {
        return;
    }
    KindState& s = sKindStates[entry];
    s.pending = static_cast<uint8_t>(kind);
    // A fresh entry has kind 0, which has no exit callback, so the first set only runs start.
    // Setting the same kind again runs its exit and start once more.
    if (ProjectileKindFn exit = fx_projectile_kind_exit_fn(s.current)) {
        exit();
    }
    s.previous = s.current;
    // Changed before start is called, so the entry already names the new kind while that callback
    // runs.
    s.current = s.pending;
    s.pending = 0;
    if (ProjectileKindFn start = fx_projectile_kind_start_fn(s.current)) {
        start();
    }
}

int32_t fx_projectile_kind_state_alloc(void) {
    for (int32_t entry = 1; entry < PROJECTILE_KIND_STATES; entry++) {
        if (!sKindStates[entry].used) {
            sKindStates[entry] = { 0, 0, 0, true };
            return entry;
        }
    }
    return 0;
}

void fx_projectile_kind_state_free(int32_t entry) {
    if (!ValidEntry(entry)) {
        return;
    }
    if (ProjectileKindFn exit = fx_projectile_kind_exit_fn(sKindStates[entry].current)) {
        exit();
    }
    // Cleared after exit, so a spawn made by the exit callback cannot claim this entry while it is
    // still in use.
    sKindStates[entry].used = false;
}

void fx_projectile_kind_update(int32_t entry) {
    if (!ValidEntry(entry)) {
        return;
    }
    // A kind may be registered without an update callback; its projectiles still move and animate.
    if (ProjectileKindFn update = fx_projectile_kind_update_fn(sKindStates[entry].current)) {
        update();
    }
}

uint32_t fx_projectile_kind_marker_flags(int32_t kind) {
    return ValidKind(kind) ? sKinds[kind].markerKind : 0;
}

ProjectileKindFn fx_projectile_kind_start_fn(int32_t kind) {
    return ValidKind(kind) ? sKinds[kind].start : nullptr;
}

ProjectileKindFn fx_projectile_kind_update_fn(int32_t kind) {
    return ValidKind(kind) ? sKinds[kind].update : nullptr;
}

ProjectileKindFn fx_projectile_kind_exit_fn(int32_t kind) {
    return ValidKind(kind) ? sKinds[kind].exit : nullptr;
}

float fx_float_table_get(int32_t n) {
    // Taken from the array, so adding a factor widens the accepted range by itself.
    constexpr int32_t kCount = sizeof(kGroundFactors) / sizeof(kGroundFactors[0]);
    return n >= 0 && n < kCount ? kGroundFactors[n] : 0.0f;
}
