// The cheats' listeners and their init functions (see Cheats.h).
#include "port/Enhancements/Cheats/Cheats.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Romhack/GameConfig.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/state/timerslot.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerpredicates.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

// Player buttons.
constexpr int32_t kButtonL = 2;
constexpr int32_t kDpadUp = 4;
constexpr int32_t kDpadDown = 5;
constexpr int32_t kDpadLeft = 6;
constexpr int32_t kDpadRight = 7;

// Item counters.
constexpr int32_t kItemEggs = 13;
constexpr int32_t kItemRedFeathers = 15;
constexpr int32_t kItemGoldFeathers = 16;
constexpr int32_t kItemLives = 22;

// Global flags the game's own cheat codes use.
constexpr int32_t kFlagInfiniteHealth = 148;
constexpr int32_t kFlagInfiniteAir = 150;
constexpr int32_t kFlagBonusFormA = 120;
constexpr int32_t kFlagBonusFormB = 157;

constexpr int32_t kFileSelectMap = 145;
constexpr int32_t kNormalPlay = 3;

// Countdown timer slots.
constexpr int32_t kBootsSlot = 2;
constexpr int32_t kSneakersSlot = 3;
// Given to a timer slot whenever a cheat starts or renews it.
constexpr float kRunningSeconds = 999.0f;

// Movement states.
constexpr MoveStateId kStateWalk = 1;
constexpr MoveStateId kStateTrot = 21;
constexpr MoveStateId kStateBootsTrot = 38;
constexpr MoveStateId kStateFlightTakeOff = 35;
constexpr MoveStateId kStateCollectDance = 68;

constexpr int32_t kFlightAbility = 9;
constexpr int32_t kNormalForm = 1;
// Highest form the cycle reaches freely; kBonusForm follows it only when both bonus flags are set.
constexpr int32_t kLastTransformation = 6;
constexpr int32_t kBonusForm = 7;

const GameServices& Game() {
    return *GameServices_Get();
}

bool IsOn(const char* key) {
    return CVarGetInteger(key, 0) != 0;
}

// True only on the first frame of a press, so an action tied to it happens once however long the
// button is held.
bool Pressed(int32_t button) {
    return player_button_state(button) == 1;
}

// Any state other than 0 counts, which includes the frame of the press itself.
bool Held(int32_t button) {
    return player_button_state(button) != 0;
}

bool HasTimeLeft(int32_t slot) {
    return timer_slot_remaining(slot) > 0.0f;
}

// The line comes from the caller, so each frame listener is registered under the line of its own
// init function and not under this one.
void SwitchFrameListener(ListenerID* slot, EventCallback callback, bool on, int32_t line) {
    PortFeature_Switch(slot, PortEventIds::GameFrameUpdate, callback, EVENT_PRIORITY_NORMAL, on, __FILE__, line);
}

// --- Health and air: the game ignores decreases while its cheat flag is set ---

void OnFrameInfiniteHealth(void*) {
    // Written again every frame, so the cheat holds even if something clears the flag during play.
    Game().flagSet(GAME_FLAG_GLOBAL, kFlagInfiniteHealth, 1);
}
void OnFrameInfiniteAir(void*) {
    Game().flagSet(GAME_FLAG_GLOBAL, kFlagInfiniteAir, 1);
}

// --- Counters raised to their target, never lowered ---

void RaiseTo(int32_t item, int32_t target) {
    // Counters are left alone on the file select map and in any mode other than normal play.
    if (Game().currentMap() == kFileSelectMap || Game().gameMode() != kNormalPlay) {
        return;
    }
    // With a target of 100, a count of 80 becomes 100 and a count of 120 stays as it is.
    if (Game().itemGet(item) < target) {
        Game().itemSet(item, target);
    }
}

// The romhack's normal maximum when it gives one, else the game's.
int32_t MaxOr(int32_t romhackMax, int32_t gameMax) {
    // A negative value means that the romhack gives none: -1 yields the game's maximum, 200 yields
    // 200. 0 counts as a given maximum.
    return romhackMax >= 0 ? romhackMax : gameMax;
}

void OnFrameInfiniteLives(void*) {
    // Lives have a fixed target and do not ask the romhack configuration.
    RaiseTo(kItemLives, 9);
}
void OnFrameInfiniteEggs(void*) {
    RaiseTo(kItemEggs, MaxOr(GameConfig_GetEggsNormalMax(), 100));
}
void OnFrameInfiniteRedFeathers(void*) {
    RaiseTo(kItemRedFeathers, MaxOr(GameConfig_GetRedFeathersNormalMax(), 50));
}
void OnFrameInfiniteGoldFeathers(void*) {
    RaiseTo(kItemGoldFeathers, MaxOr(GameConfig_GetGoldFeathersNormalMax(), 10));
}

// --- Boots and sneakers keep running once started ---

void OnFrameBootsSneakers(void*) {
    for (int32_t slot : { kBootsSlot, kSneakersSlot }) {
        // Only a slot that is already running is renewed, so the cheat never starts boots or
        // sneakers by itself; the player has to get them first.
        if (HasTimeLeft(slot)) {
            timer_slot_start(slot, kRunningSeconds);
        }
    }
}

// --- Levitation: L held lifts the player with gravity off ---

bool sLevitating = false;

// Works in two halves: while L is held it overrides gravity and vertical speed every frame, and on
// the first frame without it gravity is given back.
void OnFrameLevitate(void*) {
    // L also starts the take-off in OnFrameFlyAnywhere, so levitation keeps its hands off gravity
    // and speed during that state.
    if (movestate_current() == kStateFlightTakeOff) {
        return;
    }
    if (Held(kButtonL) && player_lock_kind_get() == 0) {
        // Needed once per press and not while L stays down. contact starts at 0, so without a
        // reported contact the movement state is left as it is.
        if (Pressed(kButtonL) && !player_in_water_sinking()) {
            uint32_t contact = 0;
            player_wall_info_get(&contact);
            if (contact != 0) {
                // The take-off position is saved before the state changes, while the player is
                // still where the lift begins.
                player_save_takeoff_pos();
                movestate_set(kStateWalk);
            }
        }
        // Set again on each held frame, so the climb stays at 500 whatever else has changed the
        // speed since the last one.
        player_gravity_set(0.0f);
        player_velocity_y_set(500.0f);
        sLevitating = true;
    } else if (sLevitating) {
        // sLevitating limits this to the one frame after levitation ends, by release or by a
        // player lock. Resetting on every frame without L would undo gravity set by other code.
        player_gravity_reset();
        sLevitating = false;
    }
}

// --- Flight from the ground ---

bool CanTakeOffFrom(MoveStateId state) {
    // A list of allowed states: anything not named here is refused, including the take-off state
    // 35, so a second press does not start the take-off again.
    switch (state) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 21:
        case 22:
        case 31:
            return true;
        default:
            return false;
    }
}

void OnFrameFlyAnywhere(void*) {
    // The cheat lifts the restriction on the place, not on the ability: flight must already be
    // known, the player free of locks and the game in normal play.
    if (Pressed(kButtonL) && Game().gameMode() == kNormalPlay && player_lock_kind_get() == 0 &&
        Game().abilityKnown(kFlightAbility) != 0 && CanTakeOffFrom(movestate_current())) {
        movestate_set(kStateFlightTakeOff);
    }
}

// --- Trot cycling between normal, boots and sneakers ---

bool IsTrotOrLongLegState(MoveStateId state) {
    // Contains both states the cycle itself sets, 21 and 38, so the next press can carry on from
    // the last result.
    switch (state) {
        case 8:
        case 20:
        case 21:
        case 22:
        case 23:
        case 69:
        case 113:
        case 121:
        case 123:
        case 154:
        case 38:
        case 39:
        case 40:
        case 41:
        case 85:
        case 98:
        case 155:
            return true;
        default:
            return false;
    }
}

// Right goes from normal to boots, then to sneakers, then back to normal; left goes the other way
// round. The current place in the cycle is read from the two timers and not stored, so boots or
// sneakers picked up in play fit in. If both directions are pressed in one frame, right wins.
void OnFrameTrotCycle(void*) {
    const bool right = Pressed(kDpadRight);
    const bool left = Pressed(kDpadLeft);
    if ((!right && !left) || !IsTrotOrLongLegState(movestate_current())) {
        return;
    }
    if (HasTimeLeft(kBootsSlot)) {
        // Boots have a movement state of their own, so leaving them means returning to the plain
        // trot as well as clearing the timer.
        movestate_set(kStateTrot);
        timer_slot_clear(kBootsSlot);
        if (right) {
            timer_slot_start(kSneakersSlot, kRunningSeconds);
        }
    } else if (HasTimeLeft(kSneakersSlot)) {
        timer_slot_clear(kSneakersSlot);
        // Right ends at normal, where clearing the timer was enough; left goes on to the boots,
        // which need both their state and their timer.
        if (!right) {
            movestate_set(kStateBootsTrot);
            timer_slot_start(kBootsSlot, kRunningSeconds);
        }
    } else if (right) {
        movestate_set(kStateBootsTrot);
        timer_slot_start(kBootsSlot, kRunningSeconds);
    } else {
        // Sneakers run in the trot state the player is already in, so the timer alone is started.
        timer_slot_start(kSneakersSlot, kRunningSeconds);
    }
}

// --- Transformation cycling ---

bool BonusFormAvailable() {
    // Both flags have to be set; one alone does not open the form.
    return Game().flagGet(GAME_FLAG_GLOBAL, kFlagBonusFormA) != 0 &&
           Game().flagGet(GAME_FLAG_GLOBAL, kFlagBonusFormB) != 0;
}

void OnFrameCycleTransform(void*) {
    // No new form is requested while player flag 7 is set or during the collection dance.
    if (player_flag_test(7) || movestate_current() == kStateCollectDance) {
        return;
    }
    const int32_t current = player_transform_get();
    if (Pressed(kDpadUp)) {
        // Steps up one form and wraps at the end: 5 goes to 6, 6 goes to 7 if the bonus form is
        // available and otherwise to 1, and 7 goes to 1.
        int32_t next = current + 1;
        if (current >= kBonusForm) {
            next = kNormalForm;
        } else if (current == kLastTransformation) {
            next = BonusFormAvailable() ? kBonusForm : kNormalForm;
        }
        player_interrupt_transform(next);
    } else if (Pressed(kDpadDown)) {
        // The reverse: 7 goes to 6, 2 goes to 1, and 1 wraps to 7 or, without the bonus form, to
        // 6.
        const int32_t next = current < 2 ? (BonusFormAvailable() ? kBonusForm : kLastTransformation) : current - 1;
        player_interrupt_transform(next);
    }
}

// --- Faster transformation sequence ---

constexpr int32_t kTransformFlag = 27;
constexpr int32_t kShamanActorId = 7;
constexpr int32_t kShamanTransformingState = 5;
constexpr float kTransformDuration = 0.9375f;

void OnAnimSpeedMult(void* event) {
    auto* args = static_cast<AnimSpeedMultArgs*>(event);
    // Only timer 0 is sped up, and only while the transformation flag is set. The factor is
    // multiplied into the value found, so 1.5 becomes 12 and an earlier change is kept.
    if (args->multiplier != nullptr && args->timerIndex == 0 && player_flag_test(kTransformFlag)) {
        *args->multiplier *= 8;
    }
}

void OnActorUpdate(void* event) {
    ActorRecord* actor = static_cast<ActorEventArgs*>(event)->actor;
    // The event arrives for other actors too. The tests run from left to right, so the descriptor
    // is read only once it is known to exist, and the animator is known to be there before its
    // duration is set.
    if (actor == nullptr || actor->descriptor == nullptr || actor->descriptor->actorId != kShamanActorId ||
        actor_state_get(actor) != kShamanTransformingState || actor->animator == nullptr) {
        return;
    }
    anim_controller_duration_set(actor->animator, kTransformDuration);
}

// --- No change back at the shaman's boundary ---

constexpr int32_t kShamanBoundaryBehaviour = 32;

void OnShamanBoundary(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // Other behaviours pass through with their result unchanged, since this event is shared by
    // many questions.
    if (args->behaviourId == kShamanBoundaryBehaviour) {
        *args->result = false;
    }
}

ListenerID sInfiniteHealth = LISTENER_ID_NONE;
ListenerID sInfiniteAir = LISTENER_ID_NONE;
ListenerID sInfiniteLives = LISTENER_ID_NONE;
ListenerID sInfiniteEggs = LISTENER_ID_NONE;
ListenerID sInfiniteRedFeathers = LISTENER_ID_NONE;
ListenerID sInfiniteGoldFeathers = LISTENER_ID_NONE;
ListenerID sBootsSneakers = LISTENER_ID_NONE;
ListenerID sLevitate = LISTENER_ID_NONE;
ListenerID sFlyAnywhere = LISTENER_ID_NONE;
ListenerID sTrotCycle = LISTENER_ID_NONE;
ListenerID sCycleTransform = LISTENER_ID_NONE;
// The fast transformation needs two listeners, one for the player's animation timer and one for
// the shaman; they are switched together.
ListenerID sFastTransformSpeed = LISTENER_ID_NONE;
ListenerID sFastTransformActor = LISTENER_ID_NONE;
ListenerID sNoUntransform = LISTENER_ID_NONE;

constexpr const char* kInfiniteHealth = "gEnhancements.Cheats.InfiniteHealth";
constexpr const char* kInfiniteAir = "gEnhancements.Cheats.InfiniteAir";
constexpr const char* kInfiniteLives = "gEnhancements.Cheats.InfiniteLives";
constexpr const char* kInfiniteEggs = "gEnhancements.Cheats.InfiniteEggs";
constexpr const char* kInfiniteRedFeathers = "gEnhancements.Cheats.InfiniteRedFeathers";
constexpr const char* kInfiniteGoldFeathers = "gEnhancements.Cheats.InfiniteGoldFeathers";
constexpr const char* kInfiniteBootsSneakers = "gEnhancements.Cheats.InfiniteBootsSneakers";
constexpr const char* kLevitate = "gEnhancements.Cheats.Levitate";
constexpr const char* kFlyAnywhere = "gEnhancements.Cheats.FlyAnywhere";
constexpr const char* kTrotCycle = "gEnhancements.Cheats.TalonTrotCycle";
constexpr const char* kCycleTransform = "gEnhancements.Cheats.CycleTransform";
constexpr const char* kFastTransform = "gEnhancements.Cheats.FastTransform";
constexpr const char* kNoUntransform = "gEnhancements.Cheats.NoZorbleUntransform";

} // namespace

// Switching health or air either way first cancels the game's own cheat of that kind.
void Cheats_InfiniteHealth_Init(void) {
    // With the cheat on, the listener sets the flag again on its next frame; with it off, the flag
    // stays 0 until something else sets it.
    Game().flagSet(GAME_FLAG_GLOBAL, kFlagInfiniteHealth, 0);
    SwitchFrameListener(&sInfiniteHealth, OnFrameInfiniteHealth, IsOn(kInfiniteHealth), __LINE__);
}
void Cheats_InfiniteAir_Init(void) {
    Game().flagSet(GAME_FLAG_GLOBAL, kFlagInfiniteAir, 0);
    SwitchFrameListener(&sInfiniteAir, OnFrameInfiniteAir, IsOn(kInfiniteAir), __LINE__);
}
void Cheats_InfiniteLives_Init(void) {
    SwitchFrameListener(&sInfiniteLives, OnFrameInfiniteLives, IsOn(kInfiniteLives), __LINE__);
}
void Cheats_InfiniteEggs_Init(void) {
    SwitchFrameListener(&sInfiniteEggs, OnFrameInfiniteEggs, IsOn(kInfiniteEggs), __LINE__);
}
void Cheats_InfiniteRedFeathers_Init(void) {
    SwitchFrameListener(&sInfiniteRedFeathers, OnFrameInfiniteRedFeathers, IsOn(kInfiniteRedFeathers), __LINE__);
}
void Cheats_InfiniteGoldFeathers_Init(void) {
    SwitchFrameListener(&sInfiniteGoldFeathers, OnFrameInfiniteGoldFeathers, IsOn(kInfiniteGoldFeathers), __LINE__);
}
void Cheats_InfiniteBootsSneakers_Init(void) {
    SwitchFrameListener(&sBootsSneakers, OnFrameBootsSneakers, IsOn(kInfiniteBootsSneakers), __LINE__);
}
void Cheats_Levitate_Init(void) {
    SwitchFrameListener(&sLevitate, OnFrameLevitate, IsOn(kLevitate), __LINE__);
}
void Cheats_FlyAnywhere_Init(void) {
    SwitchFrameListener(&sFlyAnywhere, OnFrameFlyAnywhere, IsOn(kFlyAnywhere), __LINE__);
}
void Cheats_TrotCycle_Init(void) {
    SwitchFrameListener(&sTrotCycle, OnFrameTrotCycle, IsOn(kTrotCycle), __LINE__);
}
void Cheats_CycleTransform_Init(void) {
    SwitchFrameListener(&sCycleTransform, OnFrameCycleTransform, IsOn(kCycleTransform), __LINE__);
}
void Cheats_FastTransform_Init(void) {
    // An active romhack keeps this off whatever the variable says. The test is made here and not
    // in the listeners, so it holds until this function runs again.
    const bool on = IsOn(kFastTransform) && !GameConfig_IsRomhackActive();
    PortFeature_Switch(&sFastTransformSpeed, PortEventIds::SetAnimSpeedMult, OnAnimSpeedMult, EVENT_PRIORITY_NORMAL, on,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sFastTransformActor, PortEventIds::OnActorUpdate, OnActorUpdate, EVENT_PRIORITY_NORMAL, on,
                       __FILE__, __LINE__);
}
void Cheats_NoUntransform_Init(void) {
    // The same romhack condition as for the fast transformation, also tested only when this
    // function runs.
    const bool on = IsOn(kNoUntransform) && !GameConfig_IsRomhackActive();
    PortFeature_Switch(&sNoUntransform, PortEventIds::VanillaBehavior, OnShamanBoundary, EVENT_PRIORITY_NORMAL, on,
                       __FILE__, __LINE__);
}

namespace {

// Each init function is filed under its own variable, so the cheats are switched independently of
// one another.
RegisterInitFunc sInfiniteHealthInit(Cheats_InfiniteHealth_Init, { kInfiniteHealth });
RegisterInitFunc sInfiniteAirInit(Cheats_InfiniteAir_Init, { kInfiniteAir });
RegisterInitFunc sInfiniteLivesInit(Cheats_InfiniteLives_Init, { kInfiniteLives });
RegisterInitFunc sInfiniteEggsInit(Cheats_InfiniteEggs_Init, { kInfiniteEggs });
RegisterInitFunc sInfiniteRedFeathersInit(Cheats_InfiniteRedFeathers_Init, { kInfiniteRedFeathers });
RegisterInitFunc sInfiniteGoldFeathersInit(Cheats_InfiniteGoldFeathers_Init, { kInfiniteGoldFeathers });
RegisterInitFunc sBootsSneakersInit(Cheats_InfiniteBootsSneakers_Init, { kInfiniteBootsSneakers });
RegisterInitFunc sLevitateInit(Cheats_Levitate_Init, { kLevitate });
RegisterInitFunc sFlyAnywhereInit(Cheats_FlyAnywhere_Init, { kFlyAnywhere });
RegisterInitFunc sTrotCycleInit(Cheats_TrotCycle_Init, { kTrotCycle });
RegisterInitFunc sCycleTransformInit(Cheats_CycleTransform_Init, { kCycleTransform });
RegisterInitFunc sFastTransformInit(Cheats_FastTransform_Init, { kFastTransform });
RegisterInitFunc sNoUntransformInit(Cheats_NoUntransform_Init, { kNoUntransform });

} // namespace
