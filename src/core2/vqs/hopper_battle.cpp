// The hopper battle of the swamp: an invisible controller (actor 310) watches its
// arena; once the player is inside it talks, starts the battle music and lets the
// hidden battlers (actor 311) out two at a time. The battlers hop about the player as
// the swamp hopper does and must all be thrown out; when none is left the controller
// pays puzzle piece 36. The battlers report to the controller through four event
// counters, which it applies on its next frame.
#include "core2/vqs/swamp.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/fx/particle.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/vqs/hopper_internal.h"
#include "core2/vqs/swamp_internal.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/playerquery.h"

#include <initializer_list>

namespace {

enum BattleState {
    kWaiting = 1,
    kIntro = 2,
    kOn = 3,
    kWon = 4,
    kAward = 5,
    kDone = 6,
};

enum BattlerState {
    kHidden = 1,
    kAppearing = 2,
    kArrived = 3,
    kWaitingIntro = 4,
    kHopping = 5,
    kAlert = 6,
    kTouched = 7,
    kStruck = 8,
    kThrown = 9,
    kLanded = 10,
    kFading = 11,
};
// kHopping is 5 here and 2 in the swamp hopper, but the shared code only uses the distance from
// it, so the states after it must keep the same order in both.
static_assert(kAlert - kHopping == hopper::kSharedAlert && kTouched - kHopping == hopper::kSharedTouched &&
              kStruck - kHopping == hopper::kSharedStruck && kThrown - kHopping == hopper::kSharedThrown &&
              kLanded - kHopping == hopper::kSharedLanded && kFading - kHopping == hopper::kSharedFading);

// Controller local words.
enum BattleLocal {
    kStarted,
    kMusicOn,
    kActive,
    kHiddenCount,
};

enum Counter {
    kAppeared,
    kThrownOut,
    kWentBack,
    kCounted,
};

constexpr int32_t kPiece = 36;
constexpr int32_t kTrack = 114;
// A one-shot signal: the controller sets it to ask for one battler, and the first hidden battler
// to see it clears it.
constexpr int32_t kReleaseFlag = 18;
// Set while the controller's opening text is up. Battlers that want to hop wait in kWaitingIntro
// until it is cleared.
constexpr int32_t kIntroFlag = 16;
constexpr int32_t kMetFlag = 27;
constexpr float kArenaTop = 500.0f;
constexpr uint32_t kFootingFlags = 0xE000u;
constexpr hopper::HopRules kRules = { 210.0f, 252.0f, { 0.7f, 0.8f }, { 0.7f, 0.8f }, false, false };

// Shared by all battlers and the controller. Battlers only add to it and the controller empties it
// once a frame, so the result does not depend on which of them updates first.
uint8_t sCounters[4] = {};

// Reads a local word as signed, since the changes added to the counts can be negative.
int32_t& Word(ActorRecord* actor, int32_t word) {
    return reinterpret_cast<int32_t&>(actor->local[word]);
}

// The two zones are always switched as a pair, so one is on while the other is off.
void CameraZones(bool battle) {
    camzone_enable_set(18, battle ? 1 : 0);
    camzone_enable_set(31, battle ? 0 : 1);
}

void MusicOff(ActorRecord* actor) {
    music_main_fade(-1, 400);
    music_track_fade_to(kTrack, 0, 400);
    music_track_release(kTrack);
    // Cleared so that the next kOn starts the track afresh instead of only raising its volume.
    Word(actor, kMusicOn) = 0;
}

void Talk(ActorRecord* actor, int32_t text, int32_t flags) {
    dialog_start(text, flags, &actor->position.x, actor->marker, overlay7_battle_dialog_closed, nullptr);
}

bool InArena(ActorRecord* actor) {
    // The height test comes on top of the volume test: a player at 500 or above is not in the
    // arena even when the volume contains him.
    return hopper::PlayerAt().y < kArenaTop && actor_player_in_volume(actor);
}

// Each battler belongs to one of two counts. Appearing moves it from hidden to active, going back
// moves it the other way, and only a throw takes it out of both. With 2 appeared and 1 thrown out,
// active changes by +1 and hidden by -2. The counters widen to int first, so negative changes come
// out right.
void ApplyCounters(ActorRecord* actor) {
    Word(actor, kActive) += sCounters[kAppeared] - sCounters[kThrownOut] - sCounters[kWentBack];
    Word(actor, kHiddenCount) += sCounters[kWentBack] + sCounters[kCounted] - sCounters[kAppeared];
    // Emptied after use, so each report is applied once.
    for (uint8_t& counter : sCounters) {
        counter = 0;
    }
}

void SmokePuff(const ActorRecord* actor) {
    // The sound plays even when no emitter is available for the smoke.
    creature::PlayPackedAt(actor, 48, 24992 / 32, 1023, 500, 2500);
    ParticleEmitter* smoke = particle_emitter_new(4);
    if (smoke == nullptr) {
        return;
    }
    const int32_t colour[3] = { 255, 179, 0 };
    particle_emitter_set_model(smoke, 1806);
    particle_emitter_set_fade(smoke, 0.01f, 0.7f);
    particle_emitter_set_frame_range(smoke, 0, 7);
    particle_emitter_set_position(smoke, &actor->position);
    particle_emitter_set_color(smoke, colour);
    particle_emitter_set_scale_range(smoke, 1.0f, 1.5f);
    particle_emitter_set_end_scale_range(smoke, 2.5f, 3.0f);
    particle_emitter_set_velocity_range(smoke, -70.0f, 50.0f, -70.0f, 70.0f, 100.0f, 70.0f);
    particle_emitter_set_lifetime_range(smoke, 3.0f, 4.0f);
    particle_emitter_spawn(smoke, 4);
}

void BattlerHit(ActorMarker* marker, int32_t state) {
    ActorRecord* actor = marker_get_actor(marker);
    // The limit also guards the count: entering kThrown adds to the thrown-out counter, so a
    // second throw of the same battler would take it off twice.
    if (actor != nullptr && actor_state_get(actor) < kThrown) {
        overlay7_battler_set_state(actor, state);
    }
}

void BattlerTouched(ActorMarker* marker, ActorMarker*, int32_t) {
    BattlerHit(marker, kTouched);
}

void BattlerStruck(ActorMarker* marker, ActorMarker*, int32_t) {
    BattlerHit(marker, kStruck);
}

void BattlerThrown(ActorMarker* marker, ActorMarker*, int32_t) {
    BattlerHit(marker, kThrown);
}

void BattlerSetUp(ActorRecord* actor) {
    actor->optionWord |= swamp::kSetUp;
    marker_collision_callbacks_set(actor->marker, BattlerTouched, BattlerStruck, BattlerThrown);
    actor->local[hopper::kCounted] = 0;
    hopper::SetUpEyes(actor);
    // Home is the spawn position itself; unlike the swamp hopper, it is not moved to the water's
    // height.
    creature::LocalVecSet(actor, hopper::kHome, actor->position);
    overlay7_battler_set_state(actor, kHidden);
}

} // namespace

// Called once per battler, guarded by the battler's own kCounted word; this is how the controller
// learns how many there are.
void overlay7_battle_count_a(void) {
    sCounters[kCounted]++;
}

void overlay7_battle_count_b(void) {
    sCounters[kAppeared]++;
}

void overlay7_battle_count_c(void) {
    sCounters[kThrownOut]++;
}

void overlay7_battle_count_d(void) {
    sCounters[kWentBack]++;
}

void overlay7_battle_set_state(ActorRecord* actor, int32_t state) {
    // Leaving kOn is handled before anything else. Going to kWaiting only lowers the music to
    // 18000, as the battle may be taken up again, and returns because that state has no entry
    // work. Every other target ends the music.
    if (actor_state_get(actor) == kOn) {
        CameraZones(false);
        if (state == kWaiting) {
            if (Word(actor, kMusicOn) != 0) {
                music_track_fade_to(kTrack, 18000, 100);
            }
            actor_state_set(actor, kWaiting);
            return;
        }
        if (Word(actor, kMusicOn) != 0) {
            MusicOff(actor);
        }
    }
    // Stored before the entry work, the reverse of the battlers' setter. The nested calls below
    // therefore see the new state and do not run the kOn leaving steps a second time.
    actor_state_set(actor, state);
    switch (state) {
        case kIntro:
            CameraZones(true);
            // Set before the text starts, because the text's close is what clears it again.
            flags_map_set(kIntroFlag, 1);
            if (!flags_progress_get(kMetFlag)) {
                flags_progress_set(kMetFlag, 1);
                Talk(actor, 3201, 15);
            } else if (Word(actor, kActive) > 0) {
                flags_map_set(kIntroFlag, 0);
                overlay7_battle_set_state(actor, kOn);
            } else {
                Talk(actor, 3203, 4);
            }
            break;
        case kOn:
            // Marks that a battle has really begun. Both counts are also 0 before the battlers
            // have reported in, and without this word the update would take that for a win.
            Word(actor, kStarted) = 1;
            // A resumed battle still has its track playing low, so it is raised back to 30000;
            // otherwise the main music is faded out and the track started.
            if (Word(actor, kMusicOn) != 0) {
                music_track_fade_to(kTrack, 30000, 400);
            } else {
                music_main_fade(0, 400);
                music_track_play(kTrack, 30000);
                Word(actor, kMusicOn) = 1;
            }
            break;
        case kWon:
            Talk(actor, 3202, 15);
            break;
        // The whole award is queued at once: lock and camera now, the piece after 0.2, and camera
        // and control back after 3.0. The lock and its pop must stay a pair. The state then moves
        // straight on to kDone while the queued calls run.
        case kAward: {
            delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
            delay_static_camera(0.0f, 39);
            const Vec3f at = { 1985.0f, 200.0f, -1386.0f };
            delay_piece_spawn(0.2f, kPiece, &at);
            delay_camera_release(3.0f);
            delay_player_control(3.0f, PLAYER_CONTROL_POP_LOCK);
            overlay7_battle_set_state(actor, kDone);
            break;
        }
        case kDone:
            CameraZones(false);
            break;
        default:
            break;
    }
}

void overlay7_battle_dialog_closed(ActorMarker* speaker, int32_t, int8_t) {
    // Cleared before the speaker is looked up, so waiting battlers are let go even if the
    // controller is gone.
    flags_map_set(kIntroFlag, 0);
    ActorRecord* actor = swamp::Resolve(speaker);
    if (actor != nullptr) {
        // All the controller's texts close here and the state tells them apart: the winning text
        // leads to the award, the others start the battle.
        overlay7_battle_set_state(actor, actor_state_get(actor) == kWon ? kAward : kOn);
    }
}

void overlay7_battle_update(ActorRecord* actor) {
    if (!(actor->optionWord & swamp::kSetUp)) {
        actor->optionWord |= swamp::kSetUp;
        for (int32_t word : { kStarted, kMusicOn, kActive, kHiddenCount }) {
            Word(actor, word) = 0;
        }
        for (uint8_t& counter : sCounters) {
            counter = 0;
        }
        flags_map_set(kReleaseFlag, 0);
        flags_map_set(kIntroFlag, 0);
        // A piece that is already known puts the controller in kDone from the start. The state is
        // stored directly, so no entry work runs.
        actor_state_set(actor, puzzlepiece_is_known(kPiece) ? kDone : kWaiting);
    }
    // Must come before the counts are read below, so that the frame decides on what the battlers
    // have reported since the last one.
    ApplyCounters(actor);
    const bool inArena = InArena(actor);
    const int32_t active = Word(actor, kActive);
    const int32_t hidden = Word(actor, kHiddenCount);
    const int32_t state = actor_state_get(actor);
    if (state == kWaiting) {
        // With both counts at 0 no intro starts, so the controller waits until battlers have
        // reported in.
        if (inArena && (active > 0 || hidden > 0) && player_surface_flags_test(kFootingFlags) == 0) {
            overlay7_battle_set_state(actor, kIntro);
            return;
        }
        // After the player has left, the lowered music goes on until the last active battler has
        // gone back or been thrown out.
        if (Word(actor, kMusicOn) != 0 && active == 0) {
            MusicOff(actor);
        }
    } else if (state == kOn) {
        if (!inArena) {
            overlay7_battle_set_state(actor, kWaiting);
        } else if (active < 2 && hidden > 0) {
            flags_map_set(kReleaseFlag, 1);
        }
    }
    // Read again because the code above may have moved the state from kOn to kWaiting. The win is
    // accepted in both, so the last battler may be thrown out just as the player leaves.
    const int32_t now = actor_state_get(actor);
    if ((now == kWaiting || now == kOn) && Word(actor, kStarted) != 0 && !puzzlepiece_is_known(kPiece) && active == 0 &&
        hidden == 0) {
        overlay7_battle_set_state(actor, kWon);
    }
}

void overlay7_battler_set_state(ActorRecord* actor, int32_t state) {
    const int32_t current = actor_state_get(actor);
    hopper::ClearTimers(actor);
    switch (state) {
        case kHidden:
            // At set-up the battler comes from state 0 and is counted by overlay7_battle_count_a
            // instead. Counting it as gone back too would add it to the hidden ones twice and take
            // one off the active.
            if (current != 0) {
                overlay7_battle_count_d();
                SmokePuff(actor);
            }
            // A hidden battler cannot be hit; it stays that way through kAppearing, until kArrived
            // sets the bit again.
            marker_collidable_clear(actor);
            break;
        case kAppearing:
            // Counted at the start of the appearance, not on arrival, so the controller does not
            // release another battler during the 0.5 it takes.
            overlay7_battle_count_b();
            SmokePuff(actor);
            creature::LocalFloatSet(actor, hopper::kTimer, 0.5f);
            break;
        case kArrived:
            hopper::EnterResting(actor);
            marker_collidable_set(actor);
            break;
        case kHopping:
            // The requested state is replaced and stored at the end, without choosing a hop. The
            // battler asks for kHopping again once the flag is cleared.
            if (flags_map_get(kIntroFlag)) {
                state = kWaitingIntro;
            } else if (!hopper::ChooseHop(actor, kRules)) {
                // As with the swamp hopper, no hop means kAlert, and the return keeps kHopping
                // from overwriting it. A battler already alert stays so.
                if (current != kAlert) {
                    overlay7_battler_set_state(actor, kAlert);
                }
                return;
            }
            break;
        case kAlert:
            hopper::EnterAlert(actor);
            break;
        case kTouched:
            hopper::EnterTouched(actor);
            break;
        case kStruck:
            hopper::EnterStruck(actor);
            break;
        case kThrown:
            hopper::EnterThrown(actor);
            // Counted at the throw, not once it has faded, so the next battler can be released
            // while this one still flies.
            overlay7_battle_count_c();
            break;
        case kLanded:
            hopper::EnterLanded(actor);
            break;
        case kFading:
            actor_fade_out_start(actor);
            break;
        default:
            break;
    }
    actor_state_set(actor, state);
}

void overlay7_battler_update(ActorRecord* actor) {
    if (!(actor->optionWord & swamp::kSetUp)) {
        BattlerSetUp(actor);
        // With the piece already known the battle is over. The battler leaves before the count
        // below, so the controller does not hear of it.
        if (puzzlepiece_is_known(kPiece)) {
            actor_remove(actor->marker);
            return;
        }
    }
    if (actor->local[hopper::kCounted] == 0) {
        actor->local[hopper::kCounted] = 1;
        overlay7_battle_count_a();
    }
    hopper::CroakAndBlink(actor);
    switch (actor_state_get(actor)) {
        case kHidden:
            if (flags_map_get(kReleaseFlag)) {
                // Cleared before the change of state, so that no other hidden battler takes the
                // same release.
                flags_map_set(kReleaseFlag, 0);
                overlay7_battler_set_state(actor, kAppearing);
            } else if (hopper::BearingOf(actor, hopper::PlayerAt()).distance < 2000.0f) {
                hopper::TurnToPlayer(actor, 90.0f);
            }
            break;
        case kAppearing:
            if (hopper::StunOver(actor)) {
                overlay7_battler_set_state(actor, kArrived);
            }
            break;
        case kArrived:
            // The battler spends one update in kArrived. If the player has left its volume by
            // then, it hides again and counts itself as gone back.
            overlay7_battler_set_state(actor, actor_player_in_volume(actor) ? kHopping : kHidden);
            break;
        case kWaitingIntro:
            if (!flags_map_get(kIntroFlag)) {
                overlay7_battler_set_state(actor, kHopping);
            }
            break;
        case kHopping:
            if (hopper::HopStep(actor, kRules)) {
                // Back near home the battler hides and returns to the hidden count, so it can be
                // released again; only a throw removes it for good.
                overlay7_battler_set_state(actor, hopper::NearHome(actor) ? kHidden : kHopping);
            }
            break;
        default:
            hopper::ReactionStep(actor, kHopping, overlay7_battler_set_state);
            break;
    }
}

void overlay7_battler_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    const int32_t state = actor != nullptr ? actor_state_get(actor) : 0;
    // Covers kHidden, kAppearing and, with state 0, a marker without a record; the battler becomes
    // visible from kArrived on.
    if (state <= kAppearing) {
        return;
    }
    hopper::DrawWithEyes(marker, state == kArrived || state == kAlert, gfx, mtx, vtx);
}
