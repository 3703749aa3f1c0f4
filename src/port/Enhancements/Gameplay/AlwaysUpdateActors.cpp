// Actors of a chosen set of kinds keep running while they are drawn, however far the
// player is; of the many actors of one kind that now run far away, only the two
// nearest to the player make their once-per-frame noise.
#include "port/Enhancements/Gameplay/GameplayOptions.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Patches/GraphicsPatches.h"
#include "port/Romhack/GameConfig.h"

#include "core1/init.h"
#include "core1/viewport.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/zv/player.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr const char* kCVar = "gEnhancements.Gameplay.AlwaysUpdateActors";
constexpr int32_t kBehaviourUpdateGate = 25;
constexpr int32_t kBehaviourFrameAction = 26;
constexpr int32_t kBehaviourParticles = 27;
constexpr int32_t kNormalPlay = 3;
constexpr int32_t kFlagActorsFrozen = 191;
constexpr float kDrawRangeBase = 4000.0f;
constexpr float kDrawRangeMargin = 1000.0f;
constexpr float kFrustumRadius = 500.0f;

constexpr int16_t kKeptRunning[] = { 4,   5,   6,   10,  14,  44,  86,  103, 105, 202, 230, 242, 245, 277, 292,
                                     308, 337, 338, 339, 358, 845, 846, 847, 848, 871, 879, 885, 896, 959, 960 };

// The actors of one kind that asked this frame, and the two nearest of the last.
struct KindFrame {
    // Starts at -1, which no frame count from 0 up equals, so a kind's first query goes through
    // TurnFrame.
    int32_t frame = -1;
    // Distance to the player, paired with the asking actor's marker.
    std::vector<std::pair<float, ActorMarker*>> asked;
    // Compared with the asking actor's marker and not dereferenced in this code.
    ActorMarker* nearest[2] = { nullptr, nullptr };
};

// Keyed by update function rather than actor id, so actors with different ids that share an update
// function compete for the same two places. Entries are not removed; only their lists are emptied.
std::unordered_map<ActorUpdateFn, KindFrame> sKinds;

ListenerID sGate = LISTENER_ID_NONE;
ListenerID sFrameAction = LISTENER_ID_NONE;
ListenerID sParticles = LISTENER_ID_NONE;

bool InNormalPlay() {
    return GameServices_Get()->gameMode() == kNormalPlay;
}

// Reads the descriptor unchecked, so the actor must come through ActorOf first. The search is
// linear, and the order of the list does not matter.
bool KeptRunning(const ActorRecord* actor) {
    return std::find(std::begin(kKeptRunning), std::end(kKeptRunning), actor->descriptor->actorId) !=
           std::end(kKeptRunning);
}

// Measured from the camera, not the player, and the actor's surrounding sphere must also be in
// view.
bool WithinDrawRange(const ActorRecord* actor) {
    Vec3f eye;
    viewport_position_get(&eye);
    const float dx = actor->position.x - eye.x;
    const float dy = actor->position.y - eye.y;
    const float dz = actor->position.z - eye.z;
    // The margin is added after scaling: a draw distance scale of 1 gives 5000 units, a scale of 2
    // gives 9000. Both sides of the comparison below are squared, which spares a square root.
    const float range = GraphicsPatches_GetDrawDistanceScale() * kDrawRangeBase + kDrawRangeMargin;
    return dx * dx + dy * dy + dz * dz <= range * range && viewport_sphere_visible(&actor->position, kFrustumRadius);
}

bool PlayerFree() {
    return player_movement_free() && GameServices_Get()->flagGet(GAME_FLAG_GLOBAL, kFlagActorsFrozen) == 0;
}

// Returns null for a missing descriptor too, because the listeners read its fields without a
// further test.
ActorRecord* ActorOf(VanillaBehaviorArgs* args) {
    auto* actor = static_cast<ActorRecord*>(PortEnhancements_ExtraPointer(args, 0));
    return actor != nullptr && actor->descriptor != nullptr ? actor : nullptr;
}

// Acts only when the answer so far is no, so it can let an actor run but can't stop one that the
// game already lets run.
void OnUpdateGate(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBehaviourUpdateGate || *args->result || !InNormalPlay()) {
        return;
    }
    ActorRecord* actor = ActorOf(args);
    if (actor == nullptr || !KeptRunning(actor)) {
        return;
    }
    // An update radius of 0 skips the range and view test; such an actor depends on PlayerFree
    // alone.
    if (actor->descriptor->updateRadius != 0 && !WithinDrawRange(actor)) {
        return;
    }
    *args->result = PlayerFree();
}

// A new frame: the two nearest of the frame before are remembered and the list
// starts again.
void TurnFrame(KindFrame& kind, int32_t frame) {
    auto& asked = kind.asked;
    // With fewer than two entries, the unused places become null. Only the front of the list needs
    // ordering: distances 900, 300 and 700 leave the markers at 300 and 700 as the nearest.
    const size_t kept = std::min<size_t>(2, asked.size());
    std::partial_sort(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(kept), asked.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    kind.nearest[0] = kept > 0 ? asked[0].second : nullptr;
    kind.nearest[1] = kept > 1 ? asked[1].second : nullptr;
    asked.clear();
    kind.frame = frame;
}

// Actors ask one after another, so this frame's ranking is not known until the last has asked.
// Each answer therefore uses the ranking of the last frame in which the kind asked, while the new
// distances are gathered for the next. In a kind's very first frame both places are empty and each
// actor is told no.
void OnFrameAction(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBehaviourFrameAction || !InNormalPlay()) {
        return;
    }
    ActorRecord* actor = ActorOf(args);
    if (actor == nullptr) {
        return;
    }
    KindFrame& kind = sKinds[actor->descriptor->update];
    const int32_t frame = game_frame_count();
    // Only the first query of a kind in a frame gets here; turning again later would throw away
    // the distances gathered so far.
    if (kind.frame != frame) {
        TurnFrame(kind, frame);
    }
    Vec3f player;
    player_pos_get(&player);
    // Actors that are told no are recorded as well, so one that comes closer can take a place in
    // the next frame. The null test below keeps an actor without a marker from matching an empty
    // place.
    kind.asked.emplace_back(vec3f_distance(&actor->position, &player), actor->marker);
    *args->result = actor->marker != nullptr && (actor->marker == kind.nearest[0] || actor->marker == kind.nearest[1]);
}

// Replaces the answer in both directions with the update gate's result for the actor's own radius,
// and unlike the other two listeners does so in every game mode.
void OnParticles(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBehaviourParticles) {
        return;
    }
    ActorRecord* actor = ActorOf(args);
    if (actor != nullptr) {
        *args->result = actor_update_gate_test(actor, actor->descriptor->updateRadius);
    }
}

} // namespace

// One condition switches all three listeners, so the noise limit is in force whenever the gate
// keeps distant actors running. An active romhack turns them off whatever the console variable
// says.
void AlwaysUpdateActors_Init(void) {
    const bool on = CVarGetInteger(kCVar, 0) != 0 && !GameConfig_IsRomhackActive();
    PortFeature_Switch(&sGate, PortEventIds::VanillaBehavior, OnUpdateGate, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sFrameAction, PortEventIds::VanillaBehavior, OnFrameAction, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sParticles, PortEventIds::VanillaBehavior, OnParticles, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
}

namespace {

RegisterInitFunc sInit(AlwaysUpdateActors_Init, { kCVar });

} // namespace
