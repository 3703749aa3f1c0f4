// The tokens the shaman takes for his transformations, numbered by the map zone they
// lie in; the cost signs that fade once their form is paid; the two move pads that
// teach their move once its global flag is set.
#include "core2/ch/zorbletoken.h"

#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/kinddescriptor.h"
#include "core2/ch/sharedkinds.h"
#include "core2/fx/collect_sparkles.h"
#include "core2/world/cubezone.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/fx/effects.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialoghint.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/zorblescore.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <algorithm>

namespace {

// Tokens, cost signs and move pads each have an update that does its one-time setup behind a flag
// on the actor and then its per-frame work. A token gets its number from the zone around it, keeps
// it in local[0], removes itself if the score already lists that number, and otherwise registers
// the collision callback that records the pickup. Signs and pads hold no progress of their own:
// they read the progress and global flags on each update and fade, vanish or change their alpha to
// match. Events let listeners change a token's number and learn of a pickup.
constexpr const char* kSource = "zorbletoken";
constexpr int32_t kUpdateLine = 65;
constexpr int32_t kResolveLine = 55;
constexpr int32_t kCollectedLine = 30;

constexpr uint32_t kFirstUpdate = 0x400u;
constexpr uint16_t kPropCollisionActive = 0x1000u;

// Subtracted from a sign's actor id to give the progress flag that marks its form as paid.
constexpr int32_t kCostSignFlagBase = 728;
constexpr int32_t kFlagInParade = 31;
constexpr int32_t kFlagTokensGoneA = 1;
constexpr int32_t kFlagTokensGoneB = 2;

constexpr int32_t kTokenZoneBase = 199;
constexpr int32_t kCollectibleKindToken = 2;
constexpr int32_t kTokenSound = 1025;
constexpr int32_t kTokenHint = 4;
constexpr float kTokenHintDelay = 0.75f;
constexpr float kSparkleChance = 0.1f;

constexpr uint32_t kAlphaKnown = 255;
constexpr uint32_t kAlphaUnknown = 90;
constexpr int32_t kAbilityShockJump = 13;
constexpr int32_t kAbilityFlight = 9;
constexpr int32_t kFlagShockJumpTaught = 134;
constexpr int32_t kFlagFlightTaught = 138;
constexpr int32_t kFlightPadTurnedMap = 18;
constexpr float kFlightPadTurnedYaw = 90.0f;
constexpr float kFlightPadTurnedPitch = 352.0f;

constexpr uint32_t kAlphaRateMask = 0x3FFu;
// Three values packed into one word: 275 from bit 0, 1000 from bit 11 and 1023 from bit 21.
constexpr uint32_t kSparkleSound = 275u | (1000u << 11) | (1023u << 21);
// Two 16-bit halves, 5000 low and 12000 high.
constexpr uint32_t kSparkleDistances = 5000u | (12000u << 16);

bool FirstUpdateTake(ActorRecord* actor) {
    // Read before the bit is set, so true comes back exactly once per actor. This bit is separate
    // from the one actor_once_flag_take uses.
    const bool first = (actor->optionWord & kFirstUpdate) == 0;
    actor->optionWord |= kFirstUpdate;
    return first;
}

void CollisionActiveSet(ActorRecord* actor) {
    actor->marker->prop->flags |= kPropCollisionActive;
}

// The number of a token; 0 for a token the map did not place.
int32_t TokenNumberResolve(ActorRecord* actor) {
    if ((actor->idWord & ACTOR_FROM_MAP) == 0) {
        return 0;
    }
    // The fractions are cut off towards zero, as the zone lookup takes whole coordinates.
    const Vec3i at = { static_cast<int32_t>(actor->position.x), static_cast<int32_t>(actor->position.y),
                       static_cast<int32_t>(actor->position.z) };
    return zorbletoken_number_at(&at);
}

void TokenSparkle(ActorRecord* actor) {
    // A token not marked as seen makes no sparkle and skips the random roll; a seen one has a 10%
    // chance per update.
    if ((actor->marker->kindWord & MARKER_SEEN) == 0 || rand_unit() >= kSparkleChance) {
        return;
    }
    const Vec3f at = { actor->position.x + rand_range(-30.0f, 30.0f), actor->position.y + rand_range(25.0f, 55.0f),
                       actor->position.z + rand_range(-30.0f, 30.0f) };
    fx_token_projectile_spawn(&at);
}

void PadUpdate(ActorRecord* actor, int32_t flag, int32_t ability) {
    CollisionActiveSet(actor);
    // Teaching comes before the alpha is chosen, so the pad turns from 90 to 255 on the same
    // update. A pad whose ability is already known is opaque whatever the flag says.
    if (flags_global_get(flag)) {
        ability_set(ability, 1);
    }
    actor_alpha_set(actor, ability_test_bit(ability) ? kAlphaKnown : kAlphaUnknown);
}

constexpr ActorDescriptor StaticKind(int16_t markerKind, int16_t actorId, int16_t modelId, ActorUpdateFn update) {
    return shared_kind_descriptor(markerKind, actorId, modelId, 0, nullptr, update, actor_draw);
}

} // namespace

int32_t zorbletoken_number_at(const Vec3i* at) {
    const int32_t zone = cubezone_c_find(at);
    // Outside any zone the answer is 0 and no event is sent.
    if (zone < 0) {
        return 0;
    }
    // Zone ids count from 199, so zone 200 holds token 1.
    int32_t number = cubezone_c_id(zone) - kTokenZoneBase;
    // A local copy, so a listener that writes through the position pointer cannot move the
    // caller's point. The number is passed by pointer on purpose: what a listener stores there is
    // returned.
    Vec3i place = *at;
    ZorbleTokenIdResolveArgs args = {};
    args.tokenId = &number;
    args.position = &place.x;
    args.map = map_current_id();
    EventSystemCallEvent(PortEventIds::OnZorbleTokenIdResolve, &args, kSource, kResolveLine, "zorbletoken:55");
    return number;
}

void costsign_update(ActorRecord* actor) {
    // Actor ids 872 to 876 give flags 144 to 148, the flags the shaman sets for kinds 2 to 6; the
    // termite's sign is 872 - 728 = 144.
    const int32_t flag = actor_id_of(actor) - kCostSignFlagBase;
    // On the first update a sign already paid for, or one in the parade, is removed at once. A
    // form paid for later gets the fade below. The once flag is tested first so that it is taken
    // whatever the other flags say.
    if (!actor_once_flag_take(actor) && (flags_progress_get(flag) || flags_global_get(kFlagInParade))) {
        actor_remove(actor->marker);
        return;
    }
    if (flags_progress_get(flag)) {
        actor_fade_out_start(actor);
    }
}

void zorbletoken_update(ActorRecord* actor) {
    ZorbleTokenUpdateArgs update = {};
    update.token = actor;
    EventSystemCallEvent(PortEventIds::OnZorbleTokenUpdate, &update, kSource, kUpdateLine, "zorbletoken:65");
    if (FirstUpdateTake(actor)) {
        // 0 means not numbered yet; a number already stored in local[0] is kept and the zone
        // lookup is skipped.
        if (actor->local[0] == 0) {
            actor->local[0] = static_cast<uint32_t>(TokenNumberResolve(actor));
        }
        if (tokenscore_is_collected(static_cast<int32_t>(actor->local[0])) || flags_global_get(kFlagTokensGoneA) ||
            flags_global_get(kFlagTokensGoneB) || flags_global_get(kFlagInParade)) {
            // Returning right away keeps the removed actor from getting a collision callback or a
            // sparkle.
            actor_remove(actor->marker);
            return;
        }
    }
    // Reached by tokens that stay. The callback needs to be set once, and local[0] is already
    // filled when the first touch can arrive.
    if (!actor_once_flag_take(actor)) {
        marker_collision_callbacks_set(actor->marker, zorbletoken_collect, nullptr, nullptr);
    }
    TokenSparkle(actor);
}

void zorbletoken_collect(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t number = static_cast<int32_t>(actor->local[0]);
    // Recorded under the token's number, which is what zorbletoken_update looks up to remove it on
    // a later visit.
    tokenscore_set_collected(number, true);
    CollectibleCollectedArgs collected = {};
    collected.kind = kCollectibleKindToken;
    collected.id = number;
    EventSystemCallEvent(PortEventIds::OnCollectibleCollected, &collected, kSource, kCollectedLine,
                         "zorbletoken:30");
    sfx_play_id_pitch_volume_no_water(kTokenSound, 1.0f, 0x7FFF);
    // The hint comes 0.75 later, when this actor is gone, so the lambda captures nothing and
    // receives the hint number as an argument.
    delay_call_1(
        kTokenHintDelay, [](uint64_t hint) { dialog_hint_progress(static_cast<int32_t>(hint)); }, kTokenHint);
    Vec3i at;
    // The position has to be read while the marker still exists; the removal is the last step for
    // that reason.
    marker_position_get(marker, &at);
    const Vec3s item = { static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), static_cast<int16_t>(at.z) };
    collect_effect_token(&item);
    gamestate_item_increment(ITEM_TOKENS);
    actor_remove(marker);
}

void shockpad_update(ActorRecord* actor) {
    PadUpdate(actor, kFlagShockJumpTaught, kAbilityShockJump);
}

void flightpad_update(ActorRecord* actor) {
    PadUpdate(actor, kFlagFlightTaught, kAbilityFlight);
    if (map_current_id() == kFlightPadTurnedMap) {
        // Current and target angles are set together so that the pad does not turn from one to the
        // other. A pitch of 352 is 8 degrees below level.
        actor->yaw = actor->targetYaw = kFlightPadTurnedYaw;
        actor->pitch = actor->targetPitch = kFlightPadTurnedPitch;
    }
}

void flightpad_sparkle_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        sfx_play_packed_at(kSparkleSound, &actor->position, kSparkleDistances);
    }
    CollisionActiveSet(actor);
    // The low 10 bits of animWord are the alpha gained per update, capped at 255: with a rate of
    // 10, alpha 250 becomes 255 and not 260. A rate of 0 leaves the alpha as it is.
    actor_alpha_set(actor, std::min<uint32_t>(kAlphaKnown, actor_alpha_get(actor) + (actor->animWord & kAlphaRateMask)));
}

// The five signs share one update function and differ in actor id and model; the id alone decides
// which flag a sign watches, so it cannot be renumbered freely.
const ActorDescriptor gSharedKind872 = StaticKind(0x1E9, 0x368, 0x301, costsign_update);
const ActorDescriptor gSharedKind875 = StaticKind(0x1E9, 0x36B, 0x302, costsign_update);
const ActorDescriptor gSharedKind874 = StaticKind(0x1E9, 0x36A, 0x303, costsign_update);
const ActorDescriptor gSharedKind873 = StaticKind(0x1E9, 0x369, 0x304, costsign_update);
const ActorDescriptor gSharedKind876 = StaticKind(0x1E9, 0x36C, 0x305, costsign_update);
// Written out in full because a token is drawn as a sprite and uses a path step, which StaticKind
// does not provide for.
const ActorDescriptor gSharedKind45 = { 0x39, 0x2D, 0x41A, 0, nullptr, zorbletoken_update, actor_path_step,
                                        actor_sprite_draw_alt, 2000, 0, 0.0f, 0 };
const ActorDescriptor gSharedKind11 = StaticKind(0xD4, 0x0B, 0x489, shockpad_update);
const ActorDescriptor gSharedKind228 = StaticKind(0x45, 0xE4, 0x48A, flightpad_update);
// Uses the same model as the flight pad, 0x48A, with an update that fades it in.
const ActorDescriptor gFlightPadSparkle = StaticKind(0x261, 0x39F, 0x48A, flightpad_sparkle_update);
