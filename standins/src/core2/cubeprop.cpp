// Stand-in for the prop system: cubes keep the lists they are given, nothing is
// drawn, spawned or hit.
#include "core2/cubeprop.h"

void cube_load_props(SetupStream*, Cube*) {}
void cube_props_free(Cube*) {}
void cube_props_sort_origin(Cube*) {}
void cube_props_sort_camera(Cube*) {}
void cube_draw_props(Cube*, Gfx**, Mtx**, Vtx**) {}
void cube_special_nodes_register(Cube*) {}
int32_t cube_collect_spawn_positions(Cube*, int32_t, Vec3f*, int32_t) {
    return 0;
}
bool cube_foreach_props(Cube*, CubeNodePropFn, CubePropFn) {
    return true;
}
void prop_nearest_begin(const Vec3i*, int32_t, int32_t) {}
void cube_prop_nearest_step(Cube*) {}
bool prop_nearest_result(Cube** cube, Prop** prop) {
    *cube = nullptr;
    *prop = nullptr;
    return false;
}
Prop* cube_prop_overlap_next(Cube*, ActorMarker*, int32_t, int32_t, int32_t*) {
    return nullptr;
}
const QZCollisionTri* cube_collision_segment(Cube*, const Vec3f*, Vec3f*, Vec3f*, uint32_t) {
    return nullptr;
}
const QZCollisionTri* cube_collision_swept(Cube*, const Vec3f*, Vec3f*, float, Vec3f*, int32_t, uint32_t) {
    return nullptr;
}
const QZCollisionTri* cube_collision_sphere(Cube*, const Vec3f*, float, Vec3f*, uint32_t) {
    return nullptr;
}
void platform_marker_clear(void) {}
void* actor_array_save_state(void* block, int32_t) {
    return block;
}
void actor_array_restore_state(const void*) {}
