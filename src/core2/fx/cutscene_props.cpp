// Cutscene props: models that cutscenes move along spline paths, hidden from play,
// with their animation cues and, for the models with eyes, blinking.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_blink.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/actors.h"
#include "core2/anim/animcue.h"
#include "core2/ch/sharedkinds.h"
#include "core2/fx/fx_actors.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"

namespace {

// "VanillaBehavior" id asked before a cutscene prop is drawn.
constexpr int32_t kHookCutscenePropDraw = 3;
constexpr int32_t kEyedModels[] = { 1105, 1112, 1330 };

// The model id is packed into modelFlags, so it must be shifted and masked before it is compared.
// A new model that should blink has to be added to kEyedModels.
bool HasEyes(const ActorMarker* marker) {
    const int32_t model = (marker->modelFlags >> MARKER_MODEL_ID_SHIFT) & MARKER_MODEL_ID_MASK;
    for (int32_t eyed : kEyedModels) {
        if (model == eyed) {
            return true;
        }
    }
    return false;
}

// Runs from the draw hook, so the cues fire only for a prop that is really drawn.
void Predraw(void* argument) {
    auto* actor = static_cast<ActorRecord*>(argument);
    actor_model_predraw(actor);
    actor_cue_list_run(actor);
}

} // namespace

void cutscene_prop_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* actor = marker_get_actor(marker);
    Vec3f rotation;
    marker_rotation_get(marker, &rotation);
    // Asked before the hooks are set, so a refused draw leaves no hook behind for the next model
    // drawn.
    if (!PortEnhancements_VanillaBehavior(kHookCutscenePropDraw, 1, actor)) {
        return;
    }
    model_draw_predraw_hook_set(Predraw, actor);
    model_draw_postdraw_hook_set([](void* m) { actor_visibility_hook(static_cast<ActorMarker*>(m)); }, marker);
    void* model = marker_model_get(marker);
    const auto modelId = static_cast<int32_t>((marker->modelFlags >> MARKER_MODEL_ID_SHIFT) & MARKER_MODEL_ID_MASK);
    // The arguments live on the stack, so a listener may use them only during the call.
    ModelDrawArgs args = { false, modelId, model };
    EventSystemCallEvent(PortEventIds::OnModelDraw, &args, "cutscene_actors", 0, "cutscene_actors:0");
    model_draw(gfx, mtx, &actor->position, &rotation, actor->scale, nullptr, model);
}

void cutscene_prop_update(ActorRecord* actor) {
    // The cue list is set up once, and its free function is registered with it so that it goes
    // with the marker.
    if (!actor_once_flag_take(actor)) {
        if (HasEyes(actor->marker)) {
            actor_blink_init(actor);
        }
        actor_cue_list_setup(actor);
        marker_free_callback_set(actor->marker, actor_cue_list_free);
    }
    actor_path_start_hidden(actor);
    // The end of the path removes the prop. The return matters, because the actor must not be
    // touched afterwards.
    if (actor->pathProgress == 1.0f) {
        actor_remove(actor->marker);
        return;
    }
    if (HasEyes(actor->marker)) {
        actor->drawHook = actor_blink_frame_update;
        actor_blink_update(actor);
    }
    actor_cue_list_refresh(actor);
}

// A const at namespace scope is local to its file in C++ unless it was declared extern before, so
// a new id needs such a declaration to be reachable elsewhere. The prop has the same update
// function in both slots.
#define CUTSCENE_PROP_KIND(id)                                                                                         \
    const ActorDescriptor gSharedKind##id = {                                                                          \
        0, id, 0, 1, nullptr, cutscene_prop_update, cutscene_prop_update, cutscene_prop_draw, 0, 0, 0.0f, 0            \
    };
CUTSCENE_PROP_KIND(188)
CUTSCENE_PROP_KIND(189)
CUTSCENE_PROP_KIND(756)
CUTSCENE_PROP_KIND(757)
CUTSCENE_PROP_KIND(758)
CUTSCENE_PROP_KIND(759)
CUTSCENE_PROP_KIND(760)
CUTSCENE_PROP_KIND(761)
#undef CUTSCENE_PROP_KIND
