// A cube's prop list as the markers use it: entries appended for new markers,
// removed when a marker leaves the cube, and the markers kept pointing at their
// entries whenever the list moves. The list is one heap block sized to its count.
#include "core1/heap.h"
#include "core2/actor/actor_record.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubegrid_internal.h"
#include "core2/world/cubeprop.h"
#include "core2/state/gameloop.h"
#include "core2/util/rand.h"
#include "port/Patches/PerfPatches.h"

#include <cstring>

namespace {

// Keeps a cube's prop array exactly as long as its count, growing it by one entry for a new marker
// and closing the gap when one goes. Markers hold raw pointers back to their entries, so each
// change that can move entries ends by relinking them through cube_props_relink. Any other Prop
// pointer into the cube goes stale after an add or a remove. Node props are removed in a similar
// way, but they also have a split index that must follow the front group.
constexpr int32_t kPhaseShift = 5;
constexpr int32_t kPhaseCount = 32;
constexpr uint16_t kSpecialModePhase = 15;

} // namespace

void cube_props_relink(Cube* cube) {
    for (int32_t i = 0; i < cube->propCount; i++) {
        Prop* prop = &cube->props[i];
        if ((prop->flags & PROP_FLAG_MARKER) && prop->ref.marker != nullptr) {
            prop->ref.marker->prop = prop;
            prop->ref.marker->cube = cube;
        }
    }
}

Prop* cubeprop_entry_add(Cube* cube) {
    const size_t count = static_cast<size_t>(cube->propCount) + 1;
    auto* props = static_cast<Prop*>(heap_realloc(cube->props, count * sizeof(Prop)));
    if (props == nullptr) {
        return nullptr;
    }
    cube->props = props;
    cube->propCount = static_cast<uint16_t>(count);
    std::memset(&props[count - 1], 0, sizeof(Prop));
    // The block may have moved, so the older markers need new pointers. The zeroed entry has no
    // marker flag yet and is skipped here, which is why cube_prop_attach_marker links its own
    // marker.
    cube_props_relink(cube);
    return &props[count - 1];
}

Prop* cube_prop_attach_marker(Cube* cube, const Vec3i* position, ActorMarker* marker, bool model) {
    Prop* prop = cubeprop_entry_add(cube);
    if (prop == nullptr) {
        return nullptr;
    }
    // The phase spreads out the animations of markers added together; in special mode it is the
    // same fixed value for all of them.
    const uint16_t phase =
        gameloop_mode_is_special() ? kSpecialModePhase : static_cast<uint16_t>(rand_int_range(0, kPhaseCount));
    prop->ref.marker = marker;
    prop->x = static_cast<int16_t>(position->x);
    prop->y = static_cast<int16_t>(position->y);
    prop->z = static_cast<int16_t>(position->z);
    prop->flags = static_cast<uint16_t>(PROP_FLAG_MARKER | (model ? PROP_FLAG_MODEL : 0) | PROP_FLAG_VISIBLE |
                                        (phase << kPhaseShift));
    marker->prop = prop;
    marker->cube = cube;
    if (cubegrid_row_counters_enabled()) {
        cubegrid_row_counter_add(cubegrid_row_index(position->y), 1);
    }
    return prop;
}

// Returns whether the removed entry was flagged as a model; false also stands for a prop that
// isn't in this cube. The removed marker's own prop and cube pointers are left as they were.
bool cube_prop_remove(Cube* cube, Prop* prop) {
    const int32_t count = cube->propCount;
    const ptrdiff_t index = cube->props != nullptr ? prop - cube->props : -1;
    if (index < 0 || index >= count) {
        port_warnPropNotInCube(static_cast<int32_t>(index), count);
        return false;
    }
    // Both this flag and the entry's y have to be read before the memmove puts the next entry in
    // this slot.
    const bool model = (prop->flags & PROP_FLAG_MODEL) != 0;
    if (cubegrid_row_counters_enabled()) {
        cubegrid_row_counter_add(cubegrid_row_index(prop->y), -1);
    }
    std::memmove(&cube->props[index], &cube->props[index + 1], (count - index - 1) * sizeof(Prop));
    cube->propCount = static_cast<uint16_t>(count - 1);
    if (cube->propCount == 0) {
        heap_free(cube->props);
        cube->props = nullptr;
    } else {
        // If shrinking gives null, the larger block stays in use. The relink is needed even when
        // the block stays put, since the entries after the gap have moved down by one.
        if (auto* shrunk = static_cast<Prop*>(heap_realloc(cube->props, cube->propCount * sizeof(Prop)))) {
            cube->props = shrunk;
        }
        cube_props_relink(cube);
    }
    return model;
}

void nodeprop_remove(int32_t pathId) {
    NodeProp* node = cubegrid_find_path_node(pathId);
    // The cube is the one remembered by the search just above, so no other grid search may come
    // between the two calls.
    Cube* cube = node != nullptr ? cubegrid_last_found_prop_get() : nullptr;
    if (cube == nullptr) {
        return;
    }
    const ptrdiff_t index = node - cube->nodeProps;
    if (index < 0 || index >= cube->nodePropCount) {
        return;
    }
    const int32_t split = cubegrid_split_count(cube);
    const int32_t count = cube->nodePropCount - 1;
    // count is already one lower here: removing index 2 of 5 nodes moves 4 - 2 = 2 nodes.
    std::memmove(node, node + 1, (count - index) * sizeof(NodeProp));
    cube->nodePropCount = static_cast<uint16_t>(count);
    // Nodes before the split form the front group, so the split drops only when one of those goes.
    if (index < split) {
        cubegrid_split_set(cube, split - 1);
    }
    if (count == 0) {
        heap_free(cube->nodeProps);
        cube->nodeProps = nullptr;
    } else if (auto* shrunk = static_cast<NodeProp*>(heap_realloc(cube->nodeProps, count * sizeof(NodeProp)))) {
        cube->nodeProps = shrunk;
    }
}
