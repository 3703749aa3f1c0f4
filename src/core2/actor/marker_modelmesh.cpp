// The mesh instance a marker keeps over its kind's model: made when the actor asks for
// vertex effects, pointed at the vertex block being drawn before the effects run.
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"

void marker_model_mesh_init(ActorMarker* marker) {
    void* model = marker_model_get(marker);
    if (model == nullptr) {
        return;
    }
    marker->meshInstance = model_mesh_instance_new(model_mesh_list_get(model), model_vertex_block_get(model));
}

void marker_model_mesh_free(ActorMarker* marker) {
    model_mesh_instance_free(static_cast<ModelMeshInstance*>(marker->meshInstance));
    marker->meshInstance = nullptr;
}

void marker_model_mesh_rebind(ActorMarker* marker, void* vertexBlock) {
    void* model = marker_model_peek(marker);
    if (model == nullptr) {
        return;
    }
    model_mesh_instance_rebind(static_cast<ModelMeshInstance*>(marker->meshInstance), model_mesh_list_get(model),
                               vertexBlock);
}
