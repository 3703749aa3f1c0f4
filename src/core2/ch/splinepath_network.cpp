// The spline path network of a map: built from the path nodes of the cube grid at
// map load, looked up by point, node and actor id, freed at unload.
#include "core1/heap.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/splinepath_internal.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubeprop.h"
#include "core2/zv/splineops.h"

#include <spdlog/spdlog.h>

#include <cstring>
#include <vector>

namespace {

using splinepath::Bits;
using splinepath::kNoAngle;
using splinepath::NodeId;

// An actor keeps its path index in 10 bits, all ones meaning none.
constexpr int32_t kMaxPaths = ACTOR_PATH_MASK;
// Both masks are bit 0, but of different words: this one is tested in motionWord, the next in
// actionWord.
constexpr uint32_t kEventSpecial = 0x1u;
constexpr uint32_t kEventNode = 0x1u;
// The mode sits in actionWord bits 4-6, the same field that ApplyPathMode reads for ordinary
// events.
constexpr uint32_t kPathModeShift = 4;
constexpr uint32_t kPathModeFaceNode = 7;

// Parallel arrays grown one entry per path; plain heap blocks, so that they outlive
// nothing at the program's exit.
SplinePath** sPaths;
PathEventTable** sTables;
int32_t sPathCount;
int16_t sKeyed[splinepath::kKeyedSlots];
int32_t sStopFlag;

// Working data of one node id during the build, indexed by the id itself. A next of 0 ends a
// chain; the default -1 marks ids the grid does not list and is turned into 0 before the chains
// are walked.
struct LinkEntry {
    int32_t next = -1;
    Vec3f position{};
    bool event = false;
    bool hasPredecessor = false;
    bool visited = false;
};

// The event of a node as the map packs it into the node's fields.
PathEvent EventFromNode(const NodeProp& node) {
    PathEvent event;
    // The node's x and y hold the two halves of a float, not a place: x 0x3F00 and y 0 give
    // 0x3F000000, which is 0.5. The unsigned casts keep a negative half from spreading ones into
    // the other.
    const uint32_t tBits = (static_cast<uint32_t>(static_cast<uint16_t>(node.x)) << 16) |
                           static_cast<uint16_t>(node.y);
    std::memcpy(&event.t, &tBits, sizeof(event.t));
    const uint32_t flags = node.flags;
    // The node's z becomes bits 16-31, the low nine flag bits become the pitch field at bits 7-15,
    // and the next six become the command and mode bits 1-6.
    event.actionWord = (static_cast<uint32_t>(static_cast<uint16_t>(node.z)) << 16) | (Bits(flags, 0, 9) << 7) |
                       (Bits(flags, 9, 6) << 1) | Bits(flags, 15, 1);
    event.paramWord = (static_cast<uint32_t>(node.actorId) << 16) | (static_cast<uint32_t>(node.triggerId) << 8) |
                      node.pad;
    // A rotation right by nine: the low nine bits of spawnWord end up at bits 23-31, where the yaw
    // is read.
    event.motionWord = (node.spawnWord >> 9) | (node.spawnWord << 23);
    const uint32_t link = node.linkWord;
    // Each of the 32 link bits is kept but moved. The node id goes to the top twelve bits, the
    // next id below it, and bit 30 becomes the backward bit 0.
    event.nodeWord = (Bits(link, 0, 12) << 20) | (Bits(link, 12, 12) << 8) | (Bits(link, 24, 1) << 7) |
                     (Bits(link, 25, 1) << 6) | (Bits(link, 26, 4) << 2) | Bits(link, 30, 1) |
                     (Bits(link, 31, 1) << 1);
    return event;
}

// Bubble passes: equal values keep their chain order.
void SortByT(PathEvent* events, int32_t count) {
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int32_t i = 0; i + 1 < count; i++) {
            // The test must stay strict: swapping equal values would set swapped on every pass and
            // the loop would not end.
            if (events[i].t > events[i + 1].t) {
                std::swap(events[i], events[i + 1]);
                swapped = true;
            }
        }
    }
}

// Splits a walked chain into control points and events. The final node comes separately because
// the walk stops before adding it.
void AddPath(const std::vector<LinkEntry>& links, const std::vector<int32_t>& walked, int32_t last) {
    const int32_t index = sPathCount;
    std::vector<int32_t> plain;
    std::vector<PathEvent> events;
    for (int32_t id : walked) {
        if (!links[id].event) {
            plain.push_back(id);
            continue;
        }
        NodeProp* node = cubegrid_find_path_node(id);
        if (node != nullptr) {
            // Set before the conversion, because EventFromNode copies pad into the low eight bits
            // of paramWord.
            node->pad = static_cast<uint8_t>(index);
            events.push_back(EventFromNode(*node));
        }
    }
    // The final node always counts as a control point, even when it is an event. As a chain also
    // starts with a plain node, each path has at least two points.
    plain.push_back(last);

    // Both arrays grow first, so that a path made is always kept.
    const size_t grown = sizeof(void*) * static_cast<size_t>(sPathCount + 1);
    // A grown block must be stored at once, since the old pointer may no longer be valid; on
    // failure the old block is still there and stays in use. If only one array grows, its extra
    // entry is unused because the count has not changed.
    auto* paths = static_cast<SplinePath**>(heap_realloc(sPaths, grown));
    sPaths = paths != nullptr ? paths : sPaths;
    auto* tables = static_cast<PathEventTable**>(heap_realloc(sTables, grown));
    sTables = tables != nullptr ? tables : sTables;
    auto* path = static_cast<SplinePath*>(heap_calloc(sizeof(SplinePath)));
    auto* table = static_cast<PathEventTable*>(heap_calloc(sizeof(PathEventTable)));
    auto* points = static_cast<Vec3f*>(heap_calloc(sizeof(Vec3f) * plain.size()));
    auto* sorted = events.empty() ? nullptr : static_cast<PathEvent*>(heap_calloc(sizeof(PathEvent) * events.size()));
    const bool room = paths != nullptr && tables != nullptr && path != nullptr && table != nullptr &&
                      points != nullptr && (events.empty() || sorted != nullptr);
    // An events pointer of null is a failure only when the chain has events; a path without any
    // keeps a table with count 0.
    if (!room) {
        SPDLOG_ERROR("[glspline] no memory for path {}; its chain is left out", index);
        heap_free(path);
        heap_free(table);
        heap_free(points);
        heap_free(sorted);
        return;
    }
    path->pointCount = static_cast<int32_t>(plain.size());
    path->points = points;
    for (size_t i = 0; i < plain.size(); i++) {
        points[i] = links[plain[i]].position;
    }
    table->count = static_cast<int32_t>(events.size());
    table->events = sorted;
    if (sorted != nullptr) {
        std::memcpy(sorted, events.data(), sizeof(PathEvent) * events.size());
        SortByT(sorted, table->count);
    }
    sPaths[sPathCount] = path;
    sTables[sPathCount] = table;
    // Counted last, when both entries are filled, so the lookups and splinepaths_free see only
    // complete paths.
    sPathCount++;
}

// The match is exact, so a control point with a fractional coordinate is not found by any integer
// point.
bool SamePoint(const Vec3f& p, const Vec3i& q) {
    return p.x == static_cast<float>(q.x) && p.y == static_cast<float>(q.y) && p.z == static_cast<float>(q.z);
}

// Also turns away the -1 that ActorPath gives for an actor without a path.
bool ValidPath(int32_t n) {
    return n >= 0 && n < sPathCount;
}

} // namespace

namespace splinepath {

int16_t& KeyedSlot(int32_t n) {
    // The index wraps at 128, which works because the count is a power of two: 130 reaches entry
    // 2.
    return sKeyed[n & (kKeyedSlots - 1)];
}

// Only forgets the handles. What they hold has to be released first, as splinepaths_free does.
void KeyedSlotsClear() {
    std::memset(sKeyed, 0, sizeof(sKeyed));
}

int32_t& StopFlag() {
    return sStopFlag;
}

int32_t ActorPath(const ActorRecord* actor) {
    const uint32_t path = (actor->idWord >> ACTOR_PATH_SHIFT) & ACTOR_PATH_MASK;
    return path == ACTOR_PATH_MASK ? -1 : static_cast<int32_t>(path);
}

// The mask turns -1 into all ones, which ActorPath reads back as none. The other bits of idWord
// are kept.
void ActorPathSet(ActorRecord* actor, int32_t path) {
    actor->idWord = (actor->idWord & ~(ACTOR_PATH_MASK << ACTOR_PATH_SHIFT)) |
                    ((static_cast<uint32_t>(path) & ACTOR_PATH_MASK) << ACTOR_PATH_SHIFT);
}

float WordFloat(uint32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// Copies the bits and does not convert the number: 1.0 becomes 0x3F800000. The value 0.0 becomes
// word 0, which the window code relies on for its empty state.
uint32_t FloatWord(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

} // namespace splinepath

void splinepaths_build(void) {
    // A rebuild starts from nothing: old paths, keyed sounds and music, and the stop flag all go
    // first.
    splinepaths_free();
    // One more than the highest id, so that ids index the list directly. Entry 0 takes no part,
    // hence the early return for a count of 1.
    const int32_t count = cubegrid_path_node_max_id() + 1;
    if (count <= 1) {
        return;
    }
    std::vector<LinkEntry> links(count);
    Vec3f position;
    int32_t next;
    int32_t event;
    for (int32_t id = cubegrid_path_node_next(true, &position, &next, &event); id >= 0;
         id = cubegrid_path_node_next(false, &position, &next, &event)) {
        links[id].next = next;
        links[id].position = position;
        links[id].event = event != 0;
    }
    for (int32_t id = 1; id < count; id++) {
        // Bad links become chain ends here, before any of them is used as an index. With a count
        // of 10, a next of 12 or -1 becomes 0.
        if (links[id].next >= count || links[id].next < 0) {
            links[id].next = 0;
        }
        if (links[id].next > 0) {
            // This has to be complete for all ids before the chains are looked for, since a start
            // is a node that nothing points to.
            links[links[id].next].hasPredecessor = true;
        }
    }
    for (int32_t id = 1; id < count; id++) {
        LinkEntry& entry = links[id];
        // An event node with no link in or out belongs to no chain, so it is taken out of the map.
        if (entry.event && !entry.hasPredecessor && entry.next == 0) {
            nodeprop_remove(id);
            entry.event = false;
        }
    }
    for (int32_t start = 1; start < count; start++) {
        const LinkEntry& first = links[start];
        // Chains start only at a plain node with a successor and no predecessor. A closed ring has
        // no such node and makes no path, and neither does a chain whose first node is an event.
        if (first.next <= 0 || first.hasPredecessor || first.event) {
            continue;
        }
        // The next index would equal the all-ones value that stands for no path in an actor.
        if (sPathCount == kMaxPaths) {
            SPDLOG_WARN("[glspline] more than {} paths; the chain from node {} and later ones are left out",
                        kMaxPaths, start);
            break;
        }
        std::vector<int32_t> walked;
        int32_t id = start;
        // The visited test ends chains that loop or run into another. For links 1, 2, 3 and back
        // to 2, the walk holds 1, 2 and 3 and ends at 2, so the path has the points 1, 2, 3, 2.
        while (!links[id].visited && links[id].next != 0) {
            links[id].visited = true;
            walked.push_back(id);
            id = links[id].next;
        }
        links[id].visited = true;
        AddPath(links, walked, id);
    }
    SPDLOG_DEBUG("[glspline] {} paths from {} node ids", sPathCount, count - 1);
}

void splinepaths_free(void) {
    for (int32_t n = 0; n < splinepath::kKeyedSlots; n++) {
        const int16_t held = sKeyed[n];
        if (held == 0) {
            continue;
        }
        // The index alone tells what an entry holds, a sound slot below 64 and a music track from
        // there on, so each must go to its own release call.
        if (n < splinepath::kKeyedSoundSlots) {
            sfx_slot_release(static_cast<uint8_t>(held));
        } else {
            music_track_stop(held);
        }
    }
    splinepath::KeyedSlotsClear();
    for (int32_t n = 0; n < sPathCount; n++) {
        heap_free(sPaths[n]->points);
        heap_free(sPaths[n]);
        heap_free(sTables[n]->events);
        heap_free(sTables[n]);
    }
    heap_free(sPaths);
    heap_free(sTables);
    // With the pointers and the count reset, a second call has no paths to free, and lookups
    // answer null or -1.
    sPaths = nullptr;
    sTables = nullptr;
    sPathCount = 0;
    // Otherwise a stop set on one map would hold back events on the next.
    sStopFlag = 0;
}

// The host heap moves nothing: the arrays keep their pointers.
void splinepaths_relocate(void) {}

int32_t splinepaths_count(void) {
    return sPathCount;
}

// The network keeps ownership; the pointer is good until the next splinepaths_free or
// splinepaths_build.
SplinePath* splinepath_get(int32_t n) {
    return ValidPath(n) ? sPaths[n] : nullptr;
}

PathEventTable* splinepath_events_get(int32_t n) {
    return ValidPath(n) ? sTables[n] : nullptr;
}

int32_t splinepath_find_at_point(const Vec3i* point) {
    for (int32_t n = 0; n < sPathCount; n++) {
        const SplinePath* path = sPaths[n];
        for (int32_t i = 0; i < path->pointCount; i++) {
            if (SamePoint(path->points[i], *point)) {
                return n;
            }
        }
    }
    return -1;
}

// The order of the points counts: a path that runs from b to a does not match.
int32_t splinepath_find_between(const Vec3i* a, const Vec3i* b) {
    for (int32_t n = 0; n < sPathCount; n++) {
        const SplinePath* path = sPaths[n];
        for (int32_t i = 0; i + 1 < path->pointCount; i++) {
            if (SamePoint(path->points[i], *a) && SamePoint(path->points[i + 1], *b)) {
                return n;
            }
        }
    }
    return -1;
}

int32_t splinepath_find_near(const Vec3f* point) {
    // The cast cuts toward zero and does not round: 5.9 becomes 5 and -3.7 becomes -3.
    const Vec3i at = { static_cast<int32_t>(point->x), static_cast<int32_t>(point->y),
                       static_cast<int32_t>(point->z) };
    return splinepath_find_at_point(&at);
}

int32_t splinepath_find_at_marker(int32_t actorId) {
    Vec3i at;
    if (!nodeprop_position_int_by_id(actorId, &at)) {
        return -1;
    }
    return splinepath_find_at_point(&at);
}

SplinePath* splinepath_get_at_marker(int32_t actorId) {
    // A failed search passes -1 on, which splinepath_get answers with null.
    return splinepath_get(splinepath_find_at_marker(actorId));
}

void splinepath_set_first_point(int32_t path, const Vec3f* point) {
    if (SplinePath* spline = splinepath_get(path); spline != nullptr && spline->pointCount > 0) {
        // Changes the shared points, so the curve moves for every actor on this path. The t values
        // of its events stay as they are.
        spline->points[0] = *point;
    }
}

int32_t splinepath_event_index_at(int32_t path, float t) {
    const PathEventTable* table = splinepath_events_get(path);
    int32_t below = 0;
    for (int32_t i = 0; table != nullptr && i < table->count; i++) {
        // As the table is sorted, the count is also the index of the first event at or after t.
        // For events at 0.1, 0.4, 0.4 and 0.8, a t of 0.4 gives 1.
        below += table->events[i].t < t ? 1 : 0;
    }
    return below;
}

// When the node is not found only the two angles are written, so callers must test the result
// before they use path, t or position.
bool spline_node_event_find(int32_t nodeId, int32_t currentPath, int32_t* outPath, float* outT, Vec3f* outPosition,
                            float* outYaw, float* outPitch) {
    *outYaw = kNoAngle;
    *outPitch = kNoAngle;
    // The current path first, then the others in index order.
    for (int32_t turn = -1; turn < sPathCount; turn++) {
        const int32_t n = turn < 0 ? currentPath : turn;
        // Skips a current path of -1 on the first turn, and on later turns the current path that
        // has already been searched.
        if (!ValidPath(n) || (turn >= 0 && n == currentPath)) {
            continue;
        }
        const PathEventTable* table = sTables[n];
        for (int32_t i = 0; i < table->count; i++) {
            const PathEvent& event = table->events[i];
            if (NodeId(event) != nodeId) {
                continue;
            }
            // Angles are given only when the event is ordinary, has bit 0 of actionWord set and
            // uses mode 7.
            if (!(event.motionWord & kEventSpecial) && (event.actionWord & kEventNode) &&
                Bits(event.actionWord, kPathModeShift, 3) == kPathModeFaceNode) {
                *outYaw = static_cast<float>(Bits(event.motionWord, 23, 9));
                *outPitch = static_cast<float>(Bits(event.actionWord, 7, 9));
            }
            *outPath = n;
            *outT = event.t;
            // The position is the curve point at the event's t, not a place stored in the node.
            path_spline_point_clamped(sPaths[n], event.t, outPosition);
            return true;
        }
    }
    return false;
}
