// The racing bear (actor 200) of map 39: he waits at the start line and challenges the
// player, slides down his spline path against him with a speed drawn from the slope
// and from who leads, steers, leans and taunts, reacts to the result and makes way for
// the racer of the second race. The gates and the referee decide the race itself.
#include "core2/zp/race_internal.h"

#include "core1/init.h"
#include "core1/joy.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <algorithm>
#include <cstddef>

namespace race {

// Each update works out the lead, runs the current state and only then stores position, yaw and
// lead, so that the next update can measure slope, turn and overtaking against them. A race begins
// in tundry_race_start, which opens an intro text; the closing of that text sets the bear moving.
// Triggers on the course switch him into and out of the jump and into the run-out, and the actor's
// counter brings the result, 1 for his win and 2 for the player's. After the race he waits until
// he is out of sight before he is removed or replaced. This variable holds his position in whole
// units as of the last update.
Vec3i gRacerReference = { 0, 0, 0 };

} // namespace race

using namespace race;

namespace {

// Talking and the intro have no step in States, so the bear stays in them until
// tundry_race_dialog_done moves him on.
enum RacerState {
    kWaiting = 1,
    kTalking = 2,
    kRacing = 4,
    kTauntA = 5,
    kTauntB = 6,
    kJumping = 7,
    kRunOut = 8,
    kRacerWon = 9,
    kPlayerWonState = 10,
    kAfterRace = 11,
    kIntro = 12,
};

// This block lies over the actor's local words and is cleared in SetUp. It owns the two sprays,
// which Free hands back. The cooldown and the start delay count down in seconds, and race is 1 or
// 2.
struct Racer {
    ParticleEmitter* sprayA;
    ParticleEmitter* sprayB;
    float slidePitch;
    float previousLead;
    float soundCooldown;
    float startDelay;
    uint8_t talkAllowed;
    uint8_t race;
};
static_assert(offsetof(ActorRecord, local) % alignof(Racer) == 0, "the racer's block is aligned");
// Of reinterprets the local words as a Racer, so a new field must not push the block past them.
static_assert(sizeof(Racer) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the racer's block fits");

Racer& Of(ActorRecord* actor) {
    return *reinterpret_cast<Racer*>(actor->local);
}

constexpr int32_t kRacerId = 200;
constexpr int32_t kSlideSound = 24;
constexpr int32_t kSledClass = 12;
constexpr int32_t kWalrusForm = 4;
// The overtaking sounds use this pause too, since they share one cooldown with the leaning sound.
constexpr float kLeanCooldown = 1.5f;
constexpr float kGreetRange = 450.0f;
constexpr float kTalkResetRange = 1100.0f;
constexpr float kWatchedRange = 2000.0f;
constexpr float kRunOutSpeed = 740.0f;
constexpr int32_t kTalkCamera = 4;
constexpr int32_t kSpeedEventLine = 344;
constexpr const char* kSource = "src/ZP/ch/tundry2";
const Vec3f kRacerStart = { 1592.0f, 673.0f, 5895.0f };

// The limits hold the path speed, and leadFactor is the speed added per unit of lead on each
// update.
struct Bounds {
    float minimum;
    float maximum;
    float leadFactor;
};

Bounds BoundsOf(int32_t race) {
    return race == 2 ? Bounds { 700.0f, 1100.0f, 2.3f } : Bounds { 575.0f, 780.0f, 1.7f };
}

// The run-out does not count as over: he has crossed the finish trigger, but the result is not yet
// in his state.
bool Over(int32_t state) {
    return state == kRacerWon || state == kPlayerWonState || state == kAfterRace;
}

void Play(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, 0.0001f, 1);
}

bool FirstPieceOut() {
    return puzzlepiece_is_known(kFirstPiece) && !puzzlepiece_is_collected(kFirstPiece);
}

float RandomPitch() {
    return 1.04f + rand_unit() * 0.08f;
}

// Turns 0 to 360 into -180 to 180: 350 becomes -10, and 180 itself becomes -180.
float WrapHalfTurn(float angle) {
    return angle >= 180.0f ? angle - 360.0f : angle;
}

void TalkBegin(ActorRecord* actor) {
    Play(actor, kTalking);
    delay_static_camera(0.0f, kTalkCamera);
    // From here a greeting on approach needs the player to go beyond 1100 units first, which
    // Waiting checks.
    Of(actor).talkAllowed = 0;
}

bool Say(ActorRecord* actor, int32_t textId, int32_t flags) {
    return dialog_start(textId, flags, &actor->position.x, actor->marker, tundry_race_dialog_done, nullptr);
}

void TalkRematch(ActorRecord* actor) {
    TalkBegin(actor);
    Say(actor, flags_map_get(6) ? 3082 : 3081, 14);
}

// A greeting that opens once: its global flag is set and the talk begins when it does.
void GreetOnce(ActorRecord* actor, int32_t globalFlag, int32_t textId, int32_t flags) {
    // The flag is set only when the text opened, so a refused greeting is not used up.
    if (!flags_global_get(globalFlag) && Say(actor, textId, flags)) {
        flags_global_set(globalFlag, 1);
        TalkBegin(actor);
    }
}

// In the first race the walrus gets his text on each new approach, with the wording changed once
// map flag 5 shows that a race was started. The other form hears its greeting once. In the second
// race it is the walrus who is greeted once, while the others are offered the race.
void Greet(ActorRecord* actor) {
    const bool walrus = player_transform_get() == kWalrusForm;
    if (Of(actor).race == 1) {
        if (walrus) {
            TalkBegin(actor);
            Say(actor, flags_map_get(5) ? 3077 : 3074, 15);
        } else {
            GreetOnce(actor, 179, 3073, 14);
        }
    } else if (walrus) {
        GreetOnce(actor, 180, 3080, 14);
    } else {
        TalkRematch(actor);
    }
}

bool AsksAgain(ActorRecord* actor) {
    int32_t buttons[6] = {};
    pad_face_buttons_get(0, buttons);
    return actor_player_within_active(actor, kGreetRange) && player_movement_class() == 0 && player_landed() &&
           player_request9_test() && buttons[1] == 1 && !dialog_is_open();
}

// Brings back the greetings that GreetOnce has used up, which is why their global flags must
// already be set. The walrus gets nothing here in the first race.
void AskAgain(ActorRecord* actor) {
    const bool walrus = player_transform_get() == kWalrusForm;
    if (Of(actor).race == 1) {
        if (!walrus && flags_global_get(179) && Say(actor, 3073, 15)) {
            TalkBegin(actor);
        }
    } else if (walrus) {
        if (flags_global_get(180) && Say(actor, 3080, 15)) {
            TalkBegin(actor);
        }
    } else {
        TalkRematch(actor);
    }
}

void Waiting(ActorRecord* actor) {
    Racer& r = Of(actor);
    const int32_t movement = player_movement_class();
    if (movement == 0 || movement == 8) {
        // The gap between the two ranges stops repeated greetings. After a talk at 450 units,
        // stepping back to 600 and returning does nothing; only a trip beyond 1100 allows the next
        // one.
        if (!actor_player_within_active(actor, kTalkResetRange)) {
            r.talkAllowed = 1;
        }
        const bool near = actor_player_within_active(actor, kGreetRange);
        // The nibble remembers whether the player was near on the last update, so the greeting
        // comes on entering the range and not on each update spent inside it.
        const bool wasNear = Nibble(actor) != 0;
        NibbleSet(actor, near ? 1 : 0);
        if (near && !wasNear && r.talkAllowed) {
            Greet(actor);
            return;
        }
    }
    // Getting on the sled starts a race by itself only until the first piece is collected. After
    // that the start comes from an answer in the dialog.
    if (!puzzlepiece_is_collected(kFirstPiece) && movement == kSledClass) {
        tundry_race_start(actor);
    } else if (AsksAgain(actor)) {
        AskAgain(actor);
    }
}

void SlideSound(ActorRecord* actor) {
    const uint8_t slot = static_cast<uint8_t>(actor->idWord & ACTOR_SOUND_SLOT_MASK);
    // Slot 0 stands for no sound slot, so a racer without one slides silently.
    if (slot == 0) {
        return;
    }
    sfx_slot_set_volume_by_distance(slot, 32000, &actor->position, 1000.0f, 4000.0f);
    sfx_slot_set_pitch(slot, Of(actor).slidePitch);
    sfx_slot_play(slot);
}

bool LeadSound(ActorRecord* actor, float lead) {
    const float previous = Of(actor).previousLead;
    int32_t sound = 0;
    // A sound needs a true change of sign: a lead going from -5 to 3 plays 141, and from 3 to -5
    // plays 249. Landing on exactly 0 in between plays neither.
    if (previous < 0.0f && lead > 0.0f) {
        sound = 141;
    } else if (previous > 0.0f && lead < 0.0f) {
        sound = 249;
    }
    if (sound == 0) {
        return false;
    }
    sfx_play_at(sound, RandomPitch(), 32000, &actor->position, 600.0f, 1200.0f);
    return true;
}

void LeadSoundWhenReady(ActorRecord* actor, float lead) {
    Racer& r = Of(actor);
    // The cooldown is tested first. An overtaking during the pause is lost and not played later,
    // because the previous lead moves on with each update.
    if (r.soundCooldown == 0.0f && LeadSound(actor, lead)) {
        r.soundCooldown = kLeanCooldown;
    }
}

void Steer(ActorRecord* actor) {
    Racer& r = Of(actor);
    // kindFloat holds the yaw from the end of the last update.
    const float previousYaw = WrapHalfTurn(actor->kindFloat);
    const float yaw = WrapHalfTurn(actor->yaw);
    float turn = yaw - previousYaw;
    // Takes the short way round. From 179 to 181 degrees the wrapped values are 179 and -179, a
    // difference of -358, which becomes a turn of 2.
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn < -180.0f) {
        turn += 360.0f;
    }
    const float old = actor->roll;
    const float roll = tundry_race_roll_step(old, actor->pathSpeed, turn, r.race);
    // Plays as the lean passes 23 degrees on either side, not for as long as it stays beyond.
    if (r.soundCooldown == 0.0f && !Over(actor_state_get(actor)) &&
        ((roll > 23.0f && old < 23.0f) || (roll < -23.0f && old > -23.0f))) {
        sfx_play_at(140, RandomPitch(), 32000, &actor->position, 600.0f, 1500.0f);
        r.soundCooldown = kLeanCooldown;
    }
    actor->roll = roll;
}

void SpeedUpdate(ActorRecord* actor, float lead) {
    Racer& r = Of(actor);
    Bounds bounds = BoundsOf(r.race);
    SpeedArgs args = {};
    // The event receives a pointer to the upper limit, so a listener can change it before it is
    // used below. The limits are built anew on each update, so such a change lasts for this one
    // only.
    args.speed = &bounds.maximum;
    EventSystemCallEvent(PortEventIds::OnTundryRaceSetSpeed, &args, kSource, kSpeedEventLine,
                         "src/ZP/ch/tundry2:344");
    // He moves first, at the speed found on the last update. The drop is then the height lost in
    // this step, as the reference still holds the old position; a downhill step makes it positive.
    actor_path_step(actor);
    const float drop = static_cast<float>(gRacerReference.y) - actor->position.y;
    // In the first race a drop of 10 and a lead of 20 add 0.3 + 34, so 600 becomes 634.3. In the
    // jump the lead is left out and the same drop adds 0.2.
    const float change = actor_state_get(actor) == kJumping ? drop * 0.02f : drop * 0.03f + lead * bounds.leadFactor;
    float speed = std::max(actor->pathSpeed + change, bounds.minimum);
    speed = std::min(speed, bounds.maximum);
    // This comes after the limits on purpose of order: 1200 lies above the second race's usual
    // 1100 and would be cut down if it were set earlier.
    if (r.race == 2 && player_movement_class() != 6) {
        speed = 1200.0f;
    }
    actor->pathSpeed = speed;
    r.slidePitch = tundry_race_slide_pitch(speed, bounds.minimum, bounds.maximum);
    Steer(actor);
}

void RacingStep(ActorRecord* actor, float lead) {
    SpeedUpdate(actor, lead);
    SlideSound(actor);
    LeadSoundWhenReady(actor, lead);
}

void Racing(ActorRecord* actor, float lead) {
    Racer& r = Of(actor);
    // While the delay runs he neither moves nor makes a sound.
    if (r.startDelay > 0.0f) {
        r.startDelay -= frametime_delta();
        return;
    }
    r.startDelay = 0.0f;
    // Each update spent with a negative lead has a 2 percent chance of a taunt. The step below
    // still runs, so he does not lose ground by taunting.
    if (rand_unit() < 0.02f && lead < 0.0f) {
        Play(actor, rand_unit() < 0.5f ? kTauntA : kTauntB);
    }
    RacingStep(actor, lead);
}

void Remove(ActorRecord* actor) {
    // Undoes the race_racer_set from SetUp before the marker goes away with its actor.
    race_racer_clear();
    actor_remove(actor->marker);
}

// By the time this is queued the first piece is collected, so the new racer's SetUp chooses the
// second race.
void Respawn(uintptr_t) {
    const float angles[2] = { 0.0f, 0.0f };
    if (ActorRecord* racer = actor_spawn_with_yaw(kRacerId, &kRacerStart, angles)) {
        actor_path_step(racer);
    }
}

void AfterRace(ActorRecord* actor) {
    Steer(actor);
    // He must be both far from the player and out of view before anything changes, so he does not
    // vanish before the player's eyes.
    if (actor_player_within(actor, kWatchedRange) || (actor->marker->kindWord & MARKER_SEEN) != 0) {
        return;
    }
    // A bear who won is removed in either race. A beaten one stays until the piece for that race
    // is collected: after the first race a new racer is then queued, and after the second map flag
    // 12 is set instead.
    const bool playerWon = Counter(actor) == 2;
    if (Of(actor).race == 1) {
        if (!playerWon) {
            Remove(actor);
        } else if (puzzlepiece_is_collected(kFirstPiece)) {
            spawnqueue_add1(Respawn, 0);
            Remove(actor);
        }
    } else if (!playerWon) {
        Remove(actor);
    } else if (puzzlepiece_is_collected(kSecondPiece)) {
        Remove(actor);
        flags_map_set(12, 1);
    }
}

struct Decoration {
    int32_t nodeId;
    int32_t actorId;
};

// Looks for each node near the given point and skips those it does not find. The node's parameter
// is the size in hundredths, so 150 gives a scale of 1.5.
void DecorateNear(const Vec3i& near, std::initializer_list<Decoration> decorations) {
    for (const Decoration& d : decorations) {
        const NodeProp* node = nodeprop_find(d.nodeId, &near);
        if (node == nullptr) {
            continue;
        }
        Vec3i at;
        nodeprop_position_to_vec3i(node, &at);
        if (ActorRecord* spawned = actor_spawn_at_int(d.actorId, &at, nodeprop_angle_get(node))) {
            actor_scale_set(spawned, static_cast<float>(nodeprop_param_get(node)) * 0.01f);
        }
    }
}

void SpawnDecorations() {
    DecorateNear({ 1525, 658, 5433 }, { { 865, 861 }, { 869, 861 }, { 866, 864 } });
    DecorateNear({ -4600, 1591, -6166 }, { { 870, 861 }, { 891, 861 }, { 867, 863 }, { 868, 862 } });
}

// May return null, which the draw step allows for. The emitter is kept, so it lives until Free
// lets it go.
ParticleEmitter* Spray() {
    ParticleEmitter* spray = particle_emitter_new(16);
    if (spray == nullptr) {
        return nullptr;
    }
    const int32_t colour[3] = { 200, 200, 230 };
    particle_emitter_set_model(spray, 1792);
    particle_emitter_set_color(spray, colour);
    particle_emitter_set_velocity_range(spray, -10.0f, 10.0f, -10.0f, 10.0f, 240.0f, 10.0f);
    particle_emitter_set_spawn_offset_range(spray, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f, 0.0f);
    particle_emitter_set_scale_range(spray, 0.2f, 0.4f);
    particle_emitter_set_end_scale_range(spray, 1.2f, 1.6f);
    particle_emitter_set_interval_range(spray, 0.0f, 0.001f);
    particle_emitter_set_lifetime_range(spray, 0.3f, 0.45f);
    particle_emitter_set_fade(spray, 0.0f, 0.01f);
    particle_emitter_keep(spray);
    return spray;
}

// A removed racer lets go of his sprays and his sound slot.
void Free(ActorRecord* actor) {
    Racer& r = Of(actor);
    for (ParticleEmitter** spray : { &r.sprayA, &r.sprayB }) {
        if (*spray != nullptr) {
            particle_emitter_free(*spray);
            *spray = nullptr;
        }
    }
    const uint8_t slot = static_cast<uint8_t>(actor->idWord & ACTOR_SOUND_SLOT_MASK);
    if (slot != 0) {
        sfx_slot_release(slot);
        actor->idWord &= ~ACTOR_SOUND_SLOT_MASK;
    }
}

void SetUp(ActorRecord* actor) {
    actor->marker->drawOptions &= ~MARKER_GLOBAL_CUBE;
    DrawDeferred(actor, false);
    actor->idWord = (actor->idWord & ~ACTOR_SOUND_SLOT_MASK) | sfx_slot_alloc_sound(kSlideSound, 2);
    marker_free_callback_set(actor->marker, Free);
    // Position and yaw are stored now so that the first update has something to measure its drop
    // and turn against.
    gRacerReference = { static_cast<int32_t>(actor->position.x), static_cast<int32_t>(actor->position.y),
                        static_cast<int32_t>(actor->position.z) };
    actor->kindFloat = actor->yaw;
    Racer& r = Of(actor);
    // Wipes the whole block, spray pointers included, so it must come before the fields set below
    // and must not run once sprays exist.
    r = {};
    r.slidePitch = 1.0f;
    race_racer_set(actor->marker);
    CounterSet(actor, 0);
    NibbleSet(actor, 0);
    r.talkAllowed = 1;
    spawnqueue_add0(SpawnDecorations);
    if (puzzlepiece_is_collected(kFirstPiece)) {
        r.race = 2;
        actor->pathSpeed = 900.0f;
        return;
    }
    r.race = 1;
    actor->pathSpeed = 600.0f;
    // The first race was won earlier but its piece is still out. He begins in the after-race state
    // with the player's win on the counter, so AfterRace waits for the piece and then brings in
    // the second racer.
    if (puzzlepiece_is_known(kFirstPiece)) {
        CounterSet(actor, 2);
        Play(actor, kAfterRace);
    } else {
        flags_map_set(4, 1);
    }
}

bool Passed(const ActorRecord* actor) {
    return actor_anim_crossed(actor, 0.9999f);
}

void States(ActorRecord* actor, float lead) {
    switch (actor_state_get(actor)) {
        case kWaiting:
            Waiting(actor);
            break;
        case kRacing:
            Racing(actor, lead);
            break;
        case kTauntA:
        case kTauntB:
            // A taunt ends with its animation, or sooner if the lead is no longer negative. He
            // keeps racing through it.
            if (Passed(actor) || lead >= 0.0f) {
                Play(actor, kRacing);
            }
            RacingStep(actor, lead);
            break;
        case kJumping:
            if (Passed(actor)) {
                Play(actor, kRacing);
            }
            SpeedUpdate(actor, lead);
            SlideSound(actor);
            break;
        case kRunOut:
            actor_path_step(actor);
            // The run-out ignores slope and lead and moves the speed towards 740 by 10 an update:
            // from 600 it takes 14 updates.
            actor->pathSpeed += actor->pathSpeed < kRunOutSpeed ? 10.0f : (actor->pathSpeed > kRunOutSpeed ? -10.0f : 0.0f);
            Steer(actor);
            SlideSound(actor);
            LeadSoundWhenReady(actor, lead);
            break;
        case kRacerWon:
        case kPlayerWonState:
            SpeedUpdate(actor, lead);
            // As a float this literal rounds to 1, so the slide sound goes on until the path is
            // fully done.
            if (actor->pathProgress < 0.99999999999f) {
                SlideSound(actor);
            }
            if (Passed(actor)) {
                Play(actor, kAfterRace);
            }
            break;
        case kAfterRace:
            AfterRace(actor);
            break;
        default:
            break;
    }
}

} // namespace

// The lower limit gives 0.7 and the upper 1.3. The fixed 1200 of the second race goes past its
// limit and gives 1.45.
float tundry_race_slide_pitch(float speed, float minimum, float maximum) {
    return (speed - minimum) / (maximum - minimum) * 0.6f + 0.7f;
}

// Adds the turn to the lean, scaled by speed, then pulls it 1.8 towards upright. At 780 in the
// first race, a turn of 5 from upright gives 10 and then 8.2; without further turning it falls to
// 6.4, 4.6, 2.8 and then 0. The clamp comes before the pull, so the result stays within 24.2.
float tundry_race_roll_step(float roll, float speed, float turn, int32_t race) {
    const float k = race == 2 ? 1100.0f : 780.0f;
    float target = std::clamp(speed / k * (2.0f * turn) + roll, -26.0f, 26.0f);
    target += target < 0.0f ? 1.8f : (target > 0.0f ? -1.8f : 0.0f);
    return target >= -1.8f && target <= 1.8f ? 0.0f : target;
}

void tundry_race_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        SetUp(actor);
    }
    Racer& r = Of(actor);
    player_push_from(&actor->position, 200.0f, -200.0f, 140.0f);
    const int32_t state = actor_state_get(actor);
    // The result is taken over once. Without this test the counter would restart the winning state
    // on each update and he would never reach the after-race state.
    if (!Over(state)) {
        if (Counter(actor) == 1) {
            Play(actor, kRacerWon);
        } else if (Counter(actor) == 2) {
            Play(actor, kPlayerWonState);
        }
    }
    r.soundCooldown = std::max(0.0f, r.soundCooldown - frametime_delta());
    const float lead = race_player_lead(&actor->position);
    States(actor, lead);
    // Stored last, because SpeedUpdate, Steer and the overtaking sound all need the values from
    // the update before.
    gRacerReference = { static_cast<int32_t>(actor->position.x), static_cast<int32_t>(actor->position.y),
                        static_cast<int32_t>(actor->position.z) };
    actor->kindFloat = actor->yaw;
    r.previousLead = lead;
}

void tundry_race_start(ActorRecord* actor) {
    // The intro state holds him still until the text, opened a moment later, has closed.
    Play(actor, kIntro);
    int32_t text;
    if (FirstPieceOut()) {
        const Vec3f from = { 1842.0f, 658.0f, 5758.0f };
        player_interrupt_bounce(&from);
        text = flags_map_get(6) ? 3113 : 3112;
    } else {
        text = flags_map_get(5) ? 3078 : 3075;
    }
    const Vec3f at = { 1463.0f, 635.0f, 5193.0f };
    delay_dialog_start(0.1f, text, 42, &at, actor->marker, tundry_race_dialog_done, nullptr);
    // Set after the text has been chosen from the flag's old value. It also changes the walrus's
    // greeting from 3074 to 3077.
    flags_map_set(5, 1);
    race_begin();
}

void tundry_race_dialog_done(ActorMarker* marker, int32_t textId, int8_t answer) {
    delay_camera_reset(0.0f);
    ActorRecord* actor = marker != nullptr ? marker_get_actor(marker) : nullptr;
    if (actor == nullptr) {
        return;
    }
    Racer& r = Of(actor);
    switch (textId) {
        case 3075:
        case 3078:
        case 3112:
        case 3113:
            music_track_play(kRaceTrack, 25000);
            music_main_fade(0, 4000);
            music_location_lock_adjust(0);
            camera_reset_to_player();
            // The sprays are made on the first start and used again on later ones; the null test
            // keeps a second start from dropping an emitter that is still owned.
            if (r.sprayA == nullptr) {
                r.sprayA = Spray();
            }
            if (r.sprayB == nullptr) {
                r.sprayB = Spray();
            }
            Play(actor, kRacing);
            // In the second race he lets the player go for one second before he moves.
            r.startDelay = r.race == 2 ? 1.0f : 0.0f;
            actor->marker->drawOptions |= MARKER_GLOBAL_CUBE;
            break;
        default:
            // The other texts are greetings and offers. Answer 1 starts the race, and anything
            // else sends him back to waiting.
            if (answer == 1) {
                tundry_race_start(actor);
                flags_map_set(6, 1);
            } else {
                Play(actor, kWaiting);
            }
            break;
    }
}

void tundry_race_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    model_draw_selector_set(1, 1);
    model_draw_selector_set(3, 1);
    actor_draw(marker, gfx, mtx, vtx);
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t state = actor_state_get(actor);
    // Spray appears only in these states, so there is none in the jump, and only on every second
    // frame.
    const bool sliding = state == kRacing || state == kTauntA || state == kTauntB || state == kRunOut;
    if (!Initialised(actor) || (marker->kindWord & MARKER_SEEN) == 0 || !sliding || actor->pathSpeed == 0.0f ||
        (game_frame_count() & 1) == 0) {
        return;
    }
    Racer& r = Of(actor);
    Vec3f at;
    // Near upright, between -2 and 2, both sprays work. A roll of 10 leaves only the first and a
    // roll of -10 only the second.
    if (actor->roll > -2.0f && r.sprayA != nullptr && marker_node_position(marker, 6, &at)) {
        particle_emitter_set_position(r.sprayA, &at);
        particle_emitter_spawn(r.sprayA, 1);
    }
    if (actor->roll < 2.0f && r.sprayB != nullptr && marker_node_position(marker, 7, &at)) {
        particle_emitter_set_position(r.sprayB, &at);
        particle_emitter_spawn(r.sprayB, 1);
    }
}

namespace {

// The actor of a marker that touched a trigger; null for a marker without one.
ActorRecord* Toucher(ActorMarker* marker) {
    return marker != nullptr && (marker->modelFlags & MARKER_IS_ACTOR) != 0 ? marker_get_actor(marker) : nullptr;
}

} // namespace

// The same trigger serves both ends of a jump: the first touch starts it and a touch during it
// returns him to racing.
void tundry_race_trigger_jump(NodeProp*, ActorMarker* marker) {
    ActorRecord* actor = Toucher(marker);
    if (actor != nullptr) {
        Play(actor, actor_state_get(actor) == kJumping ? kRacing : kJumping);
    }
}

void tundry_race_trigger_finish(NodeProp*, ActorMarker* marker) {
    ActorRecord* actor = Toucher(marker);
    // A further touch during the run-out is ignored, so the animation is not started over.
    if (actor != nullptr && actor_state_get(actor) != kRunOut) {
        Play(actor, kRunOut);
    }
}

// A null marker, or one without an actor, counts as not over.
bool tundry_race_is_over(ActorMarker* marker) {
    const ActorRecord* actor = marker != nullptr ? marker_get_actor(marker) : nullptr;
    return actor != nullptr && Over(actor_state_get(actor));
}

// Gives the position from the end of his last update with the fractions cut off, so 12.7 comes
// back as 12.
void race_racer_pos_get(Vec3f* out) {
    *out = { static_cast<float>(gRacerReference.x), static_cast<float>(gRacerReference.y),
             static_cast<float>(gRacerReference.z) };
}
