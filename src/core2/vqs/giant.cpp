// The swamp's large creature (actor 232) and the four parts it carries (actors 233 to
// 236). The player strikes the parts one by one; each falls away, the creature reacts
// to every strike, and once all four are struck it opens, pays puzzle piece 38 and
// stays open, which lets the warp trigger inside it work. It keeps the player off two
// points of its body and greets the player once. Team mates share the struck parts
// through the bits of co-op puzzle 1; a partner's piece 38 opens it at once.
#include "core2/vqs/swamp.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/state/delaycall.h"
#include "core2/vqs/swamp_internal.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"
#include "port/Network/KelstoGame.h"

namespace {

enum GiantState {
    kIdle = 1,
    kReacting = 2,
    kOpen = 3,
};

enum PartState {
    kAttached = 1,
    kFalling = 2,
};

// Creature local words: the four struck flags, then these.
enum GiantLocal {
    kStruckThisFrame = 4,
    kAllStruck,
    // Words 0 to 3 are the struck flags, 4 and 5 the two words above, and the talk point fills 6
    // to 8, one word per coordinate. That is why kShown is set to kTalkPoint + 3, word 9; a new
    // word must not land inside the vector.
    kTalkPoint,
    kShown = kTalkPoint + 3,
};

constexpr int32_t kGiant = 232;
// Part n is actor 233 + n. The same n is its struck word in the creature, its bit in the co-op
// puzzle and the index in its stateWord, so the four must stay in step.
constexpr int32_t kFirstPart = 233;
constexpr int32_t kParts = 4;
constexpr int32_t kPuzzle = 1;
constexpr int32_t kPiece = 38;
constexpr int32_t kTalkNode = 811;
constexpr Vec3f kDefaultTalkPoint = { 3672.0f, 100.0f, 987.0f };
constexpr uint32_t kGreeted = 1u << 7;
constexpr uint32_t kWarned = 1u << 8;
// The part index sits in bits 19 to 22 of the part's stateWord; the rest of that word belongs to
// other uses and must be kept when the index is written.
constexpr uint32_t kPartShift = 19;
constexpr uint32_t kPartMask = 0xFu;
constexpr uint16_t kPropActive = 0x1000u;
constexpr float kCameraReach = 700.0f;

// Tells Open whether Reacting pushed a player lock, so that it pops one only when there is one to
// pop. It is shared by the whole file, not kept per record, so SpawnParts resets it.
bool sPlayerLocked = false;
// Set when a partner's piece opened the creature. Open then leaves out the static camera and the
// opening sound.
bool sOpenedByCoop = false;

int32_t PartIndex(const ActorRecord* part) {
    return static_cast<int32_t>((part->stateWord >> kPartShift) & kPartMask);
}

Vec3f TalkPoint(const ActorRecord* giant) {
    return creature::LocalVec(giant, kTalkPoint);
}

void PropActive(ActorRecord* actor) {
    if (Prop* prop = actor->marker->prop) {
        prop->flags |= kPropActive;
    }
}

void PlayOnce(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, 0.0f, 1);
    actor_anim_mode_once(actor);
}

void CameraBack(ActorMarker*, int32_t, int8_t) {
    delay_camera_release(0.0f);
}

// The fixed point stands in when no talk node is found near the creature, so the distance tests in
// Idle and Open have a point to work with either way.
void SetUp(ActorRecord* giant) {
    const NodeProp* node = nodeprop_find_near_actor(kTalkNode, giant);
    Vec3f talk = kDefaultTalkPoint;
    if (node != nullptr) {
        nodeprop_position_to_vec3f(node, &talk);
    }
    creature::LocalVecSet(giant, kTalkPoint, talk);
    // Only the two shown bits are cleared; other bits in the word are left as they are.
    giant->local[kShown] &= ~(kGreeted | kWarned);
    giant->optionWord |= swamp::kSetUp;
}

// Once per life of the record, and again after the map's snapshot gave it back.
void SpawnParts(ActorRecord* giant) {
    PropActive(giant);
    marker_collidable_clear(giant);
    giant->scale = 1.0f;
    sPlayerLocked = false;
    const int32_t partner = PuzzleStep_GetBits(kPuzzle);
    for (int32_t n = 0; n < kParts; n++) {
        // A partner's bits are taken over before the spawn test, so a part already struck
        // elsewhere is not brought back. With bits 0b0101, parts 0 and 2 are marked struck and
        // only 1 and 3 are queued.
        if ((partner & (1 << n)) != 0) {
            giant->local[n] = 1;
        }
        if (giant->local[n] == 0) {
            // The spawn is queued with plain integers, so the creature goes in as its marker and
            // overlay7_giant_part_spawn resolves it again when it runs. The 0 asks for the default
            // state, kAttached.
            spawnqueue_add3(overlay7_giant_part_spawn, reinterpret_cast<uintptr_t>(giant->marker), 0,
                            static_cast<uintptr_t>(n));
        }
    }
}

bool AllStruck(const ActorRecord* giant) {
    for (int32_t n = 0; n < kParts; n++) {
        if (giant->local[n] == 0) {
            return false;
        }
    }
    return true;
}

void Idle(ActorRecord* giant) {
    overlay7_giant_pushers(giant);
    const float d = swamp::Distance(TalkPoint(giant), swamp::PlayerAt());
    // The greeting needs a distance strictly between 80 and 250: 200 greets, while 60 is already
    // too close. The flag keeps it from coming up again.
    if (!(giant->local[kShown] & kGreeted) && d > 80.0f && d < 250.0f && player_movement_class() == 0 &&
        player_transform_get() == 1) {
        dialog_start(3198, 0, nullptr, nullptr, nullptr, nullptr);
        giant->local[kShown] |= kGreeted;
    }
    if (giant->local[kStruckThisFrame] != 0) {
        actor_state_play_at(giant, kReacting, 0.0f, 1);
        // The flag is used up here. A strike reported during kReacting stays in it until Idle runs
        // again and then gets its own reaction; several strikes in that time share one.
        giant->local[kStruckThisFrame] = 0;
        const bool all = AllStruck(giant);
        // The answer is stored so that Reacting works with one value for the whole animation. If
        // the last part is struck while an earlier reaction plays, that reaction still ends in
        // kIdle, and the next one opens the creature.
        giant->local[kAllStruck] = all ? 1u : 0u;
        // The bit is set only when dialog_start returns true, so a text that did not start is
        // tried again after the next strike.
        if (!all && !(giant->local[kShown] & kWarned) && dialog_start(3200, 0, nullptr, nullptr, nullptr, nullptr)) {
            giant->local[kShown] |= kWarned;
        }
    }
}

void Reacting(ActorRecord* giant) {
    overlay7_giant_pushers(giant);
    const bool all = giant->local[kAllStruck] != 0;
    if (actor_anim_crossed(giant, 0.6f) && all) {
        music_track_play(45, 28000);
        const Vec3f talk = TalkPoint(giant);
        player_lock_push_at(2, &talk);
        // Recorded together with the push; Open pops the lock late in its own animation.
        sPlayerLocked = true;
    }
    // The reaction plays nearly to its end before the state changes: to kOpen when all four are
    // struck, otherwise back to kIdle to wait for the next strike.
    if (actor_anim_crossed(giant, 0.99f)) {
        if (all) {
            // This opening came from the strikes, so Open should show its camera and play its
            // sound.
            sOpenedByCoop = false;
            PlayOnce(giant, kOpen);
        } else {
            actor_state_play_at(giant, kIdle, 0.0f, 1);
        }
    }
}

// The steps hang on points of the opening animation, not on their order in the code: camera at
// 0.1, piece at 0.4, sound at 0.55, and the hand-back at 0.9. After that the state stays kOpen,
// which overlay7_check_actor232_state3 reports.
void Open(ActorRecord* giant) {
    const float d = swamp::Distance(TalkPoint(giant), swamp::PlayerAt());
    if (actor_anim_crossed(giant, 0.1f) && d < kCameraReach && !sOpenedByCoop) {
        delay_static_camera(0.0f, 13);
    }
    if (actor_anim_crossed(giant, 0.55f) && !sOpenedByCoop) {
        sfx_play_packed(creature::Packed(133, 32736 / 32, 971));
    }
    // A piece that is already known is not spawned again. This also covers the co-op opening,
    // which starts only when the piece is known.
    if (actor_anim_crossed(giant, 0.4f) && !puzzlepiece_is_known(kPiece)) {
        bundle_set_angle(giant->yaw);
        Vec3f at;
        actor_node_position(giant, 6, &at);
        at.y -= 125.0f;
        fx_piece_spawn(kPiece, &at);
    }
    if (actor_anim_crossed(giant, 0.9f)) {
        if (sPlayerLocked) {
            player_lock_pop();
            sPlayerLocked = false;
        }
        if (d < kCameraReach) {
            // With the piece already collected there is nothing to say, so the camera is released
            // at once. Otherwise the text holds it and CameraBack releases it on close.
            if (puzzlepiece_is_collected(kPiece)) {
                delay_camera_release(0.0f);
            } else {
                dialog_start(3199, 15, &giant->position.x, giant->marker, CameraBack, nullptr);
            }
        }
    }
}

// A part struck by the player (reported to the team) or by a partner (not).
void Strike(ActorRecord* part, bool report) {
    const int32_t n = PartIndex(part);
    creature::PlayPackedAt(part, 135, 32736 / 32, 1023, 1000, 3000);
    // The fall comes 0.65 after the strike. The call carries the marker, not the record, because
    // the part may be gone by then; overlay7_giant_part_fall checks for that.
    delay_call_1(
        0.65f, [](uint64_t marker) { overlay7_giant_part_fall(reinterpret_cast<ActorMarker*>(marker)); },
        reinterpret_cast<uint64_t>(part->marker));
    overlay7_giant_part_report(part, n);
    // The part stays kAttached until the delayed fall, so its state cannot stop a second strike in
    // the meantime. Clearing the collidable bit does, because both overlay7_giant_part_struck and
    // the attached update test it.
    marker_collidable_clear(part);
    if (report) {
        // Only the player's own strike is sent. A partner's strike was found through this very
        // bit, so it is already set.
        PuzzleStep_AddBits(kPuzzle, 1 << n);
    }
}

} // namespace

void overlay7_giant_pushers(ActorRecord* giant) {
    const struct {
        int32_t node;
        float radius;
    } pushers[] = { { 8, 300.0f }, { 7, 200.0f } };
    for (const auto& pusher : pushers) {
        Vec3f at;
        actor_node_position(giant, pusher.node, &at);
        // A node position of exactly 0, 0, 0 is treated as no position and pushes nothing, so the
        // player is not pushed away from the world's origin.
        if (at.x != 0.0f || at.y != 0.0f || at.z != 0.0f) {
            player_push_from(&at, 200.0f, -600.0f, pusher.radius);
        }
    }
}

void overlay7_giant_update(ActorRecord* actor) {
    if (!(actor->optionWord & swamp::kSetUp)) {
        SetUp(actor);
    }
    if (!actor_once_flag_take(actor)) {
        SpawnParts(actor);
    }
    // Checked before the switch, so Open already runs in the same frame. The kIdle test lets this
    // happen once, since kOpen is not left again, and keeps it from cutting a reaction short.
    if (Kelsto_IsSyncingItemsAndFlags() && actor_state_get(actor) == kIdle && puzzlepiece_is_known(kPiece)) {
        sOpenedByCoop = true;
        actor_state_play_at(actor, kOpen, 0.0f, -1);
        actor_anim_mode_once(actor);
    }
    switch (actor_state_get(actor)) {
        case kIdle:
            Idle(actor);
            break;
        case kReacting:
            Reacting(actor);
            break;
        case kOpen:
            Open(actor);
            break;
        default:
            break;
    }
}

void overlay7_giant_part_spawn(uintptr_t giantMarker, uintptr_t state, uintptr_t n) {
    const ActorRecord* giant = swamp::Resolve(reinterpret_cast<ActorMarker*>(giantMarker));
    // The creature may be gone by the time the queue runs, and n must be below 4 because it
    // selects both the actor id and the index; in either case nothing is spawned.
    if (giant == nullptr || n >= kParts) {
        return;
    }
    const Vec3f at = { giant->position.x, giant->position.y + 50.0f, giant->position.z };
    ActorRecord* part = actor_spawn_at(kFirstPart + static_cast<int32_t>(n), &at, static_cast<int32_t>(giant->yaw));
    if (part == nullptr) {
        return;
    }
    actor_state_set(part, state != 0 ? static_cast<int32_t>(state) : kAttached);
    // Only the four index bits are replaced. Part 3 stores 3 << 19, which is 0x180000, and
    // PartIndex shifts it back to 3.
    part->stateWord = (part->stateWord & ~(kPartMask << kPartShift)) | (static_cast<uint32_t>(n) << kPartShift);
}

// The second marker tells who struck: the collision passes one for the player, while the part's
// own update passes null for a partner's strike, which is then not reported to the team again.
void overlay7_giant_part_struck(ActorMarker* marker, ActorMarker* other, int32_t) {
    ActorRecord* part = swamp::Resolve(marker);
    if (part != nullptr && actor_state_get(part) == kAttached && (part->marker->slotWord & MARKER_COLLIDABLE)) {
        Strike(part, other != nullptr);
    }
}

void overlay7_giant_part_report(ActorRecord* part, int32_t n) {
    ActorRecord* giant = actor_find_closest_by_id(&part->position, kGiant, -1, nullptr);
    // The range check matters because n indexes the creature's local words directly: a 4 would
    // write into kStruckThisFrame instead of a struck flag.
    if (giant != nullptr && n >= 0 && n < kParts) {
        giant->local[n] = 1;
        giant->local[kStruckThisFrame] = 1;
    }
}

void overlay7_giant_part_fall(ActorMarker* marker) {
    ActorRecord* part = swamp::Resolve(marker);
    if (part == nullptr || actor_removal_pending(part)) {
        return;
    }
    PlayOnce(part, kFalling);
    creature::PlayPackedAt(part, 10, 32736 / 32, 818, 1000, 3000);
}

void overlay7_giant_part_update(ActorRecord* actor) {
    if (!(actor->optionWord & swamp::kSetUp)) {
        actor->optionWord |= swamp::kSetUp;
        PropActive(actor);
        // The marker's first two callbacks are passed back unchanged; only the third becomes the
        // strike handler.
        marker_collision_callbacks_set(actor->marker, actor->marker->collision0, actor->marker->collision1,
                                       overlay7_giant_part_struck);
    }
    switch (actor_state_get(actor)) {
        case kAttached:
            // Partners' strikes are found by polling the puzzle bits. The player's own strike sets
            // the same bit, but has already cleared the collidable bit, so it is not handled
            // twice.
            if ((actor->marker->slotWord & MARKER_COLLIDABLE) &&
                (PuzzleStep_GetBits(kPuzzle) & (1 << PartIndex(actor))) != 0) {
                overlay7_giant_part_struck(actor->marker, nullptr, 1);
            }
            break;
        case kFalling:
            if (actor_anim_crossed(actor, 0.65f)) {
                sfx_play_id_pitch_volume(124, 1.0f, 32760);
            }
            if (creature::AnimStopped(actor)) {
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

// A null point, or no creature found, counts as not open.
bool overlay7_check_actor232_state3(const Vec3f* point) {
    const ActorRecord* giant = point != nullptr ? actor_find_closest_by_id(point, kGiant, -1, nullptr) : nullptr;
    return giant != nullptr && actor_state_get(giant) == kOpen;
}
