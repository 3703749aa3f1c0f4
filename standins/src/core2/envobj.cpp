// Stand-in for the environment objects: the map has none.
#include "core2/envobj.h"

EnvObject* envobj_find_by_triangle(const QZCollisionTri*) {
    return nullptr;
}

int32_t envobj_height_get(const EnvObject*) {
    return 0;
}
