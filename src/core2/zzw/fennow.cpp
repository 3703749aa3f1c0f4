// The eagle Fennow through the seasons: the spring egg the player strikes, the nest
// where the young eagle hatches and is fed caterpillars in summer (5) and autumn (10),
// and in winter the grown eagle that lands, speaks and flies off with puzzle piece 73.
// The puff marks each growth. The fed count of summer and autumn is the co-op team's
// shared counter 0.
#include "core2/zzw/wood.h"
#include "core2/zzw/wood_internal.h"

#include "core1/music.h"
#include "core1/vec3.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/levelcollectible.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Retention/WormSync.h"
#include "port/Network/KelstoGame.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

using namespace wood;

namespace {

// Tells one story through several actors that pass control by flags instead of calling each other.
// Progress flags 230, 231 and 232 chain the seasons: each nest row after the first needs the done
// flag of the row before it, and the winter adult looks for 232. The nest changes state only
// through NestEnter, from idle to eating and back, and at last to grown. In winter, map flag 5
// hands the scene from the adult to the leaving eagle and map flag 6 makes it drop the piece. The
// control lock taken for the adult's landing is released at the end of the eagle's path.
constexpr int32_t kHatched = 230;
constexpr int32_t kPiece = 73;
constexpr int32_t kCaterpillar = 674;
constexpr int32_t kPuff = 780;
constexpr int32_t kFedCounter = 0;
constexpr int32_t kAdultLanded = 5;
constexpr int32_t kDropScene = 6;
constexpr int32_t kParade = 31;
constexpr Vec3f kNestPlace = { -4900.0f, 4619.0f, 0.0f };

// The puffs, the player's drop and the caterpillars' flight share this point. It starts at the
// fixed place, and fennow_nest_draw moves it to a node of the model.
Vec3f sNestPoint = kNestPlace;
// Set while the egg hatches because the flag came from elsewhere.
bool sSilentHatch = false;

// ---- Timed sound lists ----

const TimedSound kIdleList[] = { { 0.11f, 1.1f, 74, 25000 }, { 0.22f, 1.1f, 74, 25000 }, { 0.34f, 1.1f, 74, 25000 },
                                 { 0.55f, 1.1f, 2, 25000 },  { 0.65f, 1.0f, 2, 26000 },  { 0.77f, 1.1f, 2, 25000 },
                                 { 0.87f, 1.0f, 2, 24000 },  { 0.0f, 0.0f, 0, 0 } };
// The times in each list rise from row to row and a row of zeros closes it. PlayTimed is given no
// length, so that last row must stay.
const TimedSound kFedList[] = { { 0.1f, 0.9f, 128, 15000 }, { 0.25f, 1.0f, 76, 15000 }, { 0.31f, 0.9f, 76, 15000 },
                                { 0.38f, 1.0f, 76, 15000 }, { 0.48f, 0.9f, 76, 15000 }, { 0.55f, 0.9f, 151, 32700 },
                                { 0.6f, 0.7f, 44, 25000 },  { 0.73f, 0.8f, 44, 27000 }, { 0.85f, 0.9f, 44, 29000 },
                                { 0.0f, 0.0f, 0, 0 } };
const TimedSound kHappyList[] = { { 0.2f, 1.1f, 261, 25000 },  { 0.27f, 1.0f, 261, 25000 },
                                  { 0.35f, 0.9f, 261, 25000 }, { 0.6f, 1.0f, 262, 25000 },
                                  { 0.66f, 0.9f, 262, 23000 }, { 0.83f, 0.7f, 29, 27000 },
                                  { 0.0f, 0.0f, 0, 0 } };
const TimedSound kGrownList[] = { { 0.2f, 1.0f, 93, 25000 }, { 0.72f, 1.0f, 94, 25000 }, { 0.0f, 0.0f, 0, 0 } };
const TimedSound kEatingList[] = { { 0.95f, 1.0f, 262, 25000 }, { 0.0f, 0.0f, 0, 0 } };
const TimedSound kLandingList[] = { { 0.15f, 0.9f, 165, 25000 }, { 0.3f, 1.0f, 165, 32000 },
                                    { 0.6f, 0.8f, 2, 20000 },    { 0.68f, 0.85f, 2, 23000 },
                                    { 0.75f, 0.9f, 2, 28000 },   { 0.8f, 0.95f, 2, 30000 },
                                    { 0.81f, 1.0f, 165, 32000 }, { 0.86f, 1.0f, 2, 31000 },
                                    { 0.93f, 1.0f, 2, 32000 },   { 0.0f, 0.0f, 0, 0 } };

// ---- Egg ----

enum EggState { kEggWhole = 1, kEggHatching = 2 };

// A strike and a flag set elsewhere both come here. Setting flag 230 is also what wakes the spring
// nest, whose done flag it is. Unless the hatching is silent, the camera and control taken at once
// are given back after 8 seconds.
void EggHatch(ActorRecord* egg) {
    sfx_play_id_volume(170, 28000);
    PropActive(egg, false);
    flags_progress_set(kHatched, 1);
    Anim(egg, 391, 0.0f, 2.0f, SKEL_ANIM_ONCE);
    if (!sSilentHatch) {
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        delay_static_camera(0.0f, 2);
        delay_camera_reset(8.0f);
        delay_player_control(8.0f, PLAYER_CONTROL_POP_LOCK);
    }
    // With the egg out of kEggWhole, neither another strike nor the flag test in fennow_egg_update
    // can start the hatching again.
    StateSet(egg, kEggHatching);
}

// ---- Nest ----

struct NestRow {
    int32_t map;
    int32_t requiredFlag; // 0: none
    // In spring the egg sets this flag. In summer and autumn NestEnter sets it when the last
    // caterpillar is given.
    int32_t doneFlag;
    int32_t idleAnim;     // 0: none
    // The state entered when the done flag turns up while the nest is idle. Spring goes to
    // kNestHappy, so the hatching is shown; summer and autumn go straight to kNestGrown.
    int32_t foundState;
    int32_t fedAnim;      // 0: no feeding
    int32_t happyAnim;
    int32_t grownAnim;
    int32_t camera;
    // A total on the shared counter and not a number for the season. Both seasons read counter 0,
    // so the 10 of autumn include the 5 of summer.
    int32_t need;
    int32_t eatingAnim;
    int32_t approachText; // 0: none
};

const NestRow kNestRows[] = {
    { 67, 0, 230, 0, 3, 0, 399, 400, 0, 0, 0, 0 },
    { 68, 230, 231, 401, 4, 402, 403, 404, 2, 5, 538, 3287 },
    { 69, 231, 232, 405, 4, 406, 407, 408, 4, 10, 539, 3290 },
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
};

enum NestState { kNestIdle = 1, kNestFed = 2, kNestHappy = 3, kNestGrown = 4, kNestEating = 5 };

// row is set on the first frame, before the nest leaves state 0. sounds belongs to the current
// state, and NestEnter replaces it on each change.
struct Nest {
    const NestRow* row;
    int32_t fed;
    const TimedSound* sounds;
    int32_t previousPlayer[3];
};
// NestOf casts the local words to this struct, which holds pointers, so the words must be aligned
// for a pointer as well as numerous enough.
static_assert(offsetof(ActorRecord, local) % alignof(Nest) == 0, "the nest's block is aligned");
static_assert(sizeof(Nest) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the nest's block fits");

Nest& NestOf(ActorRecord* actor) {
    return *reinterpret_cast<Nest*>(actor->local);
}

// A map without a row gives the closing row of zeros and not null, so callers can read its fields
// without a test.
const NestRow* NestRowOf(int32_t map) {
    const NestRow* row = kNestRows;
    while (row->map != 0 && row->map != map) {
        row++;
    }
    return row;
}

// The cue can fire while the nest is out of view, so the MARKER_SEEN bit decides whether a puff is
// spawned.
void PuffCue(void* user, float) {
    ActorRecord* nest = marker_get_actor(static_cast<ActorMarker*>(user));
    if (nest != nullptr && (nest->marker->kindWord & MARKER_SEEN) != 0) {
        actor_spawn_at(kPuff, &sNestPoint, 0);
    }
}

void HatchSoundCue(void*, float) {
    sfx_play_id(396);
}

// Does all the work of entering a state. The sound list and the cues of the old state are dropped
// first, so they cannot fire during the new animation.
void NestEnter(ActorRecord* nest, int32_t state) {
    Nest& n = NestOf(nest);
    const NestRow* row = n.row;
    n.sounds = nullptr;
    SkeletalAnimPlayer* skel = Skel(nest);
    if (skel != nullptr) {
        skel_anim_cues_clear(skel);
    }
    switch (state) {
        case kNestIdle:
            if (row->idleAnim != 0) {
                Anim(nest, row->idleAnim, 0.2f, 6.0f, SKEL_ANIM_LOOP);
                n.sounds = kIdleList;
            }
            break;
        case kNestFed:
            // The old state can still be read here because StateSet comes last. The done flag is
            // set at the start of the feeding scene, not at its end.
            if (State(nest) == kNestIdle) {
                flags_progress_set(row->doneFlag, 1);
            }
            Anim(nest, row->fedAnim, 0.2f, 8.0f, SKEL_ANIM_ONCE);
            delay_player_control(0.5f, PLAYER_CONTROL_LOCK_2);
            delay_static_camera(0.5f, row->camera);
            // 16.5 is the sum of 8.0 and 8.5, the lengths given to the fed animation here and the
            // happy one that follows. If either length changes, this and the control release below
            // should follow.
            delay_camera_reset(16.5f);
            delay_player_control(16.5f, PLAYER_CONTROL_POP_LOCK);
            n.sounds = kFedList;
            break;
        case kNestHappy: {
            Collidable(nest, false);
            Anim(nest, row->happyAnim, 0.5f, 8.5f, SKEL_ANIM_ONCE);
            const int32_t map = Map();
            // Spring, summer and autumn have their own lines, and autumn is the fallback for any
            // other map.
            const int32_t text = map == kSpring ? 3286 : map == kSummer ? 3289 : 3291;
            if (map == kSpring && skel != nullptr) {
                skel_anim_cue_add2(skel, 0.65f, HatchSoundCue, nest->marker);
            }
            dialog_start(text, 4, nullptr, nullptr, nullptr, nullptr);
            n.sounds = kHappyList;
            break;
        }
        case kNestGrown:
            player_requests_reset(0);
            Anim(nest, row->grownAnim, 0.2f, 6.0f, SKEL_ANIM_LOOP);
            if (skel != nullptr) {
                for (const float at : { 0.2f, 0.3f, 0.4f, 0.72f, 0.82f, 0.92f }) {
                    skel_anim_cue_add2(skel, at, PuffCue, nest->marker);
                }
            }
            n.sounds = kGrownList;
            break;
        case kNestEating:
            player_requests_reset(1);
            Anim(nest, row->eatingAnim, 0.2f, 2.0f, SKEL_ANIM_ONCE);
            n.sounds = kEatingList;
            break;
        default:
            break;
    }
    StateSet(nest, state);
}

void NestDialogClosed(ActorMarker*, int32_t, int8_t) {
    delay_camera_reset(0.5f);
    delay_player_control(0.5f, PLAYER_CONTROL_POP_LOCK);
}

bool NestFirstFrame(ActorRecord* nest) {
    Nest& n = NestOf(nest);
    PropActive(nest, true);
    TalkedSet(nest, false);
    nest->position = kNestPlace;
    sNestPoint = kNestPlace;
    // A fresh record takes the shared count as its own, so caterpillars fed earlier do not set off
    // the eating animation again.
    if (State(nest) == 0) {
        n.fed = PuzzleStep_GetCounter(kFedCounter);
    }
    n.row = NestRowOf(Map());
    // The nest is removed when the season before it is unfinished or when piece 73 is known. The
    // state is not changed on this path, so on a fresh record fennow_nest_draw finds state 0 and
    // draws nothing.
    if ((n.row->requiredFlag != 0 && !flags_progress_get(n.row->requiredFlag)) || puzzlepiece_is_known(kPiece)) {
        actor_remove(nest->marker);
        return false;
    }
    // A season that was finished earlier starts as grown and skips the feeding scene.
    NestEnter(nest, flags_progress_get(n.row->doneFlag) ? kNestGrown : kNestIdle);
    return true;
}

void NestApproach(ActorRecord* nest, const int32_t player[3]) {
    Nest& n = NestOf(nest);
    // This catches the step over the line z = 6500 from the far side: a move from 6510 to 6490
    // passes, while a player already at 6400 does not. Talked limits it to once for each first
    // frame.
    if (!Talked(nest) && n.previousPlayer[2] > 6499 && player[2] < 6500 && n.row->approachText != 0) {
        TalkedSet(nest, true);
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        delay_static_camera(0.0f, n.row->camera);
        // The callback NestDialogClosed gives back the camera and control taken in the two calls
        // above.
        delay_dialog_start(0.0f, n.row->approachText, 6, nullptr, nest->marker, NestDialogClosed, nullptr);
    }
    for (int32_t i = 0; i < 3; i++) {
        n.previousPlayer[i] = player[i];
    }
}

void NestFeeding(ActorRecord* nest, const int32_t player[3]) {
    Nest& n = NestOf(nest);
    // Feeding works only on one side of the nest. With the nest at x = -4900 the player must be
    // beyond x = -4400.
    if (Map() == kSpring || static_cast<float>(player[0]) <= nest->position.x + 500.0f) {
        return;
    }
    player_near_point_with_id(&nest->position, 1110.0f, 200.0f, 200.0f, kCaterpillar, nullptr);
    // player_interrupt_carry_drop stands last, so it is asked only when the season has feeding,
    // the player holds a caterpillar and the distance is under 1010.
    if (n.row->fedAnim == 0 || player_carried_actor_id() != kCaterpillar || !actor_player_within(nest, 1010.0f) ||
        !player_interrupt_carry_drop()) {
        return;
    }
    player_pos_alt_set(&sNestPoint);
    // This line belongs to the first caterpillar of summer, so the tally has to be tested before
    // the counter is raised.
    if (Map() == kSummer && n.fed == 0) {
        dialog_start(3288, 4, nullptr, nullptr, nullptr, nullptr);
    }
    n.fed = PuzzleStep_AddToCounter(kFedCounter, n.fed, 1);
    // With a need of 5, a tally of 4 still leads to the eating animation, and the fifth
    // caterpillar leads to kNestFed.
    NestEnter(nest, n.fed < n.row->need ? kNestEating : kNestFed);
}

void NestIdle(ActorRecord* nest) {
    Nest& n = NestOf(nest);
    int32_t player[3];
    player_pos_get_int(player);
    NestApproach(nest, player);
    if (player_item_count(kCaterpillar) == 0) {
        player_requests_reset(0);
    }
    NestFeeding(nest, player);
    // Feeding may have just changed the state. Without this return, the checks below could replace
    // the new state in the same update.
    if (State(nest) != kNestIdle) {
        return;
    }
    const int32_t shared = PuzzleStep_GetCounter(kFedCounter);
    // Only a count above the local tally is news, since the player's own feeding has already
    // updated it. A remote total that reaches the need starts no eating; the nest then waits for
    // the done flag below.
    if (shared > n.fed) {
        n.fed = shared;
        if (n.fed < n.row->need) {
            NestEnter(nest, kNestEating);
            return;
        }
    }
    if (flags_progress_get(n.row->doneFlag)) {
        NestEnter(nest, n.row->foundState);
    }
}

// ---- Caterpillar ----

enum CaterpillarState { kCrawling = 1, kCarried = 2, kFlying = 3, kDelivered = 4, kHiddenYet = 5 };
constexpr int32_t kWormKind = 5;
constexpr int32_t kFirstCaterpillar = 178;

struct Caterpillar {
    Vec3f target;
    Vec3f flightStart;
    Vec3f flightTarget;
    float t;
};
static_assert(sizeof(Caterpillar) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the caterpillar's block fits");

Caterpillar& CaterpillarOf(ActorRecord* actor) {
    return *reinterpret_cast<Caterpillar*>(actor->local);
}

float Distance(const Vec3f& a, const Vec3f& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return sqrtf(dx * dx + dy * dy + dz * dz);
}

// A surface more than 50 units above or below the actor is ignored, so the caterpillar does not
// jump to another level. At height 100 a surface at 130 is used, while one at 180 leaves the
// height at 100.
float GroundHeight(const ActorRecord* actor, const Vec3f& point) {
    const float ground = mapmodel_surface_height_at(&point);
    return fabsf(ground - actor->position.y) <= 50.0f ? ground : actor->position.y;
}

// Picks a random point within 300 units on both axes, not nearer than 50 and inside the actor's
// volume. If ten draws all fail, the target stays at the actor itself, which is closer than 10
// units, so Crawl draws again on the next update.
void NewCrawlTarget(ActorRecord* actor) {
    Caterpillar& c = CaterpillarOf(actor);
    c.target = actor->position;
    for (int32_t draw = 0; draw < 10; draw++) {
        const Vec3f point = { actor->position.x + rand_range(-300.0f, 300.0f), actor->position.y,
                              actor->position.z + rand_range(-300.0f, 300.0f) };
        if (Distance(point, actor->position) >= 50.0f && actor_point_in_volume(actor, &point)) {
            c.target = point;
            break;
        }
    }
    c.target.y = GroundHeight(actor, c.target);
}

void CaterpillarFirstFrame(ActorRecord* actor) {
    Caterpillar& c = CaterpillarOf(actor);
    c.target = actor->position;
    // The carried test comes first, because a caterpillar in the player's hands must not be hidden
    // by the flags or removed by the spawn data below.
    if (player_carried_marker_get() == actor->marker) {
        Anim(actor, 398, 0.2f, 2.0f);
        StateSet(actor, kCarried);
        return;
    }
    // Caterpillars wait for the same flags as the nest they feed: 230 in general, and 231 as well
    // in autumn. caterpillar_update has no case for kHiddenYet, so the actor stays that way until
    // its next first frame.
    if (!flags_progress_get(kHatched) || (Map() == kAutumn && !flags_progress_get(231))) {
        Collidable(actor, false);
        StateSet(actor, kHiddenYet);
        return;
    }
    if (WormSync_GetSpawnData(kWormKind, actor->marker, static_cast<int32_t>(actor->position.x),
                              static_cast<int32_t>(actor->position.y), static_cast<int32_t>(actor->position.z))) {
        actor_remove(actor->marker);
        return;
    }
    Anim(actor, 397, 0.0f, rand_range(1.9f, 2.1f));
    StateSet(actor, kCrawling);
}

// One cycle of the animation is split in three: up to 0.4 it moves, from 0.4 to 0.65 it rests, and
// after 0.65 it turns towards the target.
void Crawl(ActorRecord* actor) {
    Caterpillar& c = CaterpillarOf(actor);
    // A caterpillar already done elsewhere is removed before the pickup test, so it is not counted
    // again here.
    if (WormSync_IsDone(kWormKind, actor->marker)) {
        actor_remove(actor->marker);
        return;
    }
    if (Distance(actor->position, c.target) < 10.0f) {
        NewCrawlTarget(actor);
    }
    if (AnimPassed(actor, 0.1f)) {
        SoundAt(actor, 173, rand_range(0.78f, 0.81f), 15000, 500.0f, 1500.0f);
    }
    const float time = AnimTime(actor);
    const float dt = frametime_delta();
    if (time > 0.65f) {
        float distance = 0.0f;
        float forward = 0.0f;
        float side = 0.0f;
        // The model's yaw is 90 degrees off its direction of travel, so the turn and the walk
        // below both subtract 90.
        vec3f_relative_heading(&actor->position, actor->yaw - 90.0f, &c.target, &distance, &forward, &side);
        actor->yaw += side * 100.0f * dt;
    }
    if (time <= 0.4f) {
        // At yaw 90 the angle is 0, the sine is 0 and the cosine 1, so the caterpillar moves along
        // positive z. If a cycle lasts 2 seconds, the moving part covers 0.4 * 2 * 65 = 52 units.
        const float radians = (actor->yaw - 90.0f) * 3.14159265f / 180.0f;
        actor->position.x += sinf(radians) * 65.0f * dt;
        actor->position.z += cosf(radians) * 65.0f * dt;
        if ((actor->marker->kindWord & MARKER_SEEN) != 0) {
            actor->position.y = GroundHeight(actor, actor->position);
        }
    }
    if (actor_player_within(actor, 50.0f)) {
        player_item_add(kCaterpillar);
        // Global flag 178 keeps the explanation to the first caterpillar picked up.
        if (!flags_global_get(kFirstCaterpillar)) {
            dialog_start(3271, 4, nullptr, nullptr, nullptr, nullptr);
            flags_global_set(kFirstCaterpillar, 1);
        }
        SoundAt(actor, 197, 1.0f, 24992, 500.0f, 2500.0f);
        // The event is sent while the marker is still in use, and only then is the actor removed.
        WormSync_OnWormEvent(kWormKind, actor->marker);
        actor_remove(actor->marker);
    }
}

// ---- Adult and leaving eagle ----

enum AdultState { kAdultWaiting = 1, kAdultDialog = 2, kAdultLanding = 3, kAdultDone = 4 };
enum LeavingState { kLeaveWaiting = 1, kLeaveFlying = 2, kLeaveDropping = 3, kLeaveGone = 4 };
// Local word of the leaving eagle: set once this scene's drop was asked for.
constexpr int32_t kDropAsked = 0;

// The close of the dialog starts the landing. The actor is looked up again through its marker,
// because it may be gone when the player closes the box.
void AdultDialogClosed(ActorMarker* marker, int32_t, int8_t) {
    ActorRecord* adult = marker_get_actor(marker);
    if (adult == nullptr) {
        return;
    }
    Anim(adult, 410, 0.0f, 7.0f, SKEL_ANIM_ONCE);
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_static_camera(0.0f, 0);
    StateSet(adult, kAdultLanding);
}

// The close of the flight's first dialog asks for the drop: nothing else in the world
// raises the map flag the drop waits for.
void LeavingDialogClosed(ActorMarker* marker, int32_t, int8_t) {
    ActorRecord* eagle = marker_get_actor(marker);
    // The same dialog is opened again after the drop. The local word makes its second close do
    // nothing, so the eagle drops only once.
    if (eagle == nullptr || State(eagle) != kLeaveFlying || eagle->local[kDropAsked] != 0) {
        return;
    }
    eagle->local[kDropAsked] = 1;
    flags_map_set(kDropScene, 1);
}

// Used at the start of the scene and again after the drop. Only the start clears a leftover drop
// flag and sets the camera; the second call just resumes the flight.
void LeavingFly(ActorRecord* eagle, bool sceneStart) {
    dialog_start(3293, 0, nullptr, eagle->marker, LeavingDialogClosed, nullptr);
    if (sceneStart) {
        flags_map_clear_bit(kDropScene);
        delay_static_camera(0.0f, 1);
    }
    Anim(eagle, 541, 0.2f, 0.5f, SKEL_ANIM_LOOP);
    StateSet(eagle, kLeaveFlying);
}

} // namespace

// ---- Egg ----

void fennow_egg_struck(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* egg = marker_get_actor(marker);
    // Only a whole egg can be struck, so hits during the hatching are ignored.
    if (egg != nullptr && State(egg) == kEggWhole) {
        EggHatch(egg);
    }
}

void fennow_egg_update(ActorRecord* egg) {
    if (FirstFrame(egg)) {
        PropActive(egg, true);
        egg->marker->collision2 = fennow_egg_struck;
        StateSet(egg, kEggWhole);
        // An egg already hatched, or one whose story is over, is removed without playing the
        // hatching.
        if (flags_progress_get(kHatched) || puzzlepiece_is_known(kPiece)) {
            actor_remove(egg->marker);
        }
        return;
    }
    // The flag is set while this egg is still whole, so the hatching began elsewhere. The silent
    // mark covers just this call and is cleared at once, so that a later strike gets its camera
    // scene.
    if (State(egg) == kEggWhole && flags_progress_get(kHatched)) {
        sSilentHatch = true;
        EggHatch(egg);
        sSilentHatch = false;
    } else if (State(egg) == kEggHatching && AnimPassed(egg, 0.5f)) {
        actor_fade_out_start(egg);
    }
}

void fennow_egg_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* egg = marker_get_actor(marker);
    if (egg == nullptr || State(egg) == 0) {
        return;
    }
    // Exactly one of the two selectors is on: 3 for the whole egg, 4 from the hatching on.
    model_draw_selector_set(3, State(egg) == kEggWhole ? 1 : 0);
    model_draw_selector_set(4, State(egg) >= kEggHatching ? 1 : 0);
    actor_draw(marker, gfx, mtx, vtx);
}

// ---- Nest ----

void fennow_nest_point_get(Vec3f* out) {
    *out = sNestPoint;
}

void fennow_nest_update(ActorRecord* nest) {
    if (FirstFrame(nest)) {
        // The return after the setup also covers a nest that was just removed, so its states do
        // not run.
        NestFirstFrame(nest);
        return;
    }
    Nest& n = NestOf(nest);
    PlayTimed(nest, n.sounds, 0.05f, 500.0f, 2500.0f);
    switch (State(nest)) {
        case kNestIdle:
            NestIdle(nest);
            break;
        case kNestFed:
            if (AnimEnded(nest)) {
                NestEnter(nest, kNestHappy);
            }
            break;
        case kNestHappy:
            if (AnimEnded(nest)) {
                NestEnter(nest, kNestGrown);
            }
            break;
        case kNestEating:
            if (AnimEnded(nest)) {
                NestEnter(nest, kNestIdle);
            }
            break;
        default:
            break;
    }
}

void fennow_nest_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    ActorRecord* nest = marker_get_actor(marker);
    // State 0 is tested first, because row is set only on the first frame and is not read before
    // then. An idle nest without an idle animation, as in spring before the hatching, is not
    // drawn.
    if (nest == nullptr || State(nest) == 0 || (State(nest) == kNestIdle && NestOf(nest).row->idleAnim == 0)) {
        return;
    }
    model_draw_selector_set(3, State(nest) == kNestGrown ? 2 : 1);
    actor_draw(marker, gfx, mtx, vtx);
    Vec3f point;
    // The shared point is updated only when the node's position is available; otherwise the last
    // one stays in use.
    if (marker_node_position(marker, 5, &point)) {
        sNestPoint = point;
    }
}

// ---- Caterpillar ----

void caterpillar_update(ActorRecord* actor) {
    // A true result means that the caterpillar is moved from elsewhere, so neither its first frame
    // nor its states run here.
    if (levelcollectible_remote_follow(actor)) {
        return;
    }
    if (FirstFrame(actor)) {
        CaterpillarFirstFrame(actor);
        return;
    }
    Caterpillar& c = CaterpillarOf(actor);
    switch (State(actor)) {
        case kCrawling:
            Crawl(actor);
            break;
        case kCarried:
            if (CarriedThrown(actor, &c.flightStart, &c.t, kWormKind, kCaterpillar, sNestPoint)) {
                Anim(actor, 398, 0.2f, 2.0f);
                StateSet(actor, kFlying);
            }
            break;
        case kFlying:
            // The current nest point is passed on each update, so the flight follows the nest if
            // the model's node moves.
            if (FlightStep(actor, c.flightStart, sNestPoint, &c.t)) {
                music_track_play(43, 28000);
                actor_remove(actor->marker);
                StateSet(actor, kDelivered);
            }
            break;
        default:
            break;
    }
}

void caterpillar_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    // A caterpillar that is not yet due takes this branch and skips the normal actor draw.
    if (actor != nullptr && State(actor) == kHiddenYet) {
        marker_model_draw_if_loaded(marker, gfx, mtx, vtx);
        return;
    }
    actor_draw(marker, gfx, mtx, vtx);
}

// ---- Adult ----

void fennow_adult_update(ActorRecord* adult) {
    if (FirstFrame(adult)) {
        // A landed flag left over from before would start the leaving eagle at once, so it is
        // cleared first.
        flags_map_clear_bit(kAdultLanded);
        // The adult appears when autumn is finished and the piece is still to be won. Global flag
        // 31 lets it appear whatever the other two say.
        if ((flags_progress_get(232) && !puzzlepiece_is_known(kPiece)) || flags_global_get(kParade)) {
            Anim(adult, 409, 0.0f, 6.5f);
            StateSet(adult, kAdultWaiting);
        } else {
            actor_remove(adult->marker);
        }
        return;
    }
    switch (State(adult)) {
        case kAdultWaiting:
            for (const float at : { 0.21f, 0.56f }) {
                if (AnimPassed(adult, at)) {
                    SoundAt(adult, 165, rand_range(0.9f, 1.1f), 32000, 500.0f, 2500.0f);
                }
            }
            // The state moves on only when dialog_start reports success. If it does not, the adult
            // stays waiting and tries again on the next update.
            if (actor_player_within(adult, 850.0f) &&
                dialog_start(3292, 10, &adult->position.x, adult->marker, AdultDialogClosed, nullptr)) {
                StateSet(adult, kAdultDialog);
            }
            break;
        case kAdultLanding:
            PlayTimed(adult, kLandingList, 0.0f, 500.0f, 2500.0f);
            if (AnimEnded(adult)) {
                // The flag hands the scene on: fennow_leaving_update waits for it and starts the
                // flight as the adult is removed.
                flags_map_set(kAdultLanded, 1);
                actor_remove(adult->marker);
                StateSet(adult, kAdultDone);
            }
            break;
        default:
            break;
    }
}

void fennow_adult_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* adult = marker_get_actor(marker);
    // Before the first update has set a state there is no animation to show, so nothing is drawn.
    if (adult != nullptr && State(adult) != 0) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

// ---- Leaving eagle ----

void fennow_leaving_update(ActorRecord* eagle) {
    if (FirstFrame(eagle)) {
        // The word is cleared on each first frame, so every new scene can ask for its own drop.
        eagle->local[kDropAsked] = 0;
        StateSet(eagle, kLeaveWaiting);
        return;
    }
    switch (State(eagle)) {
        case kLeaveWaiting:
            if (flags_map_get(kAdultLanded)) {
                // The flag is used up here, so one landing starts one flight.
                flags_map_clear_bit(kAdultLanded);
                LeavingFly(eagle, true);
            }
            break;
        case kLeaveFlying:
            actor_path_step(eagle);
            if (AnimPassed(eagle, 0.5f)) {
                SoundAt(eagle, 2, 0.8f, 20000, 1500.0f, 4500.0f);
            }
            // The drop is tested before the end of the path, so a request that arrives on the last
            // step is still served.
            if (flags_map_get(kDropScene)) {
                flags_map_clear_bit(kDropScene);
                Anim(eagle, 542, 0.2f, 2.0f, SKEL_ANIM_ONCE);
                StateSet(eagle, kLeaveDropping);
            } else if (eagle->pathProgress > 0.99f) {
                delay_camera_reset(0.0f);
                delay_player_control(0.0f, PLAYER_CONTROL_POP_LOCK);
                actor_remove(eagle->marker);
                StateSet(eagle, kLeaveGone);
            }
            break;
        case kLeaveDropping:
            actor_path_step(eagle);
            // The piece appears halfway through the drop animation, at the eagle's place on the
            // path at that moment. It is left out once it has been collected.
            if (AnimPassed(eagle, 0.5f) && !puzzlepiece_is_collected(kPiece)) {
                fx_piece_spawn(kPiece, &eagle->position);
            }
            // The eagle goes back to flying, because the end of the path is tested only in that
            // state.
            if (AnimEnded(eagle)) {
                LeavingFly(eagle, false);
            }
            break;
        default:
            break;
    }
}

void fennow_leaving_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* eagle = marker_get_actor(marker);
    // While it waits, the leaving eagle stays undrawn, so it is not seen together with the adult.
    if (eagle != nullptr && State(eagle) >= kLeaveFlying) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

// ---- Puff ----

void fennow_puff_update(ActorRecord* puff) {
    if (FirstFrame(puff)) {
        // Sets the top two bits of the fade word and leaves the others as they were.
        puff->fadeWord |= 0x3u << 30;
        puff->marker->drawOptions |= MARKER_DEFERRED_B;
        Anim(puff, 540, 0.0f, 6.0f, SKEL_ANIM_ONCE);
        StateSet(puff, 1);
        return;
    }
    // The fade starts a quarter of the way through the animation. Moving to state 2 keeps it from
    // being started again.
    if (State(puff) == 1 && AnimPassed(puff, 0.25f)) {
        actor_fade_out_start(puff);
        StateSet(puff, 2);
    }
}
