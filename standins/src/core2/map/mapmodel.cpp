// Stand-in for the map model: no map is loaded, nothing is hit.
#include "core2/map/mapmodel.h"

const QZCollisionTri* mapmodel_collision_line(const Vec3f*, Vec3f*, Vec3f*, uint32_t) {
    return nullptr;
}

void mapmodel_cube_bounds_get(Vec3i* min, Vec3i* max) {
    *min = {};
    *max = {};
}
