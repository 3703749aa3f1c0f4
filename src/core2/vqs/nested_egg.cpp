// The swamp's nested eggs (actors 91 and 237 to 240): five shells, each smaller than
// the last; breaking one reveals the next in its place, which becomes solid only after
// 5 frames, and breaking the fifth pays puzzle piece 33. Team mates share the broken
// shells through the bits of co-op puzzle 3.
#include "core2/vqs/swamp.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/hud/plinketscore.h"
#include "core2/model/modelrender.h"
#include "core2/vqs/swamp_internal.h"
#include "core2/world/cube.h"
#include "port/Network/KelstoGame.h"

namespace {

enum EggState {
    kWaiting = 1,
    kStanding = 2,
    kBroken = 3,
};

// Local words.
enum EggLocal {
    // Zero-based shell index, 0 to 4. It indexes kNextKinds and picks the co-op bit.
    kShell,
    kDelay,
};

constexpr int32_t kPuzzle = 3;
constexpr int32_t kPiece = 33;
constexpr int32_t kShells = 5;
// Indexed by the shell just broken: shell 0 is followed by actor 237, shell 3 by 240. The 0 for
// shell 4 ends the chain, and Break then gives the puzzle piece.
constexpr int32_t kNextKinds[kShells] = { 237, 238, 239, 240, 0 };
constexpr int32_t kNewShellDelay = 5;
constexpr uint16_t kPropActive = 0x1000u;
constexpr uint32_t kAlphaBit25 = 1u << 25;
constexpr uint32_t kTransparencyModes = 3u << 22;
constexpr uint32_t kSecondTransparency = 2u << 22;

// An index out of range counts as the last shell, so both the table lookup and the bit shift stay
// in bounds: a stored 7 gives 4.
int32_t Shell(const ActorRecord* egg) {
    const auto shell = static_cast<int32_t>(egg->local[kShell]);
    return shell >= 0 && shell < kShells ? shell : kShells - 1;
}

void Break(ActorRecord* egg, bool report) {
    // Breaking happens once per shell; without this a second hit would queue another successor or
    // spawn the piece again.
    if (actor_state_get(egg) == kBroken) {
        return;
    }
    const int32_t shell = Shell(egg);
    if (Prop* prop = egg->marker->prop) {
        prop->flags &= static_cast<uint16_t>(~kPropActive);
    }
    sfx_play_id_volume(170, 28000);
    actor_state_play_from_start(egg, kBroken);
    actor_anim_mode_once(egg);
    marker_collidable_clear(egg);
    egg->fadeWord &= ~kAlphaBit25;
    if (report) {
        // Shell 2 sets bit value 4. A break replayed from these bits skips this, as its bit is
        // already there.
        PuzzleStep_AddBits(kPuzzle, 1 << shell);
    }
    if (kNextKinds[shell] != 0) {
        // The marker is queued rather than the record, and overlay7_egg_next resolves it again
        // when the queue gets to it.
        spawnqueue_add1(overlay7_egg_next, reinterpret_cast<uintptr_t>(egg->marker));
    } else if (!puzzlepiece_is_known(kPiece)) {
        fx_piece_spawn(kPiece, &egg->position);
        music_track_play(45, 28000);
    }
}

} // namespace

void overlay7_egg_hit(ActorMarker* marker, ActorMarker* other, int32_t) {
    if (ActorRecord* egg = swamp::Resolve(marker)) {
        Break(egg, other != nullptr);
    }
}

void overlay7_egg_next(uintptr_t eggMarker) {
    const ActorRecord* egg = swamp::Resolve(reinterpret_cast<ActorMarker*>(eggMarker));
    if (egg == nullptr) {
        return;
    }
    const int32_t shell = Shell(egg);
    if (kNextKinds[shell] == 0) {
        return;
    }
    ActorRecord* next = actor_spawn_at(kNextKinds[shell], &egg->position, static_cast<int32_t>(egg->yaw));
    if (next == nullptr) {
        return;
    }
    next->local[kShell] = static_cast<uint32_t>(shell + 1);
    // Five updates in kWaiting count this down to 0 and the sixth makes the shell solid.
    next->local[kDelay] = kNewShellDelay;
    marker_collidable_clear(next);
}

void overlay7_egg_update(ActorRecord* actor) {
    if (!(actor->optionWord & swamp::kSetUp)) {
        if (Prop* prop = actor->marker->prop) {
            prop->flags |= kPropActive;
        }
        // Replaces just the third callback and hands the other two back unchanged.
        marker_collision_callbacks_set(actor->marker, actor->marker->collision0, actor->marker->collision1,
                                       overlay7_egg_hit);
        actor->optionWord |= swamp::kSetUp;
    }
    const bool broken = actor_state_get(actor) == kBroken;
    // Once the piece is known the unbroken shells go, while a broken one stays to finish its
    // animation and fade.
    if (puzzlepiece_is_known(kPiece) && !broken) {
        actor_remove(actor->marker);
        return;
    }
    // Replays a shared break with no other marker. Each successor tests its own bit in turn, so
    // with bits 0, 1 and 2 set the first three shells break one after another and the fourth
    // stands.
    if (!broken && (PuzzleStep_GetBits(kPuzzle) & (1 << Shell(actor))) != 0) {
        overlay7_egg_hit(actor->marker, nullptr, 1);
    }
    // The state is read afresh because the replayed hit above may just have changed it.
    switch (actor_state_get(actor)) {
        case kWaiting:
            if (actor->local[kDelay] == 0) {
                marker_collidable_set(actor);
                actor_state_set(actor, kStanding);
            } else {
                actor->local[kDelay]--;
            }
            break;
        case kBroken:
            if (actor->animator == nullptr || anim_controller_stopped(actor->animator)) {
                // Starts the fade once; later updates find the mode already set and let it run.
                if (((actor->fadeWord >> ACTOR_FADE_MODE_SHIFT) & ACTOR_FADE_MODE_MASK) != ACTOR_FADE_OUT) {
                    actor_fade_out_start(actor);
                }
                if (actor_alpha_get(actor) < 96) {
                    // The two-bit mode field is cleared before the new value goes in, or old bits
                    // would mix with it.
                    actor->fadeWord = (actor->fadeWord & ~kTransparencyModes) | kSecondTransparency;
                }
            }
            break;
        default:
            break;
    }
}

void overlay7_egg_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    const bool broken = actor_state_get(actor) == kBroken;
    // The two selectors get opposite values, so breaking swaps which of them is on.
    model_draw_selector_set(1, broken ? 0 : 1);
    model_draw_selector_set(2, broken ? 1 : 0);
    actor_draw(marker, gfx, mtx, vtx);
}
