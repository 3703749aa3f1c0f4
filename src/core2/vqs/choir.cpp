// Warbo's six choir members (actors 635 to 640): each asks Warbo for its note and
// pitch, sings when Warbo shows its note, and a struck member sings and reports its
// note to Warbo as the player's answer.
#include "core2/vqs/warbo_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/hud/plinketscore.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "core2/vqs/swamp_internal.h"
#include "core2/world/cube.h"

namespace {

enum SingerState {
    kIdle = 1,
    kSinging = 2,
    kStruck = 3,
};

// Local words.
enum SingerLocal {
    // kNote is word 0 and kFrames follows kPitch as word 3. The pitch is a float kept in an
    // integer word, so it goes through creature::LocalFloat and LocalFloatSet; the other two are
    // used as plain integers.
    kNote,
    kPitch = 2,
    kFrames,
};

constexpr int32_t kWarbo = 634;
constexpr int32_t kPiece = 39;
constexpr uint16_t kPropActive = 0x1000u;

// The random length and the random starting time keep members that rest together out of step. This
// writes the state itself, so callers need no actor_state_set after it.
void Resting(ActorRecord* singer) {
    creature::SkelSwitch(singer, 301, 0.2f, rand_range(2.0f, 2.5f));
    if (SkeletalAnimPlayer* player = creature::Skeletal(singer)) {
        skel_anim_time_set(player, rand_unit());
    }
    actor_state_set(singer, kIdle);
}

float Pitch(const ActorRecord* singer) {
    return creature::LocalFloat(singer, kPitch);
}

void SetUp(ActorRecord* singer) {
    singer->optionWord |= swamp::kSetUp;
    if (Prop* prop = singer->marker->prop) {
        prop->flags |= kPropActive;
    }
    // Only the middle collision callback is replaced; the other two are handed back as they were.
    marker_collision_callbacks_set(singer->marker, singer->marker->collision0, choir_singer_struck,
                                   singer->marker->collision2);
    // Without an owner the member neither sings by itself nor reports a strike;
    // choir_singer_update fills in the owner, note and pitch on a later frame.
    singer->ownerMarker = nullptr;
    singer->local[kNote] = 1;
    creature::LocalFloatSet(singer, kPitch, 1.0f);
    singer->local[kFrames] = 0;
    Resting(singer);
}

} // namespace

// The cue carries the marker, not the record, and resolves it when it fires; a member that no
// longer resolves makes no sound.
void choir_singer_sound(void* singerMarker, float) {
    if (const ActorRecord* singer = swamp::Resolve(static_cast<ActorMarker*>(singerMarker))) {
        sfx_play_at(197, rand_range(1.0f, 1.2f), 25000, &singer->position, 500.0f, 3000.0f);
    }
}

void choir_singer_set_state(ActorRecord* singer, int32_t state) {
    switch (state) {
        case kIdle:
            Resting(singer);
            return;
        case kSinging:
            creature::SkelSwitch(singer, 302, 0.1f, 1.6666666f);
            // The delay is half of the 1.6666666 given to the animation, so the note sounds midway
            // through it.
            delay_sfx_play(0.8333333f, 134, Pitch(singer), 32767);
            break;
        case kStruck:
            sfx_play_id_pitch_volume(134, Pitch(singer), 32767);
            creature::SkelSwitch(singer, 303, 0.1f, 1.75f);
            if (SkeletalAnimPlayer* player = creature::Skeletal(singer)) {
                skel_anim_cue_add2(player, 0.9f, choir_singer_sound, singer->marker);
            }
            // The answer goes out before actor_state_set below, so the member still has its old
            // state during this call.
            if (singer->ownerMarker != nullptr) {
                choir_check_note(singer->ownerMarker, static_cast<int32_t>(singer->local[kNote]));
            }
            break;
        default:
            break;
    }
    actor_state_set(singer, state);
}

void choir_singer_struck(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* singer = swamp::Resolve(marker);
    // Further hits are ignored until the struck animation ends, so one strike gives one answer. A
    // singing member can be struck and breaks off its song.
    if (singer != nullptr && actor_state_get(singer) != kStruck) {
        choir_singer_set_state(singer, kStruck);
    }
}

void choir_singer_update(ActorRecord* actor) {
    if (!(actor->optionWord & swamp::kSetUp)) {
        SetUp(actor);
        if (puzzlepiece_is_known(kPiece) && !flags_global_get(2) && !flags_global_get(1)) {
            actor_remove(actor->marker);
        }
        return;
    }
    // The counter is 0 on the update after set-up, so the search for Warbo is made then and not
    // repeated on the following frames.
    if (actor->local[kFrames]++ == 0) {
        if (ActorRecord* warbo = actor_find_closest_by_id(&actor->position, kWarbo, -1, nullptr)) {
            actor->ownerMarker = warbo->marker;
            int32_t note = 1;
            float pitch = 1.0f;
            choir_next_note(warbo->marker, &note, &pitch);
            actor->local[kNote] = static_cast<uint32_t>(note);
            creature::LocalFloatSet(actor, kPitch, pitch);
        }
    }
    switch (actor_state_get(actor)) {
        case kIdle:
            // The test runs on each idle frame, so a member whose note is still shown after its
            // song sings again.
            if (actor->ownerMarker != nullptr &&
                choir_note_value(actor->ownerMarker) == static_cast<int32_t>(actor->local[kNote])) {
                choir_singer_set_state(actor, kSinging);
            }
            break;
        case kSinging:
        case kStruck:
            if (creature::SkelEnded(actor)) {
                choir_singer_set_state(actor, kIdle);
            }
            break;
        default:
            break;
    }
}

void choir_singer_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    // The choice follows the marker's kind, not the actor id: kind 411 selects 1.
    model_draw_selector_set(4, marker_kind_get(marker) - 410);
    actor_draw(marker, gfx, mtx, vtx);
}
