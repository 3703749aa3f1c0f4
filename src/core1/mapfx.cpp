// Small map-level routines kept beside the sound code: the ambience emitter of maps that
// place marker props 47 and 48, the zone presence of maps 7, 49 and 140 with the hub's
// bonus-room offers, and the scan for a prop of actor id 22. Game thread only.
#include "core1/sfxplayer.h"
#include "core2/world/cubegrid.h"
#include "core2/state/flags_bitfield.h"
#include "core2/fx/particle.h"
#include "core2/state/gameloop.h"
#include "core2/gc/dialog.h"
#include "core2/map/demo.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/zv/playerpredicates.h"
#include "core2/hud/plinketscore.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playersound.h"

#include <cmath>

namespace {

constexpr int32_t kFirstMarker = 47;
constexpr int32_t kSecondMarker = 48;
constexpr int32_t kMarker22 = 22;
constexpr int32_t kParticles = 10;
constexpr int32_t kSprite = 1806;
constexpr float kLifetime = 216000.0f;
constexpr int32_t kAmbienceSound = 1004;
constexpr float kAmbienceNear = 400.0f;
constexpr float kAmbienceFar = 3200.0f;
constexpr float kAmbienceUnderWater = 0.5f;

constexpr int32_t kMapSpecialMoves = 7;
constexpr int32_t kMapReferenceHit = 49;
constexpr int32_t kMapHub = 140;
constexpr int32_t kSpecialFlag = 193;

// The hub's bonus room: where its speaker stands, the spot the player is offered the
// bonus game at, and the texts.
constexpr Vec3f kSpeaker { 350.0f, 200.0f, -100.0f };
constexpr int32_t kRoomFlag = 23;
constexpr int32_t kLockAtSpeaker = 4;
constexpr int32_t kDialogFlags = DIALOG_SPEED_UP | DIALOG_QUEUE;
constexpr int32_t kAllDone = 7;
constexpr int32_t kLastPuzzle = 6;
constexpr int32_t kPieceSeen = 16;
constexpr int32_t kTextReturn = 3622;
constexpr int32_t kTextAllDone = 3637;
constexpr int32_t kTextLastPuzzle = 3635;
constexpr int32_t kTextOffer = 3617;
constexpr int32_t kTextIntro = 3616;
constexpr int32_t kMusicBonus = 3;
constexpr int32_t kMusicNormal = 1;

// Which offers were shown; never cleared.
struct HubHints {
    bool allDone;
    bool offer;
    bool intro;
};
HubHints sHubHints {};

struct Ambience {
    // Non-null marks the ambience as running; slot has meaning just then.
    ParticleEmitter* emitter;
    uint8_t slot;
};

Ambience sAmbience {};
int32_t sZone = 0;
// Holds the last scan's answer, and 0 before the first scan.
int32_t sMarker22Missing = 0;

// Map 7: in a special move (or while flag 193 holds) below height 600, away from both
// resting places.
int32_t SpecialMoveZone() {
    if (!player_in_special_move_state() && !flags_global_get(kSpecialFlag)) {
        return 0;
    }
    Vec3f at;
    player_pos_get(&at);
    // Height 600 itself already counts as outside. A player at (0, 100, 0) is about 5213 from the
    // first place and 2349 from the second, beyond both radii, so the zone is 2.
    if (at.y >= 600.0f || zone_player_near(2478.0f, 4586.0f, 1750.0f)) {
        return 0;
    }
    return zone_player_near(-400.0f, 2315.0f, 2000.0f) ? 0 : 2;
}

// Map 49: in a special move with the reference position inside the map model.
int32_t ReferenceHitZone() {
    if (!player_in_special_move_state()) {
        return 0;
    }
    Vec3f at;
    player_pos_fetch(&at);
    return mapmodel_point_hit(&at, 0) ? 1 : 0;
}

// Dialog-close callback that undoes the lock taken in Offer.
void Unlock(ActorMarker*, int32_t, int8_t) {
    player_lock_push_or_pop(0);
}

void StartBonus(ActorMarker*, int32_t, int8_t) {
    // The bonus music mode doubles as a marker: HubHintCheck finds it on a later check with the
    // player unlocked and puts the normal mode back.
    player_music_mode_apply(kMusicBonus);
    demo_start_bonus(bonus_puzzle_index());
}

void Say(int32_t text, DialogCloseCallback onClose) {
    // kSpeaker has static storage, so the pointer to its three floats stays valid however long the
    // dialog runs.
    dialog_start(text, kDialogFlags, &kSpeaker.x, nullptr, onClose, nullptr);
}

void Offer(int32_t text, DialogCloseCallback onClose) {
    // The lock comes before the dialog because the close callback ends it or moves on to the bonus
    // game. It also keeps HubHintCheck from repeating the offer while the player is locked.
    player_lock_push_at(kLockAtSpeaker, &kSpeaker);
    Say(text, onClose);
}

// The first-person view turned toward the bonus game.
bool LookingAtTheGame() {
    Vec3f rotation;
    firstperson_rotation_get(&rotation);
    // Accepts x from 25.25 to 33.25 and y from 249.5 to 289.5. The y range stays clear of 0 and
    // 360, so no wrap-around is needed.
    return std::fabs(rotation.x - 29.25f) <= 4.0f && std::fabs(rotation.y - 269.5f) <= 20.0f;
}

// Map 140: the words after a bonus game, and the offers of the bonus room.
int32_t HubHintCheck() {
    if (transition_is_busy() || gameloop_mode_get() != GAME_MODE_PLAY) {
        return 0;
    }
    const int32_t index = bonus_puzzle_index();
    // map_fixed_exit_take stands first so that it is called even when the index is 7 and no words
    // follow.
    if (map_fixed_exit_take() && index != kAllDone) {
        // Texts lie two apart: index 0 says 3622, index 2 says 3626 and index 6 says 3634, just
        // below kTextLastPuzzle.
        Say(index * 2 + kTextReturn, nullptr);
    }
    if (!player_locked() && player_music_mode_get() == kMusicBonus) {
        player_music_mode_apply(kMusicNormal);
    }
    if (!player_flag_test(kRoomFlag) || player_locked() || !zone_player_near(183.0f, -100.0f, 75.0f)) {
        return 0;
    }
    if (index == kAllDone) {
        Offer(kTextAllDone, Unlock);
        sHubHints.allDone = true;
    } else if (index == kLastPuzzle) {
        if (!sHubHints.allDone) {
            Offer(kTextLastPuzzle, StartBonus);
        }
    } else if (puzzlepiece_is_collected(kPieceSeen)) {
        // Returning before the flag is set keeps the offer pending until the player looks the
        // right way.
        if (!LookingAtTheGame()) {
            return 0;
        }
        if (sHubHints.offer) {
            // Once the offer has been shown, looking at the game starts it directly, without
            // dialog or lock. StartBonus ignores its arguments, so a null marker is fine here.
            StartBonus(nullptr, 0, 0);
        } else {
            Offer(kTextOffer, StartBonus);
            sHubHints.offer = true;
        }
    } else if (!sHubHints.intro) {
        Offer(kTextIntro, Unlock);
        sHubHints.intro = true;
    }
    return 0;
}

} // namespace

void mapfx_emitter_init(void) {
    Vec3f a;
    Vec3f b;
    // Without both markers nothing is created, and sAmbience stays empty so that update, draw and
    // free do nothing on such maps.
    if (!nodeprop_position_by_id(kFirstMarker, &a) || !nodeprop_position_by_id(kSecondMarker, &b)) {
        return;
    }
    ParticleEmitter* emitter = particle_emitter_alloc(kParticles);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_sprite(emitter, kSprite);
    particle_emitter_set_frame_range(emitter, 0, 4);
    particle_emitter_set_frame_rate_range(emitter, 15.0f, 30.0f);
    particle_emitter_set_interval_range(emitter, 0.0f, 1.0f);
    particle_emitter_set_lifetime_range(emitter, kLifetime, kLifetime);
    particle_emitter_set_scale_range(emitter, 1.8f, 2.2f);
    // Asks for the same number the emitter was allocated with, spread along the line between the
    // two markers.
    particle_emitter_spawn_line(emitter, &a, &b, kParticles);
    particle_emitter_set_duration(emitter, 0.0f);
    // Expects an empty sAmbience: a previous emitter must have gone through mapfx_emitter_free, or
    // its pointer and slot would be lost.
    sAmbience.emitter = emitter;

    // One sound serves the whole line from its midpoint: markers at (0, 0, 0) and (100, 20, -40)
    // place it at (50, 10, -20).
    const Vec3f middle { (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f };
    sAmbience.slot = sfx_slot_alloc_sound(kAmbienceSound, SFX_MODE_SOURCE);
    sfx_slot_set_position(sAmbience.slot, &middle);
    sfx_slot_set_distances(sAmbience.slot, kAmbienceNear, kAmbienceFar);
    sfx_slot_set_water_factor(sAmbience.slot, SFX_WATER_UNDER, kAmbienceUnderWater);
    // Played last, after position, distances and water factor are set, so the sound doesn't start
    // with other settings.
    sfx_slot_play(sAmbience.slot);
}

void mapfx_emitter_update(void) {
    if (sAmbience.emitter != nullptr) {
        particle_emitter_update(sAmbience.emitter);
    }
}

void mapfx_emitter_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    if (sAmbience.emitter != nullptr) {
        particle_emitter_draw(sAmbience.emitter, gfx, mtx, vtx);
    }
}

void mapfx_emitter_free(void) {
    if (sAmbience.emitter == nullptr) {
        return;
    }
    sfx_slot_release(sAmbience.slot);
    particle_emitter_destroy(sAmbience.emitter);
    // Emptying the record makes a second free harmless and stops update and draw from using the
    // destroyed emitter.
    sAmbience = {};
}

bool zone_player_near(float x, float z, float r) {
    Vec3f at;
    player_pos_get(&at);
    // Height plays no part, so callers that care about it, as SpecialMoveZone does, test y
    // themselves.
    return vec3f_within_radius_xz(&at, x, z, r);
}

void zone_presence_reset(void) {
    // Needed because maps without a zone rule leave sZone untouched, and an old value would
    // otherwise carry over.
    sZone = 0;
}

int32_t zone_presence_get(void) {
    return sZone;
}

void zone_presence_update(void) {
    int32_t zone;
    switch (map_current_id()) {
        case kMapSpecialMoves:
            zone = SpecialMoveZone();
            break;
        case kMapReferenceHit:
            zone = ReferenceHitZone();
            break;
        case kMapHub:
            // HubHintCheck answers 0 on each path, so the hub reports no zone; it is called for
            // its dialogs and music. The idle timer is not updated on this map.
            sZone = HubHintCheck();
            return;
        default:
            return;
    }
    // Runs before sZone changes, so zone_presence_get still gives the previous zone during this
    // call.
    idle_zone_timer_update(zone);
    sZone = zone;
}

void map_scan_marker22(void) {
    // The answer is a snapshot; a prop that appears or goes later shows up after another scan.
    sMarker22Missing = nodeprop_find(kMarker22, nullptr) != nullptr ? 0 : 1;
}

int32_t map_marker22_missing(void) {
    return sMarker22Missing;
}
