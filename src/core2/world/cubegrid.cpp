// The cube grid's life cycle, the reading of the setup stream's cube section, the
// per-row counters and the lookups by position.
#include "core2/world/cubegrid_internal.h"

#include "core1/heap.h"
#include "core2/world/cubeprop.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"

#include <spdlog/spdlog.h>

#include <cstring>

// The one grid that all functions here share. cubes is null exactly when there is no usable grid,
// and total and count are then 0, so the loops over the cubes do nothing. cubegrid_create_bounds
// sets it up, cubegrid_read fills the cubes' lists, and cubegrid_free returns it to all zeros.
CubeGrid gCubeGrid;

namespace {

// Coordinates of the outside and the global cube.
constexpr uint32_t kSpecialCubeCoord = 16;
// Above this many cubes the grid is refused: the map model's bounds are not sane.
constexpr int64_t kMaxCubes = 1 << 20;
// With a cost of 1 per cube, one cubegrid_defrag_step advances the cursor by 180 cubes.
constexpr int32_t kDefragBudget = 180;
constexpr int32_t kDefragCubeCost = 1;

// Kept outside gCubeGrid, so cubegrid_free leaves it alone. Creating a grid sets every zone to 1;
// before the first creation all zones read as disabled.
uint8_t sCamZoneEnabled[CUBEGRID_CAMZONE_COUNT];

// Tags of the cube section.
enum {
    // The numbers overlap because their meaning depends on the level of the section. Between
    // ranges, 0 ends the section and 1 opens a range; inside a cube, 0 is an entry to skip and 1
    // ends the cube.
    kTagEnd = 0,
    kTagRange = 1,
    kTagCubeEnd = 1,
    kTagSkip = 0,
    kTagCubeClose = 2,
    kTagProps = 3,
};

// The mask keeps negative coordinates within five bits: (-1, 2, 3) gives 31 + 64 + 3072 = 3167.
// Bits 15 to 31 stay clear, so a word written from this has a split count of 0.
uint32_t CubeWord(int32_t x, int32_t y, int32_t z) {
    return (static_cast<uint32_t>(x) & 31u) | ((static_cast<uint32_t>(y) & 31u) << 5) |
           ((static_cast<uint32_t>(z) & 31u) << 10);
}

// Looked up once when the grid is created and kept in collisionMargin; later calls read it from
// there.
float CollisionMarginForMap(int32_t map) {
    switch (map) {
        case 33:
        case 18:
        case 127:
            return 500.0f;
        case 13:
            return 700.0f;
        case 7:
        case 22:
            return 400.0f;
        case 2:
        case 39:
            return 250.0f;
        case 146:
            return 300.0f;
        default:
            return 200.0f;
    }
}

// Clears the list pointers without freeing them, so the lists must have been released before. Grid
// cubes at 16 modulo 32 on each axis carry the same coordinate bits, so the word alone does not
// identify a special cube.
void SpecialCubeInit(Cube* cube) {
    std::memset(cube, 0, sizeof(*cube));
    cube->word = CubeWord(kSpecialCubeCoord, kSpecialCubeCoord, kSpecialCubeCoord);
}

// Reads one cube's contents up to its end tag. False when the reading must stop: the
// stream ended or held a tag the section does not know.
bool ReadCube(SetupStream* stream, Cube* cube) {
    for (;;) {
        if (setupstream_expect_tag(stream, kTagCubeEnd)) {
            return true;
        }
        if (setupstream_expect_tag(stream, kTagSkip)) {
            // The six words are read only to move the stream past them; the cube continues after
            // this entry.
            int32_t skipped[6];
            setupstream_transfer_words(stream, skipped, 6);
        } else if (setupstream_expect_tag(stream, kTagCubeClose)) {
            // Unlike the skipped entry, this one also finishes the cube, with no separate end tag
            // after its three words.
            int32_t skipped[3];
            setupstream_transfer_words(stream, skipped, 3);
            if (setupstream_exhausted(stream)) {
                SPDLOG_WARN("[cubegrid] the setup stream ends inside a cube; the map's props stop there");
                return false;
            }
            return true;
        } else if (setupstream_expect_tag(stream, kTagProps)) {
            cube_load_props(stream, cube);
        } else {
            if (setupstream_exhausted(stream)) {
                SPDLOG_WARN("[cubegrid] the setup stream ends inside a cube; the map's props stop there");
            } else {
                SPDLOG_WARN("[cubegrid] unknown tag in a cube of the setup stream; the map's props stop there");
            }
            return false;
        }
        if (setupstream_exhausted(stream)) {
            SPDLOG_WARN("[cubegrid] the setup stream ends inside a cube; the map's props stop there");
            return false;
        }
    }
}

// Reads the cubes of one range; false when the reading must stop.
bool ReadRange(SetupStream* stream) {
    // Two opposite corners in cube indices, both inclusive: a range whose corners are equal holds
    // one cube.
    int32_t first[3];
    int32_t second[3];
    setupstream_transfer_words(stream, first, 3);
    setupstream_transfer_words(stream, second, 3);
    // Checked before the corners are used, since a stream that ran out may not have filled them.
    if (setupstream_exhausted(stream)) {
        SPDLOG_WARN("[cubegrid] the setup stream ends inside a cube range; the map's props stop there");
        return false;
    }
    // A range empty along one axis holds no cubes; it would otherwise walk the other
    // axes without reading anything.
    if (second[0] < first[0] || second[1] < first[1] || second[2] < first[2]) {
        return true;
    }
    // Every cube takes at least one byte of the stream, so a range far larger than the
    // stream stops when the stream ends.
    for (int64_t x = first[0]; x <= second[0]; x++) {
        for (int64_t y = first[1]; y <= second[1]; y++) {
            for (int64_t z = first[2]; z <= second[2]; z++) {
                // A cube of the range that lies outside the grid must still be read, or the stream
                // would lose its place. Its contents go to the outside cube, which also takes
                // everything when the map got no grid.
                Cube* cube = &gCubeGrid.outside;
                if (cubegrid_ready() && x >= gCubeGrid.min.x && x <= gCubeGrid.max.x && y >= gCubeGrid.min.y &&
                    y <= gCubeGrid.max.y && z >= gCubeGrid.min.z && z <= gCubeGrid.max.z) {
                    cube = cubegrid_cube_rel(static_cast<int32_t>(x - gCubeGrid.min.x),
                                             static_cast<int32_t>(y - gCubeGrid.min.y),
                                             static_cast<int32_t>(z - gCubeGrid.min.z));
                }
                if (!ReadCube(stream, cube)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Marks the trigger ids found among the leading node props of the grid's cubes; the outside and
// global cubes are not searched. The set is cleared first, so a rebuild keeps no old ids.
void TriggerIdsBuild(void) {
    if (gCubeGrid.triggerIds == nullptr) {
        return;
    }
    bitset_fill(gCubeGrid.triggerIds, 0);
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        const Cube* cube = &gCubeGrid.cubes[i];
        const int32_t leading = cubegrid_split_count(cube);
        for (int32_t n = 0; n < leading; n++) {
            const NodeProp* node = &cube->nodeProps[n];
            // Nodes flagged as always active do not count as triggers here.
            if (!(node->flags & NODEPROP_FLAG_ACTIVE)) {
                bitset_write(gCubeGrid.triggerIds, node->triggerId, 1);
            }
        }
    }
}

void FreeCubeLists(Cube* cube) {
    cube_props_free(cube);
}

} // namespace

bool cubegrid_ready(void) {
    return gCubeGrid.cubes != nullptr;
}

// Takes a cell relative to the grid's min and checks nothing, so the caller must know that it is
// inside. x runs fastest, then y, then z: with counts of 4 and 3 on x and y, cell (1, 2, 1) is
// cube 1 + 8 + 12 = 21.
Cube* cubegrid_cube_rel(int32_t x, int32_t y, int32_t z) {
    return &gCubeGrid.cubes[x + y * gCubeGrid.count[0] + z * gCubeGrid.count[0] * gCubeGrid.count[1]];
}

// The test to make before cubegrid_cube_rel; it takes the same min-relative cells and is false
// without a grid.
bool cubegrid_cell_inside(int32_t x, int32_t y, int32_t z) {
    return cubegrid_ready() && x >= 0 && y >= 0 && z >= 0 && x < gCubeGrid.count[0] && y < gCubeGrid.count[1] &&
           z < gCubeGrid.count[2];
}

// Moves a position outside the grid to the nearest border cell on each axis. It needs a ready
// grid: with counts of 0 the upper clamp, which comes last, yields -1.
void cubegrid_clamped_cell(const Vec3i* position, int32_t out[3]) {
    const int32_t index[3] = { cubegrid_cube_index(position->x), cubegrid_cube_index(position->y),
                               cubegrid_cube_index(position->z) };
    const int32_t min[3] = { gCubeGrid.min.x, gCubeGrid.min.y, gCubeGrid.min.z };
    for (int i = 0; i < 3; i++) {
        // Subtracted in 64 bits, so a far position and a min of opposite sign cannot overflow
        // before the clamping.
        int64_t cell = static_cast<int64_t>(index[i]) - min[i];
        if (cell < 0) {
            cell = 0;
        }
        if (cell > gCubeGrid.count[i] - 1) {
            cell = gCubeGrid.count[i] - 1;
        }
        out[i] = static_cast<int32_t>(cell);
    }
}

// Capped at nodePropCount, so a loop up to the result stays inside the node list even when the
// stored split is larger.
int32_t cubegrid_split_count(const Cube* cube) {
    const int32_t split = static_cast<int32_t>((cube->word >> CUBE_SPLIT_SHIFT) & CUBE_SPLIT_MASK);
    return split < cube->nodePropCount ? split : cube->nodePropCount;
}

// Replaces bits 15 to 30 and keeps the coordinates and bit 31. Only the low 16 bits of split are
// stored, and it is not compared with nodePropCount here; cubegrid_split_count does that on
// reading.
void cubegrid_split_set(Cube* cube, int32_t split) {
    cube->word = (cube->word & ~(CUBE_SPLIT_MASK << CUBE_SPLIT_SHIFT)) |
                 ((static_cast<uint32_t>(split) & CUBE_SPLIT_MASK) << CUBE_SPLIT_SHIFT);
}

// Division truncates towards zero, so without the correction both sides of 0 would share cube 0.
// With cubes of 1000 units, 999 gives 0, -1 gives -1 and -1000 gives -2.
int32_t cubegrid_cube_index(int32_t v) {
    return v / CUBE_SIZE - (v < 0 ? 1 : 0);
}

int32_t cubegrid_cube_index_f(float v) {
    const float cells = v / static_cast<float>(CUBE_SIZE);
    // Far outside any grid: kept where the conversion is defined.
    if (!(cells > -1.0e9f && cells < 1.0e9f)) {
        return cells > 0 ? 1000000000 : -1000000000;
    }
    return static_cast<int32_t>(cells) - (v < 0 ? 1 : 0);
}

void cubegrid_create(void) {
    Vec3i min;
    Vec3i max;
    mapmodel_cube_bounds_get(&min, &max);
    cubegrid_create_bounds(&min, &max, map_current_id());
}

// Replaces any earlier grid. min and max are inclusive cube indices and must not point into
// gCubeGrid, which is cleared before they are read. When the bounds are refused or an allocation
// fails, the rest is still set up: the special cubes, the spawnables, the margin, the collision
// provider and the trigger ids.
void cubegrid_create_bounds(const Vec3i* min, const Vec3i* max, int32_t map) {
    cubegrid_free();
    gCubeGrid.defragCursor = 0;
    for (uint8_t& enabled : sCamZoneEnabled) {
        enabled = 1;
    }
    gCubeGrid.min = *min;
    gCubeGrid.max = *max;
    // Both ends count, so -2 to 3 gives 6 cubes.
    const int64_t counts[3] = { static_cast<int64_t>(max->x) - min->x + 1, static_cast<int64_t>(max->y) - min->y + 1,
                                static_cast<int64_t>(max->z) - min->z + 1 };
    const bool sane = counts[0] > 0 && counts[1] > 0 && counts[2] > 0 && counts[0] * counts[1] * counts[2] <= kMaxCubes;
    if (sane) {
        for (int i = 0; i < 3; i++) {
            gCubeGrid.count[i] = static_cast<int32_t>(counts[i]);
        }
        gCubeGrid.total = gCubeGrid.count[0] * gCubeGrid.count[1] * gCubeGrid.count[2];
        gCubeGrid.cubes = static_cast<Cube*>(heap_calloc(sizeof(Cube) * gCubeGrid.total));
        // One bit per cube, rounded up to whole words: 33 cubes take 2.
        gCubeGrid.visible = static_cast<uint32_t*>(heap_calloc(sizeof(uint32_t) * ((gCubeGrid.total + 31) / 32)));
    } else {
        SPDLOG_ERROR("[cubegrid] map {} has cube bounds ({}, {}, {}) to ({}, {}, {}); it gets no cubes", map, min->x,
                     min->y, min->z, max->x, max->y, max->z);
    }
    // The grid has both arrays or neither, so cubegrid_ready needs to look at cubes alone. Zeroing
    // the counts keeps the loop below from touching a missing array.
    if (gCubeGrid.cubes == nullptr || gCubeGrid.visible == nullptr) {
        heap_free(gCubeGrid.cubes);
        heap_free(gCubeGrid.visible);
        gCubeGrid.cubes = nullptr;
        gCubeGrid.visible = nullptr;
        gCubeGrid.total = 0;
        gCubeGrid.count[0] = gCubeGrid.count[1] = gCubeGrid.count[2] = 0;
    }
    for (int32_t z = 0; z < gCubeGrid.count[2]; z++) {
        for (int32_t y = 0; y < gCubeGrid.count[1]; y++) {
            for (int32_t x = 0; x < gCubeGrid.count[0]; x++) {
                cubegrid_cube_rel(x, y, z)->word = CubeWord(min->x + x, min->y + y, min->z + z);
            }
        }
    }
    SpecialCubeInit(&gCubeGrid.outside);
    SpecialCubeInit(&gCubeGrid.global);
    spawnable_init();
    gCubeGrid.collisionMargin = CollisionMarginForMap(map);
    collision_provider_add(cubegrid_collision_line, cubegrid_collision_swept_sphere, cubegrid_collision_sphere);
    platform_marker_clear();
    gCubeGrid.triggerIds = bitset_new(CUBEGRID_TRIGGER_ID_COUNT);
}

// Call it after the grid is created. A bad tag or a stream that ends early stops the reading, but
// the props read up to then are kept.
void cubegrid_read(SetupStream* stream) {
    while (!setupstream_expect_tag(stream, kTagEnd)) {
        if (!setupstream_expect_tag(stream, kTagRange)) {
            if (setupstream_exhausted(stream)) {
                SPDLOG_WARN("[cubegrid] the setup stream ends inside the cube section; the map's props stop there");
            } else {
                SPDLOG_WARN("[cubegrid] unknown tag in the cube section of the setup stream; the map's props stop "
                            "there");
            }
            break;
        }
        if (!ReadRange(stream)) {
            break;
        }
    }
    // Run after an early stop too, working from whatever was read by then.
    TriggerIdsBuild();
    cubegrid_build_linked_cubes();
}

// Frees each cube's lists before the array that holds their pointers. The final clearing nulls
// every pointer and sets total to 0, so a repeated call finds no grid.
void cubegrid_free(void) {
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        FreeCubeLists(&gCubeGrid.cubes[i]);
    }
    // A map refused its cubes may still have filled the outside cube; the trigger id set then
    // shows that a grid was created.
    if (gCubeGrid.cubes != nullptr || gCubeGrid.triggerIds != nullptr) {
        FreeCubeLists(&gCubeGrid.outside);
        FreeCubeLists(&gCubeGrid.global);
    }
    heap_free(gCubeGrid.cubes);
    heap_free(gCubeGrid.visible);
    heap_free(gCubeGrid.linked);
    heap_free(gCubeGrid.triggerIds);
    heap_free(gCubeGrid.nodeRowCounts);
    heap_free(gCubeGrid.propRowCounts);
    spawnable_free();
    std::memset(&gCubeGrid, 0, sizeof(gCubeGrid));
}

bool cubegrid_exists(void) {
    return cubegrid_ready();
}

// In cube indices, not world units. A map that was refused its cubes still reports the bounds it
// asked for.
void cubegrid_bounds_get(Vec3i* min, Vec3i* max) {
    *min = gCubeGrid.min;
    *max = gCubeGrid.max;
}

void cubegrid_counts_get(Vec3i* counts) {
    counts->x = gCubeGrid.count[0];
    counts->y = gCubeGrid.count[1];
    counts->z = gCubeGrid.count[2];
}

int32_t cubegrid_cube_count(void) {
    return gCubeGrid.total;
}

Cube* cubegrid_cube_at_index(int32_t i) {
    if (i < 0 || i >= gCubeGrid.total) {
        return nullptr;
    }
    return &gCubeGrid.cubes[i];
}

// The outside and global cubes are not part of the array, so they give -1 just as null does.
int32_t cubegrid_cube_index_of(const Cube* cube) {
    if (cube == nullptr || !cubegrid_ready() || cube < gCubeGrid.cubes || cube >= gCubeGrid.cubes + gCubeGrid.total) {
        return -1;
    }
    return static_cast<int32_t>(cube - gCubeGrid.cubes);
}

Cube* cubegrid_outside_get(void) {
    return &gCubeGrid.outside;
}

Cube* cubegrid_global_get(void) {
    return &gCubeGrid.global;
}

float cubegrid_collision_margin(void) {
    return gCubeGrid.collisionMargin;
}

bool cubegrid_trigger_id_present(int32_t id) {
    return gCubeGrid.triggerIds != nullptr && bitset_test(gCubeGrid.triggerIds, id);
}

// Never returns null: a position beyond the grid, or any position without one, gives the outside
// cube. With min.x at -2, an x of 1500 has cube index 1 and so cell 3.
Cube* cubegrid_at_position(const Vec3i* position) {
    const int32_t x = cubegrid_cube_index(position->x) - gCubeGrid.min.x;
    const int32_t y = cubegrid_cube_index(position->y) - gCubeGrid.min.y;
    const int32_t z = cubegrid_cube_index(position->z) - gCubeGrid.min.z;
    if (!cubegrid_cell_inside(x, y, z)) {
        return &gCubeGrid.outside;
    }
    return cubegrid_cube_rel(x, y, z);
}

// Kind 0 makes the node counters, any other kind the prop counters; existing ones are replaced. A
// row is all cubes that share a y.
void cubegrid_row_counters_init(int32_t kind) {
    const int32_t rows = gCubeGrid.count[1];
    if (rows <= 0) {
        return;
    }
    int16_t** slot = kind == 0 ? &gCubeGrid.nodeRowCounts : &gCubeGrid.propRowCounts;
    heap_free(*slot);
    *slot = static_cast<int16_t*>(heap_calloc(sizeof(int16_t) * rows));
    // Prop counters start at zero and change only through cubegrid_row_counter_add. Node counters
    // are summed once below and do not follow later changes of the cubes.
    if (*slot == nullptr || kind != 0) {
        return;
    }
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        // Undoes the cube numbering: dividing by the x count leaves y + z * rows, and the
        // remainder is y. With counts of 4 and 3, cube 21 gives 5, then row 2.
        const int32_t row = (i / gCubeGrid.count[0]) % rows;
        (*slot)[row] = static_cast<int16_t>((*slot)[row] + gCubeGrid.cubes[i].nodePropCount);
    }
}

void cubegrid_row_counters_free(void) {
    heap_free(gCubeGrid.nodeRowCounts);
    heap_free(gCubeGrid.propRowCounts);
    gCubeGrid.nodeRowCounts = nullptr;
    gCubeGrid.propRowCounts = nullptr;
}

// Does nothing while the prop counters are off or when the row is outside the grid, so callers
// need not check first.
void cubegrid_row_counter_add(int32_t row, int32_t delta) {
    if (gCubeGrid.propRowCounts == nullptr || row < 0 || row >= gCubeGrid.count[1]) {
        return;
    }
    gCubeGrid.propRowCounts[row] = static_cast<int16_t>(gCubeGrid.propRowCounts[row] + delta);
}

bool cubegrid_row_counters_enabled(void) {
    return gCubeGrid.propRowCounts != nullptr;
}

// The result is not clamped and may lie outside the grid; the row counters' functions reject such
// rows.
int32_t cubegrid_row_index(int32_t y) {
    return cubegrid_cube_index(y) - gCubeGrid.min.y;
}

// -1 means that there is no count, because the counters are off or the row is outside; 0 is a row
// without node props.
int32_t cubegrid_row_nodeprop_count(int32_t row) {
    if (gCubeGrid.nodeRowCounts == nullptr || row < 0 || row >= gCubeGrid.count[1]) {
        return -1;
    }
    return gCubeGrid.nodeRowCounts[row];
}

int32_t cubegrid_row_prop_count(int32_t row) {
    if (gCubeGrid.propRowCounts == nullptr || row < 0 || row >= gCubeGrid.count[1]) {
        return -1;
    }
    return gCubeGrid.propRowCounts[row];
}

// Only the cursor moves, wrapping at the end: with 500 cubes, 400 becomes 80. The early return
// also keeps the remainder from dividing by zero.
void cubegrid_defrag_step(void) {
    if (gCubeGrid.total <= 0) {
        return;
    }
    // Re-seating a block that never moves costs only the visit of its cube.
    for (int32_t budget = kDefragBudget; budget > 0; budget -= kDefragCubeCost) {
        gCubeGrid.defragCursor = (gCubeGrid.defragCursor + 1) % gCubeGrid.total;
    }
}

int32_t cubegrid_defrag_cursor(void) {
    return gCubeGrid.defragCursor;
}

// Zones out of range are ignored here and read as disabled in camzone_enabled.
void camzone_enable_set(int32_t zone, int32_t on) {
    if (zone >= 0 && zone < CUBEGRID_CAMZONE_COUNT) {
        sCamZoneEnabled[zone] = on != 0;
    }
}

bool camzone_enabled(int32_t zone) {
    return zone >= 0 && zone < CUBEGRID_CAMZONE_COUNT && sCamZoneEnabled[zone] != 0;
}

// Covers the grid's cubes only; the outside and global cubes are left out, as they are in
// cubegrid_all_props_toggle.
void cubegrid_all_props_init(void) {
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        cube_spawn_actors(&gCubeGrid.cubes[i]);
    }
}

// Non-zero sorts each cube's props by the origin, 0 by the camera.
void cubegrid_all_props_toggle(int32_t canonical) {
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        if (canonical != 0) {
            cube_props_sort_origin(&gCubeGrid.cubes[i]);
        } else {
            cube_props_sort_camera(&gCubeGrid.cubes[i]);
        }
    }
}
