// The consumable pick-ups (eggs, gold and red feathers): collected from sprite props or
// as actors; in map 144 the actors stay, come back after a delay and show or hide with
// the value of global flags 35-37.
#include "core2/ch/collectible.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/sharedkinds.h"
#include "core2/fx/collect_sparkles.h"
#include "core2/world/cube.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialoghint.h"
#include "core2/hud/hudcounters.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/sprite/spritedraw.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <algorithm>

namespace {

// Collecting a pick-up runs the effect, event, jingle, hint and item count in one shared routine
// driven by a table of constants for its kind. The result tells the caller whether the pick-up is
// finished or belongs to an actor that will return. For a returning actor, Collect and the
// per-frame update share three fields: speed holds the alpha, kindFloat the seconds left to wait,
// and bits 19 to 22 of stateWord the last flag value seen. The update moves these through the
// states, and the draw reads only the alpha and the respawn bit.
constexpr const char* kSource = "collectible";

struct ConsumableKind {
    int32_t item;
    int32_t jingle;
    int32_t hint;
    // Seconds, copied into kindFloat on collection and counted down by the frame time.
    float respawnDelay;
    int32_t line;
    const char* location;
    // Called only when there is a prop, with the prop's position.
    void (*effect)(const Vec3s* item);
};

constexpr ConsumableKind kFirst = { ITEM_EGGS, 12, 5, 2.0f, 102, "collectible:102", collect_effect_kind_a };
constexpr ConsumableKind kSecond = { ITEM_GOLD_FEATHERS, 20, 7, 6.0f, 122, "collectible:122", collect_effect_kind_b };
constexpr ConsumableKind kThird = { ITEM_RED_FEATHERS, 11, 6, 4.0f, 112, "collectible:112", collect_effect_kind_c };

// Used only by returning actors. The descriptors start at state 0, which matches no case of the
// update, until FollowValue picks a state.
enum State {
    kWaiting = 1,
    kShown = 2,
    kHidden = 3,
};

constexpr int32_t kRespawnMap = 144;
// A bit of optionWord that means the first update has already run, not that it is due.
constexpr uint32_t kFirstUpdate = 0x400u;
// A bit of animWord, set only in map 144. Collect, the update and the draw all branch on it.
constexpr uint32_t kRespawning = 0x80000000u;
constexpr uint32_t kValueShift = 19;
constexpr uint32_t kValueMask = 0xFu;
constexpr int32_t kMarkerFirst = 96;
constexpr int32_t kMarkerSecond = 485;
constexpr int32_t kMarkerThird = 181;
constexpr int32_t kHudQuietCounter = 27;
constexpr float kSmallScale = 0.56f;
constexpr float kAlphaFull = 255.0f;
constexpr float kAlphaStep = 8.0f;
constexpr float kHintDelay = 0.75f;
constexpr int32_t kValueFlag = 35;

void CollidableSet(ActorRecord* actor, bool on) {
    if (on) {
        actor->marker->slotWord |= MARKER_COLLIDABLE;
    } else {
        actor->marker->slotWord &= ~MARKER_COLLIDABLE;
    }
}

// True means the pick-up is used up. A null prop skips the effect and leaves actor null, and so
// does a prop without a marker, so both return true.
bool Collect(const ConsumableKind& kind, Prop* prop) {
    ActorRecord* actor = nullptr;
    if (prop != nullptr) {
        const Vec3s at = { prop->x, prop->y, prop->z };
        kind.effect(&at);
        if ((prop->flags & PROP_FLAG_MARKER) != 0) {
            actor = marker_get_actor(prop->ref.marker);
        }
    }
    ConsumableCollectedArgs args = {};
    args.collectible = actor;
    args.prop = prop;
    // Sent before the item is counted, so a handler that reads the count does not see this pick-up
    // in it yet.
    EventSystemCallEvent(PortEventIds::OnConsumableCollected, &args, kSource, kind.line, kind.location);
    music_track_play(kind.jingle, 32000);
    // The hint number travels as the call's argument instead of a capture, so the delayed call
    // needs nothing from this stack frame.
    delay_call_1(
        kHintDelay, [](uint64_t hint) { dialog_hint_progress(static_cast<int32_t>(hint)); },
        static_cast<uint64_t>(kind.hint));
    if (hud_counter_is_active(kHudQuietCounter)) {
        gamestate_item_add_quiet(kind.item, 1);
    } else {
        gamestate_item_increment(kind.item);
    }
    if (actor == nullptr || (actor->animWord & kRespawning) == 0) {
        return true;
    }
    actor->kindFloat = kind.respawnDelay;
    // Zero alpha makes the draw skip the actor at once, and losing the collidable bit keeps it
    // from being touched while it waits. The later fade-in starts from this zero.
    actor->speed = 0.0f;
    CollidableSet(actor, false);
    actor_state_set(actor, kWaiting);
    return false;
}

void FirstUpdate(ActorRecord* actor) {
    if (marker_kind_get(actor->marker) != kMarkerFirst) {
        actor->scale = kSmallScale;
    }
    // Stores 15, which three flags cannot produce (0 to 7), so the first FollowValue in map 144 is
    // sure to see a change and choose a state.
    actor->stateWord |= kValueMask << kValueShift;
    const bool respawning = map_current_id() == kRespawnMap;
    actor->animWord = respawning ? actor->animWord | kRespawning : actor->animWord & ~kRespawning;
    // Returning actors fade in from nothing. The others need full alpha here, because their update
    // stops before the fading code.
    actor->speed = respawning ? 0.0f : kAlphaFull;
    actor->optionWord |= kFirstUpdate;
}

// Shown or hidden by the value of global flags 35-37, when it changes.
void FollowValue(ActorRecord* actor) {
    // Flag 35 is the first of the three flags read as one number. Acting only on a change keeps
    // this from overwriting the waiting state on every update.
    const uint32_t value = flags_global_read_bits(kValueFlag, 3);
    if (value == ((actor->stateWord >> kValueShift) & kValueMask)) {
        return;
    }
    actor->stateWord = (actor->stateWord & ~(kValueMask << kValueShift)) | (value << kValueShift);
    const int32_t kind = marker_kind_get(actor->marker);
    // The first two kinds are shown for any value. The third is shown for 1 to 3 only, so a change
    // from 3 to 4 hides it and a change from 0 to 1 shows it.
    const bool shown =
        kind == kMarkerFirst || kind == kMarkerSecond || (kind == kMarkerThird && value >= 1 && value <= 3);
    CollidableSet(actor, shown);
    actor_state_set(actor, shown ? kShown : kHidden);
}

} // namespace

bool collectible_collect_a(Prop* prop) {
    return Collect(kFirst, prop);
}

bool collectible_collect_b(Prop* prop) {
    return Collect(kSecond, prop);
}

bool collectible_collect_c(Prop* prop) {
    return Collect(kThird, prop);
}

void collectible_update(ActorRecord* actor) {
    if ((actor->optionWord & kFirstUpdate) == 0) {
        FirstUpdate(actor);
    }
    // Outside map 144 nothing is left to do after the first update.
    if ((actor->animWord & kRespawning) == 0) {
        return;
    }
    FollowValue(actor);
    switch (actor_state_get(actor)) {
        case kWaiting:
            actor->kindFloat -= frametime_delta();
            if (actor->kindFloat <= 0.0f) {
                // Alpha is still zero here, so the actor can be collected again before it has
                // visibly faded in.
                CollidableSet(actor, true);
                actor_state_set(actor, kShown);
            }
            break;
        case kShown:
            // A full fade takes 32 updates: 31 steps of 8 reach 248, and the last is cut to 255.
            actor->speed = std::min(kAlphaFull, actor->speed + kAlphaStep);
            break;
        case kHidden:
            // The clamp lands on exactly zero (7 minus 8 becomes 0), which the draw's equality
            // test relies on.
            actor->speed = std::max(0.0f, actor->speed - kAlphaStep);
            break;
        default:
            break;
    }
}

void collectible_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor->speed == 0.0f) {
        return;
    }
    if ((actor->animWord & kRespawning) != 0) {
        sprite_viewport_set_cull_override(1);
        // Partial alpha is set only during a fade; at full value it is reset instead.
        if (actor->speed < kAlphaFull) {
            actor_alpha_set(actor, static_cast<uint32_t>(actor->speed));
        } else {
            actor_alpha_reset(actor);
        }
    }
    actor_sprite_draw_alt(marker, gfx, mtx, vtx);
}

// The three descriptors share one update and draw, which tell the kinds apart by the marker number
// in the first field. The second field is the number in the name, in hexadecimal: 0x52 is 82.
const ActorDescriptor gSharedKind82 = { kMarkerFirst, 0x52, 877, 0, nullptr, collectible_update, actor_path_step,
                                        collectible_draw, 0, 0, 0.7f, 0 };
const ActorDescriptor gSharedKind880 = { kMarkerSecond, 0x370, 1745, 0, nullptr, collectible_update,
                                         actor_path_step, collectible_draw, 0, 0, 0.5f, 0 };
const ActorDescriptor gSharedKind297 = { kMarkerThird, 0x129, 1408, 0, nullptr, collectible_update,
                                         actor_path_step, collectible_draw, 0, 0, 0.5f, 0 };
