// The snake charmer's chamber (map 22): projectiles that hit the moving target count up
// to 5; the charmer then explains (the first time) and plays his tune, which raises the
// snake from the basket (basket_snake.cpp). While he idles, a small creature pops from
// the basket on his notes. The chamber's pots, hit, send their linked flyer on a trip.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/music.h"
#include "core2/actor/actor_snapshot.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/shared_actors.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/map/mapspecificflags.h"

#include <initializer_list>

using namespace desert;

namespace {

// Keeps the state of a round, a hit counter and three signals, in file statics that the snake's
// module reaches through small accessors. The charmer polls the counter while he plays or rests,
// passes through the finish step into his charming state, then waits for the counter to return to
// 0. The basket creature follows the note and raise signals. The pots take no part in the round: a
// hit makes one wobble, and the end of the wobble starts the linked flyer.
enum CharmerState { kTune = 1, kRest = 2, kCharming = 3, kWaitingForSnake = 4, kSpeaking = 5 };
enum PopState { kInBasket = 1, kPopping = 2, kHeldDown = 3 };
enum PotState { kStill = 1, kWobbling = 2 };

constexpr int32_t kTarget = 5;
constexpr int32_t kPiece = 67;
constexpr int32_t kGreetedFlag = 0;
constexpr int32_t kExplainedFlag = 2;
constexpr int32_t kPopFrames = 35;
constexpr uint32_t kPitchOne = 1023;

// Local words of the charmer: the counter target and the two dialog bits.
constexpr int32_t kCharmerTarget = 0;
constexpr int32_t kCharmerDialogs = 1;
constexpr uint32_t kGreeted = 0x1u;
constexpr uint32_t kExplained = 0x2u;

int32_t sCounter = 0;
// Goes true as the charmer enters his charming state, and is cleared by the snake at its set-up
// and when it begins to sink.
bool sCharmerDone = false;
// True from the start of the snake's rise until it begins to sink, which keeps the basket creature
// down for that time.
bool sBasketUp = false;
// A latch, not a count: several signals before the creature rests give a single pop.
int32_t sNote = 0;

bool Bit(const ActorRecord* actor, uint32_t bit) {
    return (static_cast<uint32_t>(LocalInt(actor, kCharmerDialogs)) & bit) != 0;
}

void BitSet(ActorRecord* actor, uint32_t bit, bool on) {
    auto bits = static_cast<uint32_t>(LocalInt(actor, kCharmerDialogs));
    bits = on ? (bits | bit) : (bits & ~bit);
    LocalIntSet(actor, kCharmerDialogs, static_cast<int32_t>(bits));
}

void Note(const ActorRecord* actor, uint32_t sound, uint32_t volume, uint32_t pitch) {
    creature::PlayPackedAt(actor, sound, volume / 32, pitch, 1500, 4500);
}

bool TargetReached(const ActorRecord* charmer) {
    // The target is kept in a float word, hence the cast. Hits beyond the target keep the result
    // true.
    return static_cast<float>(sCounter) >= LocalFloat(charmer, kCharmerTarget);
}

void Greet(ActorRecord* charmer) {
    // The greeting needs the player in a ring around the charmer: at a distance of 150 he speaks,
    // at 60 or 300 he does not.
    if (Bit(charmer, kGreeted) || !actor_player_within_active(charmer, 250.0f) ||
        actor_player_within_active(charmer, 80.0f)) {
        return;
    }
    const float at[3] = { charmer->position.x, charmer->position.y, charmer->position.z };
    dialog_start(2671, 14, at, nullptr, nullptr, nullptr);
    BitSet(charmer, kGreeted, true);
    flags_map_set(kGreetedFlag, 1);
}

void Tune(ActorRecord* charmer) {
    // Tested on each update, so reaching the target breaks off the tune in the middle of its
    // animation.
    if (TargetReached(charmer)) {
        overlay4_charmer_finish(charmer);
        return;
    }
    if (actor_anim_crossed(charmer, 0.99f)) {
        actor_state_set_chance(charmer, kRest, 0.9f);
    }
    for (const float phase : { 0.42f, 0.46f, 0.51f, 0.57f }) {
        if (actor_anim_crossed(charmer, phase)) {
            Note(charmer, 8, 8000, 1841);
        }
    }
    // Signals the creature shortly before the first of the four notes, at phase 0.42.
    if (actor_anim_crossed(charmer, 0.4f)) {
        overlay4_basket_pop_signal();
    }
}

void PotSound(const ActorRecord* pot, uint32_t sound, uint32_t volume) {
    // The packed volume is the full one divided by 32, so 25984 becomes 812; a remainder would be
    // lost.
    creature::PlayPackedAt(pot, sound, volume / 32, kPitchOne, 1250, 2500);
}

} // namespace

int32_t overlay4_counter_get(void) {
    return sCounter;
}

// The snake asks for the target here, while the charmer compares with his own copy of the same
// constant. The two must agree, or one would act on a count the other does not accept.
int32_t overlay4_counter_target(void) {
    return kTarget;
}

void overlay4_counter_increment(void) {
    sCounter++;
    music_track_play(43, 26000);
}

void overlay4_counter_set(int32_t value) {
    sCounter = value;
}

bool overlay4_charmer_done_signal(void) {
    return sCharmerDone;
}

void overlay4_charmer_done_signal_set(bool done) {
    sCharmerDone = done;
}

void overlay4_basket_pop_signal(void) {
    sNote = 1;
}

void overlay4_basket_raise_signal_set(void) {
    sBasketUp = true;
}

void overlay4_basket_raise_signal_clear(void) {
    sBasketUp = false;
}

void overlay4_charmer_update(ActorRecord* charmer) {
    // Runs on the first update of a map visit and rebuilds the dialog bits from the map flags.
    // Once the piece is collected both bits are set, so neither dialog starts.
    if (!actor_once_flag_take(charmer)) {
        const bool collected = puzzlepiece_is_collected(kPiece);
        LocalFloatSet(charmer, kCharmerTarget, static_cast<float>(kTarget));
        BitSet(charmer, kGreeted, collected || flags_map_get(kGreetedFlag));
        BitSet(charmer, kExplained, collected || flags_map_get(kExplainedFlag));
    }
    if (FirstUpdate(charmer)) {
        DeferDraw(charmer);
        Collidable(charmer, false);
    }
    if (charmer->animator != nullptr) {
        anim_controller_blend_time_set(charmer->animator, 0.15f);
    }
    const int32_t state = actor_state_get(charmer);
    if (state == kTune || state == kRest) {
        Greet(charmer);
    }
    switch (state) {
        case kTune:
            Tune(charmer);
            break;
        case kRest:
            if (TargetReached(charmer)) {
                overlay4_charmer_finish(charmer);
            } else if (actor_anim_crossed(charmer, 0.99f)) {
                actor_state_set_chance(charmer, kTune, 0.4f);
            }
            break;
        case kCharming:
            if (actor_anim_crossed(charmer, 0.2f)) {
                music_main_fade(500, 400);
                music_track_play(39, 28000);
            }
            if (actor_anim_crossed(charmer, 0.99f)) {
                actor_state_play_at(charmer, kWaitingForSnake, 0.0f, 1);
            }
            break;
        case kWaitingForSnake:
            // The counter stays at the target or above until the snake clears it. Resting any
            // sooner would run the finish step again at once.
            if (sCounter == 0) {
                actor_state_play_at(charmer, kRest, 0.0f, 1);
            }
            break;
        // The speaking state ends up here: only the dialog callback moves the charmer on, so the
        // finish step is not repeated while he talks.
        default:
            break;
    }
}

// Both paths lead to the done signal and the charming state. The first time, the dialog comes in
// between and its callback takes those two steps.
void overlay4_charmer_finish(ActorRecord* charmer) {
    if (Bit(charmer, kExplained)) {
        sCharmerDone = true;
        actor_state_play_at(charmer, kCharming, 0.0f, 1);
        return;
    }
    BitSet(charmer, kExplained, true);
    flags_map_set(kExplainedFlag, 1);
    dialog_start(2672, 4, nullptr, charmer->marker, overlay4_charmer_play_cb, nullptr);
    // Without this, the greeting could still follow once he is back at his tune or rest.
    BitSet(charmer, kGreeted, true);
    actor_state_play_at(charmer, kSpeaking, 0.0f, 1);
}

void overlay4_charmer_play_cb(ActorMarker* marker, int32_t, int8_t) {
    // Set before the marker is looked up, so the snake is let go even when no charmer is found.
    sCharmerDone = true;
    if (ActorRecord* charmer = marker_get_actor(marker)) {
        actor_state_play_at(charmer, kCharming, 0.0f, 1);
    }
}

void overlay4_basket_pop_update(ActorRecord* pop) {
    if (FirstUpdate(pop)) {
        sBasketUp = false;
        sNote = 0;
    }
    switch (actor_state_get(pop)) {
        case kInBasket:
            // Tested before the note, so a rising snake wins over a pop that is due in the same
            // update.
            if (sBasketUp) {
                actor_state_play_at(pop, kHeldDown, 0.0f, 1);
            } else if (sNote == 1) {
                actor_state_play_at(pop, kPopping, 0.0001f, 1);
                CounterSet(pop, kPopFrames);
            }
            break;
        case kPopping:
            if (sBasketUp) {
                actor_state_play_at(pop, kHeldDown, 0.0f, 1);
            } else if (Counter(pop) == 0) {
                overlay4_basket_pop_rest(pop);
            } else {
                CounterSet(pop, Counter(pop) - 1);
                // The count starts at 35, so the sound comes on the 29th update of the pop. It
                // reaches 0 on the 35th, and the update after that sends the creature back to
                // rest.
                if (Counter(pop) == 6) {
                    creature::PlayPackedAt(pop, 221, 20000 / 32, kPitchOne, 1500, 4500);
                }
            }
            break;
        case kHeldDown:
            if (!sBasketUp) {
                actor_state_play_at(pop, kInBasket, 0.0f, 1);
                // Drops a note signalled while the snake was up, which would otherwise cause a pop
                // right after the release.
                sNote = 0;
            }
            break;
        default:
            break;
    }
}

void overlay4_basket_pop_rest(ActorRecord* pop) {
    actor_state_play_at(pop, kInBasket, 0.0001f, 1);
    sNote = 0;
}

void overlay4_target_mover_update(ActorRecord* target) {
    DrawNow(target);
}

void overlay4_target_mover_path_update(ActorRecord* target) {
    // Three hits give 220 and five give 300; the snake's reset brings the speed back to 100. It is
    // set before the step so that a new hit counts in the same update.
    target->pathSpeed = 100.0f + 40.0f * static_cast<float>(sCounter);
    actor_path_step(target);
}

void overlay4_pot_update(ActorRecord* pot) {
    DeferDraw(pot);
    if (actor_state_get(pot) != kWobbling) {
        return;
    }
    if (actor_anim_crossed(pot, 0.98f)) {
        // The flyer starts only as the wobble ends, not at the hit itself.
        if (ActorRecord* flyer = actor_find_linked(pot)) {
            LocalFloatSet(flyer, kFlyerMoving, 1.0f);
        }
        actor_state_play_at(pot, kStill, 0.02f, 1);
        return;
    }
    if (actor_anim_crossed(pot, 0.2f)) {
        PotSound(pot, 76, 32000);
    } else if (actor_anim_crossed(pot, 0.4f)) {
        PotSound(pot, 76, 25984);
    } else if (actor_anim_crossed(pot, 0.6f)) {
        PotSound(pot, 76, 20000);
    } else if (actor_anim_crossed(pot, 0.8f)) {
        PotSound(pot, 151, 32000);
    }
}

// Refuses a hit during the wobble, when the flyer's moving word is still 0, and then until the
// flyer's trip is over. A pot without a linked flyer cannot be hit at all.
bool overlay4_pot_can_be_hit(ActorMarker* marker) {
    const ActorRecord* pot = marker_get_actor(marker);
    if (pot == nullptr || actor_state_get(pot) == kWobbling) {
        return false;
    }
    const ActorRecord* flyer = actor_find_linked(pot);
    return flyer != nullptr && LocalFloat(flyer, kFlyerMoving) == 0.0f;
}

// Checks only the link. Callers should ask overlay4_pot_can_be_hit first, since a call during a
// wobble would start it again from phase 0.02.
void overlay4_pot_hit(ActorMarker* marker) {
    ActorRecord* pot = marker_get_actor(marker);
    if (pot != nullptr && actor_find_linked(pot) != nullptr) {
        actor_state_play_at(pot, kWobbling, 0.02f, 1);
    }
}

// The egg pair adds no rules of its own, so a change to the pot's two functions applies to eggs as
// well.
bool egg_can_hit_kind174(ActorMarker* target) {
    return overlay4_pot_can_be_hit(target);
}

void egg_hit_kind174(ActorMarker* target) {
    overlay4_pot_hit(target);
}
