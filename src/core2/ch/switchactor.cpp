/*
 * Drives the switch encounter as a small state machine whose event numbers double as actor states.
 * The first update derives a variant from the map id, stores it in the state word and either
 * clears the geometry away or starts event 1. The dialog's callback leaves a bit in the actor's
 * extra flags, and later updates poll it to go on to state 2. State 2 then waits for global flag 3
 * to drop before event 3 schedules the map change. Global flags carry what must be known outside
 * the actor, such as which first dialogs have been started.
 */
#include "core2/ch/switchactor.h"

#include "core1/music.h"
#include "core2/state/delaycall.h"
#include "core2/world/envobj.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/map/gsworld.h"
#include "core2/util/pitchctl.h"
#include "core2/util/rollctl.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"

namespace {

constexpr int32_t kFlagSwitchPressed = 2;
constexpr int32_t kFlagHold = 3;
constexpr int32_t kFlagLeaving = 4;
constexpr int32_t kFlagFirstTime = 5;
constexpr int32_t kFlagSeenBase = 6;
constexpr int32_t kFlagTravelled = 33;
constexpr int32_t kNoVariant = 15;
constexpr int32_t kFirstRemovedVariant = 7;
constexpr int32_t kLockKind = 2;
constexpr float kDelay = 2.0f;
constexpr int32_t kDialogAgain = 3384;
constexpr int32_t kDialogFirstBase = 4134;
constexpr int32_t kDialogAgainFlags = 32;
constexpr int32_t kDialogFirstFlags = 162;
constexpr int32_t kTargetMap = 142;
constexpr int32_t kTargetEntrance = 1;
constexpr int32_t kTargetExit = 2;
constexpr int32_t kTransitionKind = 1;
constexpr int32_t kBlockerActorId = 70;
constexpr int32_t kTransformChange = 5;

int32_t Variant(const ActorRecord* actor) {
    return static_cast<int32_t>((actor_state_word_get(actor) >> SWITCHACTOR_VARIANT_SHIFT) & SWITCHACTOR_VARIANT_MASK);
}

// The old field is cleared before the new value goes in. Merging alone would turn an old 5 and a
// new 2 into 7. The other bits of the state word are kept.
void SetVariant(ActorRecord* actor, int32_t variant) {
    uint32_t word = actor_state_word_get(actor) & ~(SWITCHACTOR_VARIANT_MASK << SWITCHACTOR_VARIANT_SHIFT);
    word |= (static_cast<uint32_t>(variant) & SWITCHACTOR_VARIANT_MASK) << SWITCHACTOR_VARIANT_SHIFT;
    actor_state_word_set(actor, word);
}

// Bits are set first and cleared second, so a bit named in both ends up clear. A null actor is
// ignored.
void ExtraFlagsChange(ActorRecord* actor, uint32_t set, uint32_t clear) {
    if (actor != nullptr) {
        actor_extra_flags_set(actor, (actor_extra_flags_get(actor) | set) & ~clear);
    }
}

void MoveMoverBy(int32_t meshId, const Vec3f& offset) {
    if (EnvMover* mover = envobj_find_mover(meshId)) {
        const Vec3f origin = { 0.0f, 0.0f, 0.0f };
        envobj_move_start2(mover, &origin, &offset, 0.0f, 1);
    }
}

// A mover that the map does not hold is skipped without a sign, as in MoveMoverBy.
void SinkMover(int32_t meshId) {
    if (EnvMover* mover = envobj_find_mover(meshId)) {
        envobj_tween_set(mover, -1000.0f);
    }
}

// The wide parameters match the values delay_call_3 carries; they are narrowed here for the
// request.
void RequestTravel(uint64_t map, uint64_t entrance, uint64_t transition) {
    gameloop_map_change_request(static_cast<int32_t>(map), static_cast<int32_t>(entrance),
                                static_cast<int32_t>(transition));
}

// The encounter's first update while global flag 2 is set.
void Encounter(ActorRecord* actor, int32_t variant) {
    // On the map of variant 5 another actor is made non-collidable and dropped by 1000, which
    // takes it out of the encounter's way.
    if (variant == 5) {
        if (ActorRecord* blocker = actor_find_by_id(kBlockerActorId)) {
            marker_collidable_clear(blocker);
            Vec3f position;
            actor_position_get(blocker, &position);
            position.y -= 1000.0f;
            actor_position_set(blocker, &position);
        }
    }
    ActorMarker* marker = actor_marker_get(actor);
    // Registered ahead of the variant check, so an actor removed below already carries the
    // callback that clears global flag 3.
    marker_free_callback_set(marker, switchactor_flag3_clear_cb);
    Vec3f position;
    actor_position_get(actor, &position);
    player_offset_to(&position);
    pitchctl_set_target(0.0f);
    heading_set_target(actor_yaw_get(actor));
    rollctl_set_target(0.0f);
    ExtraFlagsChange(actor, 0, SWITCHACTOR_EXTRA_DIALOG_CLOSED);
    // Maps without a variant get 15 and end here, after the player has been moved to the actor and
    // the angle targets set. No event runs for them.
    if (variant >= kFirstRemovedVariant) {
        actor_remove(marker);
        return;
    }
    // Flag 5 is cleared here and read in event 3, where it picks track 59 if set by then and 60 if
    // not. Flag 3 starts clear too; it is raised when the player is given back.
    flags_global_set(kFlagFirstTime, 0);
    flags_global_set(kFlagHold, 0);
    switchactor_on_event(actor, 1);
    pausemenu_block_adjust(0);
}

// The variant comes in as a parameter because the actor may be null. In that case the dialog gets
// a null marker and no state is played at the end.
void RunEvent(ActorRecord* actor, int32_t kind, int32_t variant) {
    ActorMarker* marker = actor != nullptr ? actor_marker_get(actor) : nullptr;
    switch (kind) {
        case 1:
            player_lock_push_or_pop(kLockKind);
            if (variant == 1) {
                gamestate_lock_adjust(0);
            }
            // The seen flag and the first text are both offset by the variant: variant 3 uses
            // global flag 9 and text 4137. The flag is set when the dialog is scheduled, not when
            // it closes. Only the first dialog gets switchactor_done_cb, so a repeat cannot
            // trigger the transformation.
            if (flags_global_get(variant + kFlagSeenBase)) {
                delay_dialog_start(kDelay, kDialogAgain, kDialogAgainFlags, nullptr, marker, switchactor_mark_cb,
                                   nullptr);
            } else {
                delay_dialog_start(kDelay, kDialogFirstBase + variant, kDialogFirstFlags, nullptr, marker,
                                   switchactor_mark_cb, switchactor_done_cb);
                flags_global_set(variant + kFlagSeenBase, 1);
                ExtraFlagsChange(actor, SWITCHACTOR_EXTRA_FIRST_SHOWN, 0);
            }
            break;
        case 2:
            player_lock_push_or_pop(0);
            flags_global_set(kFlagHold, 1);
            break;
        case 3:
            flags_global_set(kFlagLeaving, 1);
            player_lock_push_or_pop(kLockKind);
            music_main_release();
            music_track_play_default(flags_global_get(kFlagFirstTime) ? 59 : 60);
            gameloop_world_reset_skip_set();
            flags_global_set(kFlagTravelled, 1);
            // The request goes out after the delay, while the state becomes 3 at once.
            // switchactor_update does nothing in state 3, so the travel is scheduled a single
            // time.
            delay_call_3(kDelay, RequestTravel, kTargetMap, kTargetEntrance, kTransitionKind);
            break;
        // An unknown kind returns before the state is touched.
        default:
            return;
    }
    if (actor != nullptr) {
        actor_state_play(actor, kind);
    }
}

} // namespace

const ActorDescriptor gSwitchActorDescriptor = {
    SWITCHACTOR_MARKER_KIND, SWITCHACTOR_ACTOR_ID, 0, 1, nullptr, switchactor_update, nullptr, nullptr, 0, 0, 0.0f, 0,
};

int32_t switchactor_variant_for_map(int32_t map) {
    switch (map) {
        case 10:
            return 5;
        case 16:
            return 1;
        case 17:
            return 4;
        case 19:
            return 2;
        case 58:
            return 0;
        case 90:
        case 91:
        case 92:
            return 3;
        default:
            return kNoVariant;
    }
}

void switchactor_hide_geometry(int32_t variant, int32_t map) {
    switch (variant) {
        case 0:
            MoveMoverBy(400, { -2000.0f, 0.0f, 0.0f });
            break;
        case 1:
        case 4:
            SinkMover(400);
            break;
        case 2:
            SinkMover(487);
            break;
        case 3:
            if (map != 91) {
                MoveMoverBy(400, { 0.0f, 0.0f, -1000.0f });
            }
            break;
        case 5:
            SinkMover(401);
            break;
        default:
            break;
    }
}

void switchactor_update(ActorRecord* actor) {
    const uint32_t flags = actor_flag_word_get(actor);
    // The choice between hiding and the encounter is made once per actor. The bit is set before
    // either branch, so setting global flag 2 later does not bring an initialised actor back here.
    if (!(flags & SWITCHACTOR_FLAG_INITIALISED)) {
        actor_flag_word_set(actor, flags | SWITCHACTOR_FLAG_INITIALISED);
        const int32_t map = map_current_id();
        const int32_t variant = switchactor_variant_for_map(map);
        SetVariant(actor, variant);
        marker_collidable_clear(actor);
        if (!flags_global_get(kFlagSwitchPressed)) {
            switchactor_hide_geometry(variant, map);
            return;
        }
        Encounter(actor, variant);
        return;
    }
    if (!flags_global_get(kFlagSwitchPressed)) {
        return;
    }
    switch (actor_state_get(actor)) {
        case 1:
            // Polls the bit left by switchactor_mark_cb. Encounter clears it before event 1,
            // otherwise a leftover bit would end this state before the dialog had closed. The
            // steps below match event 2.
            if (actor_extra_flags_get(actor) & SWITCHACTOR_EXTRA_DIALOG_CLOSED) {
                player_lock_push_or_pop(0);
                flags_global_set(kFlagHold, 1);
                actor_state_play(actor, 2);
            }
            break;
        case 2:
            switchactor_exit_step(actor);
            break;
        default:
            break;
    }
}

void switchactor_on_event(ActorRecord* actor, int32_t kind) {
    RunEvent(actor, kind, actor != nullptr ? Variant(actor) : kNoVariant);
}

void switchactor_event_run(ActorRecord* actor, int32_t kind, int32_t variant) {
    RunEvent(actor, kind, variant);
}

bool switchactor_exit_step(ActorRecord* actor) {
    // The override is asked for on each update of state 2, ahead of the hold test, so it is in
    // place even while the actor still waits.
    player_exit_override_set(kTargetMap, kTargetExit);
    if (gamestate_item_get(ITEM_HEALTH) == 0) {
        gamestate_item_set(ITEM_TIMER_RUNNING_0, 0);
    }
    if (flags_global_get(kFlagHold)) {
        return false;
    }
    switchactor_on_event(actor, 3);
    return true;
}

void switchactor_flag3_clear_cb(ActorRecord* actor) {
    flags_global_set(kFlagHold, 0);
}

// Runs when a dialog reports back, possibly without a speaker. It just leaves a bit for
// switchactor_update, which does the actual change of state.
void switchactor_mark_cb(ActorMarker* speaker, int32_t textId, int8_t answer) {
    ExtraFlagsChange(speaker != nullptr ? marker_get_actor(speaker) : nullptr, SWITCHACTOR_EXTRA_DIALOG_CLOSED, 0);
}

// Answer 1 to the first dialog asks for the player's transformation; other answers change nothing.
void switchactor_done_cb(ActorMarker* speaker, int32_t textId, int8_t answer) {
    if (answer == 1) {
        player_interrupt_transform(kTransformChange);
    }
}
