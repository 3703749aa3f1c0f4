// Stand-in for the map model: no map is loaded, nothing is hit.
#include "core2/map/mapmodel.h"

const QZCollisionTri* mapmodel_collision_line(const Vec3f*, Vec3f*, Vec3f*, uint32_t) {
    return nullptr;
}
