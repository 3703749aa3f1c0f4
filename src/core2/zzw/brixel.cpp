// Brixel the beaver, shut in behind a boulder: broken, the boulder frees him, he thanks
// the player and walks home, and level flag 37 records for the visit that the boulder
// is gone (a collected piece 75 sets it again on any later first frame). His seasonal
// form talks from the water, and at home he shows once the flag is set.
#include "core2/zzw/wood.h"
#include "core2/zzw/wood_internal.h"

#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/particle.h"
#include "core2/fx/pooled_effects.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/nc/camera_shake.h"
#include "core2/state/delaycall.h"
#include "core2/util/rand.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <initializer_list>

using namespace wood;

namespace {

// Ties a boulder and several forms of one character together through level flag 37. A strike
// shatters the boulder and sets the flag half a second later; the waiting Brixel polls it, gives
// his thanks and walks off along his path. The seasonal and home forms choose their texts from
// tables by the current map, and the home form's draw depends on the flag. BoulderGone restores
// the flag from the collected piece, so first frames call it before anything relies on the flag.
constexpr int32_t kPiece = 75;
constexpr int32_t kBoulderGone = 37;
constexpr int32_t kHookBreak = 13;

enum BoulderState { kWhole = 1, kShattered = 2, kBoulderRemoved = 3 };
enum BrixelState { kWaitingBehind = 1, kThanking = 2, kWalkingHome = 3, kGoneHome = 4 };

struct Row {
    int32_t map;
    // Whether he is removed on his first frame when the boulder is already gone.
    bool leavesWithFlag;
    int32_t text;
};
const Row kSeasonalRows[] = { { 67, false, 3278 }, { 69, true, 3281 }, { 70, true, 3283 }, { 0, false, 0 } };

struct HomeRow {
    int32_t map;
    // Text until piece 75 is collected; the next field is the text from then on.
    int32_t before;
    int32_t after; // 0: none
};
const HomeRow kHomeRows[] = { { 69, 3282, 0 }, { 70, 3284, 3285 }, { 0, 0, 0 } };

// Gives the current map's row, or the closing row with map 0 if there is none, so the result is
// never null. On map 70 the seasonal table gives text 3283; on a map it does not list, text 0,
// which callers take as nothing to say.
template <typename T>
const T* RowOf(const T* rows) {
    while (rows->map != 0 && rows->map != Map()) {
        rows++;
    }
    return rows;
}

// A collected piece sets the flag again for the visit; whether it is set.
bool BoulderGone() {
    if (puzzlepiece_is_collected(kPiece)) {
        flags_level_set(kBoulderGone, 1);
    }
    return flags_level_get(kBoulderGone);
}

void SetFlagLater(uint64_t) {
    flags_level_set(kBoulderGone, 1);
}

// The boulder's chunks: six tinted rock models that drift up from around it, growing
// and fading out.
void Chunks(const Vec3f& at) {
    ParticleEmitter* chunks = particle_emitter_new(6);
    // With no emitter to be had, only the effect is missing; the shattering goes on.
    if (chunks == nullptr) {
        return;
    }
    static constexpr int32_t kRock[3] = { 222, 167, 113 };
    particle_emitter_set_model(chunks, 1806);
    particle_emitter_set_fade(chunks, 0.01f, 0.5f);
    particle_emitter_set_frame_range(chunks, 0, 7);
    particle_emitter_set_position(chunks, &at);
    particle_emitter_set_scale_range(chunks, 1.0f, 2.0f);
    particle_emitter_set_end_scale_range(chunks, 3.0f, 4.0f);
    particle_emitter_set_velocity_range(chunks, 0.0f, 50.0f, 0.0f, 70.0f, 100.0f, 70.0f);
    particle_emitter_set_spawn_offset_range(chunks, 100.0f, 100.0f, 100.0f, 150.0f, 400.0f, 200.0f);
    particle_emitter_set_color(chunks, kRock);
    particle_emitter_set_lifetime_range(chunks, 3.0f, 4.0f);
    particle_emitter_spawn(chunks, 6);
}

// The boulder's dust: thirty spinning grains that fall and bounce about it.
void Dust(const Vec3f& at) {
    ParticleEmitter* dust = particle_emitter_new(30);
    if (dust == nullptr) {
        return;
    }
    particle_emitter_set_bounce_damping(dust, 0.6f);
    particle_emitter_set_draw_mode(dust, 3);
    particle_emitter_set_sprite(dust, 2198);
    particle_emitter_set_position(dust, &at);
    particle_emitter_set_scale_range(dust, 0.05f, 0.3f);
    particle_emitter_set_spin_range(dust, -600.0f, -600.0f, -600.0f, 600.0f, 600.0f, 600.0f);
    particle_emitter_set_interval_range(dust, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(dust, 10.0f, 10.0f);
    particle_emitter_set_velocity_range(dust, -100.0f, -50.0f, -100.0f, 100.0f, 50.0f, 100.0f);
    // The lowest and highest values are equal, so each grain gets the same downward 800.
    particle_emitter_set_acceleration_range(dust, 0.0f, -800.0f, 0.0f, 0.0f, -800.0f, 0.0f);
    particle_emitter_set_spawn_offset_range(dust, -100.0f, 0.0f, -200.0f, 100.0f, 400.0f, 200.0f);
    particle_emitter_spawn(dust, 30);
}

// The lock comes at once. The camera change and the flag both wait half a second, so Brixel starts
// his thanks as the view turns to him, and camera and control return together at 4 seconds. The
// effects take the boulder's position before it is removed.
void Shatter(ActorRecord* boulder) {
    PropActive(boulder, false);
    camera_shake_start(0, 60.0f, 0.7f);
    Chunks(boulder->position);
    Dust(boulder->position);
    for (const float pitch : { 0.2991f, 0.4995f, 0.6999f, 0.8993f }) {
        // The pitch is packed as a whole number out of 1023 with the fraction cut off, so 0.4995
        // becomes 510.
        sfx_play_packed(creature::Packed(155, 14976 / 32, static_cast<uint32_t>(pitch * 1023.0f)));
    }
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_static_camera(0.5f, 3);
    delay_call_1(0.5f, SetFlagLater, 0);
    delay_camera_reset(4.0f);
    delay_player_control(4.0f, PLAYER_CONTROL_POP_LOCK);
    // With the state no longer whole, a second strike does nothing and the update does not remove
    // the boulder again.
    StateSet(boulder, kShattered);
    actor_remove(boulder->marker);
}

// Brixel's timed sounds behind the boulder: pitch spread 0.05, volume from 200 below to
// 100 above.
struct Timed {
    // Position in the animation, above zero: a time of 0 ends the list, so a sound at the very
    // start is entered as 0.01.
    float time;
    int16_t sound;
    float pitch;
    int16_t volume;
};
const Timed kWaitingSounds[] = { { 0.11f, 16, 1.0f, 9000 }, { 0.23f, 16, 1.0f, 9000 }, { 0.34f, 16, 1.0f, 9000 },
                                 { 0.58f, 77, 1.0f, 9000 }, { 0.8f, 77, 1.0f, 9000 },  { 0.0f, 0, 0.0f, 0 } };
const Timed kThankingSounds[] = { { 0.07f, 86, 1.6f, 32000 }, { 0.17f, 16, 1.0f, 9000 },  { 0.22f, 85, 1.6f, 32000 },
                                  { 0.31f, 16, 1.0f, 9000 },  { 0.33f, 84, 1.6f, 32000 }, { 0.45f, 16, 1.0f, 9000 },
                                  { 0.49f, 85, 1.7f, 32600 }, { 0.6f, 16, 1.0f, 9000 },   { 0.63f, 86, 1.7f, 32600 },
                                  { 0.74f, 16, 1.0f, 9000 },  { 0.79f, 84, 1.6f, 32000 }, { 0.9f, 16, 1.0f, 9000 },
                                  { 0.0f, 0, 0.0f, 0 } };
const Timed kWalkingSounds[] = { { 0.01f, 16, 1.0f, 9000 }, { 0.5f, 16, 1.0f, 9000 }, { 0.0f, 0, 0.0f, 0 } };

// An entry fires when the animation passed its time this frame, or started over this
// frame with the time at or below the current time.
void PlayBrixel(const ActorRecord* brixel, const Timed* list) {
    const SkeletalAnimPlayer* skel = Skel(brixel);
    if (skel == nullptr) {
        return;
    }
    float previous = 0.0f;
    float now = 0.0f;
    skel_anim_times_get(skel, &previous, &now);
    const bool wrapped = now < previous;
    for (const Timed* entry = list; entry->time > 0.0f; entry++) {
        // Going from 0.30 to 0.35 in the thanking list plays the entries at 0.31 and 0.33. Going
        // from 0.95 round to 0.03 plays the one at 0.01, which the first test alone would miss.
        if ((previous < entry->time && entry->time <= now) || (wrapped && entry->time <= now)) {
            SoundAt(brixel, entry->sound, rand_range(entry->pitch - 0.05f, entry->pitch + 0.05f),
                    static_cast<int32_t>(rand_range(entry->volume - 200.0f, entry->volume + 100.0f)), 500.0f,
                    1500.0f);
        }
    }
}

// Lets about 35 percent of the cues through, one bubble each, and none while he is not seen. The
// bubble starts from extraVector, which brixel_winter_draw keeps up to date.
void BubbleCue(void* user, float) {
    ActorMarker* marker = static_cast<ActorMarker*>(user);
    ActorRecord* brixel = marker_get_actor(marker);
    if (brixel == nullptr || (marker->kindWord & MARKER_SEEN) == 0 || rand_range(0.0f, 1.0f) <= 0.65f) {
        return;
    }
    ParticleEmitter* bubbles = fx_bubbles_new(&brixel->extraVector, 0.0f, brixel->position.y + 500.0f);
    if (bubbles == nullptr) {
        return;
    }
    particle_emitter_set_scale_range(bubbles, 0.04f, 0.05f);
    particle_emitter_set_end_scale_range(bubbles, 0.18f, 0.2f);
    particle_emitter_set_spawn_offset_range(bubbles, -10.0f, 0.0f, -10.0f, 10.0f, 20.0f, 10.0f);
    particle_emitter_set_velocity_range(bubbles, 0.0f, 31.0f, 0.0f, 0.0f, 37.0f, 0.0f);
    particle_emitter_spawn(bubbles, 1);
}

} // namespace

void brixel_boulder_struck(ActorMarker* marker, ActorMarker* other, int32_t flag) {
    ActorRecord* boulder = marker_get_actor(marker);
    if (boulder == nullptr || State(boulder) != kWhole) {
        return;
    }
    // On the map kSpring the default answer is no, so there the boulder breaks only if the hook
    // decides so.
    if (PortEnhancements_VanillaBehavior(kHookBreak, Map() != kSpring, other, flag)) {
        Shatter(boulder);
    }
}

void brixel_boulder_update(ActorRecord* boulder) {
    if (FirstFrame(boulder)) {
        PropActive(boulder, true);
        boulder->marker->collision1 = brixel_boulder_struck;
        StateSet(boulder, kWhole);
    }
    // Clears away a boulder that is already gone for this visit, without effects. One shattered by
    // a strike has left the whole state before the flag is set, so it does not come here.
    if (State(boulder) == kWhole && BoulderGone() && Map() != kSpring) {
        actor_remove(boulder->marker);
        StateSet(boulder, kBoulderRemoved);
    }
}

void brixel_update(ActorRecord* brixel) {
    if (FirstFrame(brixel)) {
        PropActive(brixel, true);
        TalkedSet(brixel, false);
        Anim(brixel, 422, 0.2f, 4.5f);
        StateSet(brixel, kWaitingBehind);
        // Freed earlier, he is gone at once, with neither the waiting speech nor the thanks.
        if (BoulderGone()) {
            actor_remove(brixel->marker);
            return;
        }
    }
    switch (State(brixel)) {
        case kWaitingBehind:
            PlayBrixel(brixel, kWaitingSounds);
            if (!Talked(brixel) && actor_player_within(brixel, 900.0f)) {
                dialog_start(3279, 4, nullptr, nullptr, nullptr, nullptr);
                TalkedSet(brixel, true);
            }
            // The first frame removed him if the flag was already set, so here it means the
            // boulder was broken while he waited.
            if (flags_level_get(kBoulderGone)) {
                PropActive(brixel, false);
                Anim(brixel, 423, 0.2f, 3.0f, SKEL_ANIM_ONCE);
                dialog_start(3280, 36, nullptr, nullptr, nullptr, nullptr);
                StateSet(brixel, kThanking);
            }
            break;
        case kThanking:
            PlayBrixel(brixel, kThankingSounds);
            // The thanks play once and their end starts the walk, so the length of the animation,
            // not the text, sets the time.
            if (AnimEnded(brixel)) {
                Anim(brixel, 424, 0.2f, 0.5f, SKEL_ANIM_LOOP);
                StateSet(brixel, kWalkingHome);
            }
            break;
        case kWalkingHome:
            PlayBrixel(brixel, kWalkingSounds);
            actor_path_step(brixel);
            // Just short of 1, so the walk also ends if the progress never lands on 1 exactly.
            if (brixel->pathProgress > 0.99f) {
                actor_remove(brixel->marker);
                StateSet(brixel, kGoneHome);
            }
            break;
        default:
            break;
    }
}

void brixel_winter_update(ActorRecord* brixel) {
    const Row* row = RowOf(kSeasonalRows);
    if (FirstFrame(brixel)) {
        PropActive(brixel, true);
        TalkedSet(brixel, false);
        Anim(brixel, 649, 0.2f, 1.1f);
        if (SkeletalAnimPlayer* skel = Skel(brixel)) {
            // Ten cues at random positions spread the bubbles unevenly. They are added on the
            // first frame only; adding them on each update would pile them up.
            for (int32_t n = 0; n < 10; n++) {
                skel_anim_cue_add2(skel, rand_range(0.0f, 1.0f), BubbleCue, brixel->marker);
            }
        }
        StateSet(brixel, 1);
        // The row for map 67 has this off, so there he stays after the boulder is gone.
        if (BoulderGone() && row->leavesWithFlag) {
            actor_remove(brixel->marker);
            return;
        }
    }
    if (State(brixel) == 1 && (brixel->marker->kindWord & MARKER_SEEN) != 0 && !actor_player_within(brixel, 100.0f)) {
        // Added per update with no time factor, so the turning speed depends on the frame rate.
        // Within 100 of the player he stops turning.
        brixel->yaw += 30.0f * PlayerSide(brixel);
    }
    // On the map kWinter being near is not enough: player_water_flag_fwd has to hold too. Until
    // all of this is met he stays untalked and the test runs again.
    if (!Talked(brixel) && row->text != 0 && actor_player_within(brixel, 900.0f) &&
        (Map() != kWinter || player_water_flag_fwd())) {
        dialog_start(row->text, 4, nullptr, nullptr, nullptr, nullptr);
        TalkedSet(brixel, true);
    }
}

// Draws him, then keeps reference point 5 as the point his bubbles rise from.
void brixel_winter_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    actor_draw(marker, gfx, mtx, vtx);
    ActorRecord* brixel = marker_get_actor(marker);
    if (brixel != nullptr && (marker->kindWord & MARKER_SEEN) != 0) {
        // While he is unseen the last point is kept, which does no harm since BubbleCue checks the
        // same flag.
        marker_node_position(marker, 5, &brixel->extraVector);
    }
}

void brixel_house_update(ActorRecord* brixel) {
    const HomeRow* row = RowOf(kHomeRows);
    if (FirstFrame(brixel)) {
        PropActive(brixel, true);
        TalkedSet(brixel, false);
        Anim(brixel, 422, 0.2f, 5.5f);
        StateSet(brixel, 1);
        BoulderGone();
        return;
    }
    if (!Talked(brixel) && row->map != 0 && actor_player_within(brixel, 600.0f)) {
        // On map 69 the text after collecting is 0, so he says nothing then, yet is still marked
        // as having talked.
        const int32_t text = puzzlepiece_is_collected(kPiece) ? row->after : row->before;
        if (text != 0) {
            dialog_start(text, 4, nullptr, nullptr, nullptr, nullptr);
        }
        TalkedSet(brixel, true);
    }
}

void brixel_house_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    // The flag is read at each draw, so the choice changes as soon as it is set, with no step in
    // the update.
    if (flags_level_get(kBoulderGone)) {
        actor_draw(marker, gfx, mtx, vtx);
    } else {
        marker_model_draw_if_loaded(marker, gfx, mtx, vtx);
    }
}
