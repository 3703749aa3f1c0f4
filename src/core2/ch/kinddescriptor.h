#pragma once
/* The descriptor most shared kinds have: the default path step, no update radius and
 * no draw scale. */
#include "core2/actor/actor.h"
#include "core2/ch/shared_actors.h"

constexpr ActorDescriptor shared_kind_descriptor(int16_t markerKind, int16_t actorId, int16_t modelId,
                                                 int16_t initialState, const ActorStateAnim* stateAnims,
                                                 ActorUpdateFn update, MarkerDrawFn draw, float carryFollow = 0.0f) {
    return { .markerKind = markerKind,
             .actorId = actorId,
             .modelId = modelId,
             .initialState = initialState,
             .stateAnims = stateAnims,
             .update = update,
             .pathUpdate = actor_path_step,
             .draw = draw,
             .updateRadius = 0,
             .drawScale = 0,
             .carryFollow = carryFollow,
             .removeFlag = 0 };
}
