/*
 * Decides on each player update whether the current map's ground or water hurts the player, and
 * separately holds the player inside the map's box. player_hazard_update steps the sound already
 * running, gathers a HazardConditions snapshot and hands it to player_hazard_hurts, and the answer
 * drives damage, sound, hint and flag 19. Three switches on the map id choose the test, the sound
 * and the hint, so a new hazard map needs a look at all three. Sound state lives in sHazard, whose
 * slot player_hazard_init must take before the first update. The bounds half keeps its own state
 * in sBounds, filled by player_bounds_init before the first check.
 */
#include "core2/zv/hazard.h"

#include "core1/sfxplayer.h"
#include "core1/zvmotor.h"
#include "core2/ch/playerprobe.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/actor/spawnable.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/state/timerslot.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kHazardFlag = 19;
constexpr int32_t kNoHazardFlag14 = 14;
constexpr int32_t kDamageTimer = 4;
constexpr float kDamageInterval = 4.0f;
constexpr int32_t kHurtArgument = 13;
constexpr int32_t kHandled = 2;
constexpr int32_t kDeathInterrupt = 19;
// Three floor bits, one of which is kStingBit; a floor with one of them set is enough for the
// hazard test.
constexpr uint32_t kHazardFloorBits = 0xE000;
constexpr uint32_t kStingBit = 0x4000;
constexpr int32_t kStingMap = 18;
constexpr int32_t kFinalMap = 142;
constexpr int32_t kBoxMap = 49;
constexpr int32_t kBurstActor = 392;
constexpr int32_t kBurstCount = 4;
constexpr float kBoundsMargin = 400.0f;
constexpr float kBoundsBottom = -8000.0f;
constexpr float kBoundsHeadroom = 1000.0f;

// A packed sound word: id, volume / 32, pitch x 1023.
constexpr uint32_t Packed(uint32_t id, uint32_t volume, float pitch) {
    // The id must stay below 2048 and the volume below 32768, or one field spills into the next.
    // Packed(10, 28000, 1.0f) puts 875 at bit 11 and 1023 at bit 21.
    return id | (volume / 32) << 11 | static_cast<uint32_t>(pitch * 1023.0f) << 21;
}

enum class Kind { None, Floor, Underwater, UnderwaterBox };

Kind HazardKind(int32_t map) {
    switch (map) {
        case 13:
        case 18:
        case 27:
        case 60:
        case 67:
        case 68:
        case 69:
        case 70:
        case 110:
        case 114:
        case 142:
            return Kind::Floor;
        case 39:
        case 127:
            return Kind::Underwater;
        case kBoxMap:
            return Kind::UnderwaterBox;
        default:
            return Kind::None;
    }
}

// How each map's hazard sounds.
enum class Sound { None, Bursts, Fading, Gurgle };

// Maps 27 and 67 to 70 have a hazard but no sound, so they land in the default.
Sound SoundOf(int32_t map) {
    switch (map) {
        case 13:
        case 114:
            return Sound::Bursts;
        case 18:
        case 49:
        case 60:
        case 110:
        case 142:
            return Sound::Fading;
        case 39:
        case 127:
            return Sound::Gurgle;
        default:
            return Sound::None;
    }
}

// 0 means there is no hint to give, which Damage tests for. Map 27 is the one whose answer depends
// on the player: its hint is withheld below the water surface.
int32_t HintOf(int32_t map) {
    switch (map) {
        case 13:
        case 114:
            return 15;
        case 18:
        case 110:
        case 142:
            return 16;
        case 27:
            return player_below_water_surface() ? 0 : 134;
        case 39:
        case 127:
            return 20;
        case 60:
            return 169;
        case 67:
        case 68:
        case 69:
        case 70:
            return 170;
        default:
            return 0;
    }
}

struct Hazard {
    uint8_t slot;
    // Plays still owed by the Bursts sound; StepSound counts it down to 0.
    uint8_t bursts;
    uint8_t soundMode;
    Vec3f soundPoint;
    // Seconds until the next play or change of sound, spent by CountDown.
    float soundTimer;
};

struct Bounds {
    Vec3f min;
    Vec3f max;
    // Set on the first frame outside and cleared by player_bounds_init alone.
    bool reported;
};

Hazard sHazard;
Bounds sBounds;

// Run from the spawn queue, which carries plain words: the coordinates travel as float bit
// patterns, while the yaw is an ordinary integer.
void SpawnBurst(uintptr_t x, uintptr_t y, uintptr_t z, uintptr_t yaw) {
    const Vec3f at = { spawnqueue_word_float(x), spawnqueue_word_float(y), spawnqueue_word_float(z) };
    Vec3i position;
    vec3i_from_vec3f(&position, &at);
    spawnable_spawn(kBurstActor, &position, static_cast<int32_t>(yaw));
}

// The slot stopped and set to a sound at a volume, played once (mode 3).
void SlotSet(int32_t sound, int32_t volume) {
    sfx_slot_stop(sHazard.slot);
    sfx_slot_set_sound(sHazard.slot, sound);
    sfx_slot_set_volume(sHazard.slot, volume);
    sfx_slot_set_mode(sHazard.slot, 3);
}

void StartSound(int32_t map) {
    switch (SoundOf(map)) {
        case Sound::Bursts: {
            Vec3f at;
            player_pos_get_raw(&at);
            spawnqueue_add4(SpawnBurst, spawnqueue_float_word(at.x), spawnqueue_float_word(at.y),
                            spawnqueue_float_word(at.z), static_cast<uintptr_t>(heading_current()));
            sfx_play_packed(Packed(10, 28000, 1.0f));
            // This prepares the slot without playing it. The zero timer below makes the next
            // StepSound play the first burst.
            SlotSet(109, 22000);
            sHazard.soundPoint = { at.x, groundprobe_water_height(), at.z };
            sHazard.bursts = kBurstCount;
            sHazard.soundTimer = 0.0f;
            break;
        }
        case Sound::Fading:
            SlotSet(176, 32000);
            sfx_slot_set_pitch(sHazard.slot, rand_range(0.7f, 0.8f));
            sfx_slot_play(sHazard.slot);
            break;
        case Sound::Gurgle:
            player_step_stop();
            SlotSet(333, 30000);
            sfx_slot_set_pitch(sHazard.slot, 1.2f);
            sfx_slot_play(sHazard.slot);
            // Mode 2 with a one-second timer lets the opening sound run before StepSound replaces
            // it with sound 308.
            sHazard.soundMode = 2;
            sHazard.soundTimer = 1.0f;
            break;
        case Sound::None:
            break;
    }
}

bool CountDown(float* timer) {
    *timer = std::max(*timer - frametime_delta(), 0.0f);
    // The clamp to exactly 0 makes this comparison sound. A spent timer keeps answering true until
    // the caller sets it again.
    return *timer == 0.0f;
}

void StepSound(int32_t map) {
    switch (SoundOf(map)) {
        case Sound::Bursts:
            // The count is tested first, so the timer rests once the bursts are spent. Four plays
            // come out: one at the first step, then three more 0.12 to 0.22 seconds apart, rounded
            // up to whole frames.
            if (sHazard.bursts != 0 && CountDown(&sHazard.soundTimer)) {
                sHazard.bursts--;
                sHazard.soundTimer = rand_range(0.12f, 0.22f);
                sfx_slot_set_pitch(sHazard.slot, rand_range(0.95f, 1.05f));
                sfx_slot_play(sHazard.slot);
            }
            break;
        case Sound::Fading:
            if (sfx_slot_is_playing(sHazard.slot)) {
                // The slot's own volume is the fade state, lowered by 30000 a second: from 32000
                // it is silent after a little over one second.
                const int32_t volume =
                    sfx_slot_get_volume(sHazard.slot) - static_cast<int32_t>(frametime_delta() * 30000.0f);
                if (volume <= 0) {
                    sfx_slot_stop(sHazard.slot);
                } else {
                    sfx_slot_set_volume(sHazard.slot, volume);
                }
            }
            break;
        case Sound::Gurgle:
            if (sHazard.soundMode == 0) {
                break;
            }
            // Leaving the water cuts the sound off and mode 0 ends the stepping until the next
            // StartSound. On other frames the timer runs and repeats sound 308 at intervals of 1.5
            // seconds.
            if (!player_below_water_surface() && !player_water_flag_get() && sfx_slot_is_playing(sHazard.slot)) {
                sfx_slot_stop(sHazard.slot);
                sHazard.soundMode = 0;
            } else if (CountDown(&sHazard.soundTimer)) {
                if (sHazard.soundMode == 1) {
                    StartSound(map);
                } else {
                    SlotSet(308, 20000);
                    sfx_slot_set_pitch(sHazard.slot, 1.2f);
                    sfx_slot_play(sHazard.slot);
                    sHazard.soundMode = 2;
                    sHazard.soundTimer = 1.5f;
                }
            }
            break;
        case Sound::None:
            break;
    }
}

// Map 18's ground stings: a wall hit or the floor under a landed player.
void Sting(void) {
    // There may be no hit record, so it is tested for null before its flags are read. The sting
    // has no timer of its own and leaves the damage timer and flag 19 alone.
    const QZCollisionTri* hit = groundprobe_hit_record();
    const bool wall = hit != nullptr && (hit->flags & kStingBit) != 0;
    const bool floor = (groundprobe_floor_record()->flags & kStingBit) != 0 && player_landed();
    if (wall || floor) {
        rumble_start(1.0f, 0.5f, 0.4f);
        player_interrupt31(kHurtArgument);
    }
}

// Reads the game state in one place, so that player_hazard_hurts can decide from its argument
// alone.
HazardConditions Conditions(int32_t map) {
    HazardConditions c = {};
    c.map = map;
    c.inHazard = player_in_hazard_water();
    c.transform = player_transform_get_fwd();
    c.slot2Stopped = timer_slot_stopped(2) != 0;
    c.movementClass = player_movement_class();
    c.flag14 = player_flag_test(kNoHazardFlag14);
    c.state = movestate_current();
    c.waterMode = player_water_mode();
    c.locked = player_lock_kind_get() != 0;
    c.hurtImmunity = player_hurt_immunity_get();
    return c;
}

void Damage(int32_t map) {
    if (player_timer_get(kDamageTimer) == 0.0f) {
        // Set again before the interrupt and whatever it answers, so a refused hit also waits the
        // full interval before the next try.
        player_timer_set(kDamageTimer, kDamageInterval);
        if (player_interrupt31(kHurtArgument) == kHandled) {
            StartSound(map);
            rumble_start(1.0f, 0.5f, 0.4f);
        }
        // Read after the interrupt, so health lost through it counts here and death follows on the
        // same tick.
        if (gamestate_item_get(ITEM_HEALTH) == 0) {
            movestate_interrupt(kDeathInterrupt);
        }
    }
    // Outside the timer test: the hint is asked for on each frame that hurts, not just on damage
    // ticks.
    if (const int32_t hint = HintOf(map)) {
        dialog_hint_progress(hint);
    }
}

} // namespace

void player_hazard_init(void) {
    player_flag_clear(kHazardFlag);
    sHazard = {};
    // The slot is taken after the struct is cleared, since the clearing would wipe its number. A
    // slot still held from before must be given back by player_hazard_close first.
    sHazard.slot = sfx_slot_alloc();
}

void player_hazard_close(void) {
    if (sHazard.slot != 0) {
        sfx_slot_release(sHazard.slot);
        // 0 stands for no slot, so a second close does nothing.
        sHazard.slot = 0;
    }
}

// Depends on nothing but the snapshot and the map switch. One failed condition is enough to spare
// the player.
bool player_hazard_hurts(const HazardConditions* c) {
    return HazardKind(c->map) != Kind::None && c->inHazard && c->transform == 1 && c->slot2Stopped &&
           c->movementClass != 3 && c->movementClass != 9 && !c->flag14 && c->state != 37 && c->waterMode != 2 &&
           !c->locked && c->hurtImmunity != 3 && c->state != 61 && c->state != 65;
}

void player_hazard_update(void) {
    const int32_t map = map_current_id();
    // Stepped before the hurt test and regardless of it, so bursts and fades run on after the
    // player has left the hazard.
    StepSound(map);
    if (map == kStingMap) {
        Sting();
    }
    const HazardConditions conditions = Conditions(map);
    const bool hurt = player_hazard_hurts(&conditions);
    // Stepped in and out of the hazard, so hopping out does not reset the wait: out 1 second after
    // a hit and back 2 seconds later, the player has 1 second left.
    player_timer_step(kDamageTimer);
    if (hurt && map != kFinalMap) {
        Damage(map);
        player_flag_set(kHazardFlag);
    } else if (hurt) {
        // The final map skips the health drain and asks for the death interrupt straight away. The
        // sound starts only when the interrupt answers nonzero, which keeps refused tries silent.
        if (movestate_interrupt(kDeathInterrupt) != 0) {
            StartSound(map);
        }
        player_flag_set(kHazardFlag);
    } else {
        player_flag_clear(kHazardFlag);
    }
}

bool player_in_hazard_water(void) {
    switch (HazardKind(map_current_id())) {
        case Kind::Floor:
            // Landing is required, so a player passing over the floor in the air is not in the
            // hazard.
            return groundprobe_floor_flags_test(kHazardFloorBits) != 0 && player_landed();
        case Kind::Underwater:
            return player_is_underwater();
        case Kind::UnderwaterBox: {
            Vec3f p;
            player_pos_get_raw(&p);
            // On map 49 being underwater is not enough: the hazard is confined to this box, given
            // as its low corner and then its high corner.
            return player_is_underwater() &&
                   vec3f_in_box(&p, -9000.0f, -3000.0f, -3850.0f, -6820.0f, -700.0f, -1620.0f);
        }
        case Kind::None:
            return false;
    }
    return false;
}

bool player_can_stand_here(void) {
    return player_in_hazard_water();
}

bool player_below_water_surface(void) {
    // The fresh test comes first so that a height left from an earlier update is not compared.
    return groundprobe_water_fresh() && groundprobe_water_height() > player_pos_y();
}

void player_bounds_init(void) {
    Vec3i min;
    Vec3i max;
    mapmodel_bounds_get(&min, &max);
    // The model's own lowest y is ignored in favour of the fixed bottom. A model reaching from x
    // -1000 to 1000 with its top at y 500 gives x -1400 to 1400 and a top of 1500.
    sBounds.min = { static_cast<float>(min.x) - kBoundsMargin, kBoundsBottom,
                    static_cast<float>(min.z) - kBoundsMargin };
    sBounds.max = { static_cast<float>(max.x) + kBoundsMargin, static_cast<float>(max.y) + kBoundsHeadroom,
                    static_cast<float>(max.z) + kBoundsMargin };
    sBounds.reported = false;
}

void player_bounds_check(void) {
    Vec3f p;
    player_pos_get_raw(&p);
    if (vec3f_in_bounds(&p, &sBounds.min, &sBounds.max)) {
        return;
    }
    // Coming back inside does not clear the mark, so a second exit under the same init freezes the
    // player at once.
    if (!sBounds.reported) {
        sBounds.reported = true;
        player_void_out();
    } else {
        player_ground_mode_set(GROUND_MODE_FROZEN);
    }
}
