// Actor patches for wide pictures: three cutscene actors stay hidden until they first
// move (and a moment after), so their edges never show at the sides of a wide
// picture; one translucent map model is widened with the picture.
#include "port/Patches/CameraPatches.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core2/actor/actor_record.h"
#include "core2/state/frametime.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <map>

namespace {

constexpr const char* kWidescreenKey = "gEnhancements.Fix.WidescreenCamera";
constexpr int32_t kBehaviourCutsceneActorDraw = 3;

// hold is how long the actor stays hidden after its first move, in the units of frametime_delta.
struct HeldActor {
    int32_t map;
    int32_t actorId;
    float hold;
};
constexpr HeldActor kHeldActors[] = {
    { 31, 1005, 0.0f },
    { 30, 851, 0.2f },
    { 30, 852, 0.7f },
    { 30, 873, 0.2f },
};

// factor is the model's scale at a field-of-view scale of 1; other widths are interpolated from
// it.
struct XluScale {
    int32_t map;
    float factor;
};
constexpr XluScale kXluScales[] = { { 31, 1.1f } };

struct ActorHold {
    Vec3f firstSeen;
    float time = 0.0f;
    bool moved = false;
};
// Keyed by marker address, which a later map could reuse for another actor, so ClearHolds empties
// the map on each load. The map is allocated once and not freed, so no destructor runs at exit.
std::map<const ActorMarker*, ActorHold>& sHolds = *new std::map<const ActorMarker*, ActorHold>;

const HeldActor* HeldRow(int32_t map, int32_t actorId) {
    for (const HeldActor& row : kHeldActors) {
        if (row.map == map && row.actorId == actorId) {
            return &row;
        }
    }
    return nullptr;
}

float DistanceSquared(const Vec3f& a, const Vec3f& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Hides an actor by answering false; in other cases the result is left as it was, so another
// listener's answer stands.
void HoldCutsceneActor(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBehaviourCutsceneActorDraw) {
        return;
    }
    auto* actor = static_cast<ActorRecord*>(PortEnhancements_ExtraPointer(args, 0));
    if (actor == nullptr) {
        return;
    }
    const HeldActor* row = HeldRow(GameServices_Get()->currentMap(), actor_id_of(actor));
    if (row == nullptr) {
        return;
    }
    // try_emplace keeps an existing entry, so firstSeen remains the position of the first draw.
    // Movement is measured from there, and slow drift adds up until it passes one unit.
    const auto [entry, added] = sHolds.try_emplace(actor->marker, ActorHold { actor->position });
    ActorHold& hold = entry->second;
    if (!hold.moved) {
        if (DistanceSquared(actor->position, hold.firstSeen) <= 1.0f) {
            *args->result = false;
            return;
        }
        hold.moved = true;
    }
    // Time grows per hidden draw. With a hold of 0.2 and a delta of 0.06, four draws are hidden,
    // counting the one that saw the move; a hold of 0 shows the actor on that same draw.
    if (hold.time < row->hold) {
        hold.time += frametime_delta();
        *args->result = false;
    }
}

void ClearHolds(void*) {
    sHolds.clear();
}

ListenerID sHold = LISTENER_ID_NONE;
ListenerID sMapLoad = LISTENER_ID_NONE;
void ActorWidescreenFix_Init() {
    const bool on = CVarGetInteger(kWidescreenKey, 1) != 0;
    PortFeature_Switch(&sHold, PortEventIds::VanillaBehavior, HoldCutsceneActor, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sMapLoad, PortEventIds::OnMapLoad, ClearHolds, EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
}
RegisterInitFunc sActorWidescreenInit(ActorWidescreenFix_Init, { kWidescreenKey });

void ScaleXluModel(void* event) {
    auto* args = static_cast<MapModelXluScaleArgs*>(event);
    const float f = CameraPatches_GetFovScale();
    if (f <= 0.0f || args->scale == nullptr) {
        return;
    }
    for (const XluScale& row : kXluScales) {
        // A factor of 1.1 gives 1.05 at a field-of-view scale of 0.5, 1.1 at 1 and 1.2 at 2.
        if (row.map == args->map) {
            *args->scale *= (row.factor - 1.0f) * f + 1.0f;
            return;
        }
    }
}

ListenerID sXluScale = LISTENER_ID_NONE;
void XluScaleFix_Init() {
    PortFeature_Switch(&sXluScale, PortEventIds::MapModelXluScale, ScaleXluModel, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kWidescreenKey, 1) != 0, __FILE__, __LINE__);
}
RegisterInitFunc sXluScaleInit(XluScaleFix_Init, { kWidescreenKey });

} // namespace
