// The weather's actors: invisible controllers that switch one effect on for the whole
// map or while the player stands in a zone, and two triggers that start or stop every
// effect while the player is inside them.
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/fx/weather.h"
#include "core2/zv/player.h"

namespace {

// Turns the player's position into calls on the weather module. Each controller keeps the effect
// it has switched on as its own actor state, with kNoWeather for none, and calls the module only
// when that state has to change. The triggers hold no state and repeat their call on every update
// while the player is inside.
constexpr int32_t kFirstController = 686;
constexpr int32_t kNoWeather = 1;
constexpr int32_t kLeaves = 2;
constexpr int32_t kRain = 3;
constexpr int32_t kSnow = 4;
constexpr float kZoneEdge = 1700.0f;
constexpr float kRainCycle[4] = { 5.0f, 30.0f, 5.0f, 30.0f };

bool Always(const Vec3f&) {
    return true;
}
bool SouthZone(const Vec3f& p) {
    return p.z < -kZoneEdge;
}
bool NorthZone(const Vec3f& p) {
    return p.z > kZoneEdge;
}
bool EastZone(const Vec3f& p) {
    return p.x > kZoneEdge;
}

struct Controller {
    int32_t kind;
    bool (*inZone)(const Vec3f& player);
};
// Indexed by actor id minus 686, so the order is fixed by the ids: 689 gives index 3, rain in the
// north zone.
constexpr Controller kControllers[] = {
    { kLeaves, Always }, { kLeaves, SouthZone }, { kRain, Always },
    { kRain, NorthZone }, { kSnow, Always },      { kSnow, EastZone },
};
constexpr int32_t kControllerCount = sizeof(kControllers) / sizeof(kControllers[0]);

int32_t StateOf(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->stateWord & ACTOR_STATE_MASK);
}

void SetState(ActorRecord* actor, int32_t state) {
    // Replaces only the bits under the mask; the rest of the word is preserved.
    actor->stateWord = (actor->stateWord & ~ACTOR_STATE_MASK) | (static_cast<uint32_t>(state) & ACTOR_STATE_MASK);
}

// Receives the actor's state as the kind, so kNoWeather or any other value falls to the default
// and does nothing.
void SwitchOff(int32_t kind) {
    switch (kind) {
        case kLeaves:
            weather_leaves_set_state(WEATHER_STOPPED);
            break;
        case kRain:
            weather_rain_stop();
            break;
        case kSnow:
            // Replacing the record drops the flakes in the air at once, whereas leaves and rain
            // drops are left to fall.
            weather_snow_reset();
            weather_snow_set_state(WEATHER_STOPPED);
            break;
        default:
            break;
    }
}

void SwitchOn(const Controller& controller) {
    switch (controller.kind) {
        case kLeaves:
            weather_leaves_get();
            weather_leaves_set_state(WEATHER_ON);
            break;
        case kRain:
            weather_rain_get();
            weather_rain_set_state(WEATHER_ON);
            // Only map-wide rain is given the cycle; the zone's rain sets none. The test compares
            // function pointers, so Always also serves as the map-wide marker.
            if (controller.inZone == Always) {
                weather_rain_cycle_set(kRainCycle[0], kRainCycle[1], kRainCycle[2], kRainCycle[3]);
            }
            break;
        case kSnow:
            weather_snow_reset();
            weather_snow_set_state(WEATHER_ON);
            break;
        default:
            break;
    }
}

} // namespace

void weather_controller_update(ActorRecord* actor) {
    const int32_t index = actor_id_of(actor) - kFirstController;
    if (index < 0 || index >= kControllerCount) {
        return;
    }
    const Controller& controller = kControllers[index];
    // First update of a created actor: whatever its state word says is on is switched off, so that
    // the code below starts from kNoWeather.
    if ((actor->flagWord & ACTOR_FLAG_CREATED) != 0) {
        actor->flagWord &= ~ACTOR_FLAG_CREATED;
        SwitchOff(StateOf(actor));
        SetState(actor, kNoWeather);
    }
    Vec3f player;
    player_pos_get(&player);
    const bool inZone = controller.inZone(player);
    // Acts on changes only. After a stop trigger has ended the effect, a controller whose player
    // stays in the zone does not switch it back on.
    if (StateOf(actor) == kNoWeather) {
        if (inZone) {
            SwitchOn(controller);
            SetState(actor, controller.kind);
        }
    } else if (!inZone) {
        SwitchOff(StateOf(actor));
        SetState(actor, kNoWeather);
    }
}

void weather_on_trigger_update(ActorRecord* actor) {
    // Repeating this each update is harmless, since it only sets the states to on again.
    if (actor_player_in_volume(actor)) {
        weather_start_all();
    }
}

void weather_off_trigger_update(ActorRecord* actor) {
    if (actor_player_in_volume(actor)) {
        weather_stop_all();
    }
}

#define WEATHER_KIND(id, update) \
    const ActorDescriptor gSharedKind##id = { 0, id, 0, 0, nullptr, update, nullptr, marker_model_draw_if_loaded, \
                                              0, 0, 0.0f, 0 };
WEATHER_KIND(686, weather_controller_update)
WEATHER_KIND(687, weather_controller_update)
WEATHER_KIND(688, weather_controller_update)
WEATHER_KIND(689, weather_controller_update)
WEATHER_KIND(690, weather_controller_update)
WEATHER_KIND(691, weather_controller_update)
WEATHER_KIND(790, weather_on_trigger_update)
WEATHER_KIND(791, weather_off_trigger_update)
#undef WEATHER_KIND
