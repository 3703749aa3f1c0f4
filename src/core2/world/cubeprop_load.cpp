// A cube's node props and props as the map's setup stream gives them: read, placed
// (spawn-type nodes after the others), converted into the cube's prop entries, and
// freed with the map.
#include "core1/heap.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubegrid_internal.h"
#include "core2/world/cubeprop.h"
#include "core2/state/flags_bitfield.h"
#include "core2/actor/markers.h"
#include "core2/hud/text_menus_hud.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Patches/PerfPatches.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace {

// Rebuilds a cube from the setup stream: cube_load_props empties it, then reads the node props and
// after them the props, in the order the stream holds them. Nodes are read into a temporary block
// and copied in two groups with a split index between them, while props are unpacked from 12-byte
// records into the layout that the drawing code reads. A missing tag, a zero count or a failed
// allocation leaves that list empty, and a stream that ends early keeps the whole records read so
// far. The arrays belong to the cube, and cube_props_free releases them together with the markers
// its entries point to.
enum {
    kTagNodeCount = 10,
    kTagNodes = 11,
    kTagOldNodeCount = 6,
    kTagOldNodes = 7,
    kTagPropCount = 8,
    kTagProps = 9,
};

constexpr int32_t kNodeBytes = 20;
constexpr int32_t kPropRecordBytes = 12;
constexpr int32_t kOldSplitLimit = 31;
constexpr int32_t kDropBehaviour = 40;
constexpr int32_t kPropInitLine = 1101;
constexpr int32_t kSpriteAssetBase = 1394;
constexpr int32_t kSuppressionFlags[] = { 31, 2, 1 };
constexpr uint32_t kSuppressedSprites[] = { 14, 351, 356, 357 };
constexpr uint16_t kPropFlagStateBit = 0x0400u;

// The flags of a stored prop record.
constexpr uint16_t kStoredEmptySlot = 0x0001u;
constexpr uint16_t kStoredModel = 0x0002u;

// Old-format nodes that are always active lose these bits.
constexpr uint16_t kOldClearedFlagBits = 0xC000u;
constexpr uint32_t kOldClearedLinkBits = 0x78000000u;

bool PlacedLast(const NodeProp& node) {
    const int32_t kind = nodeprop_kind_get(&node);
    return (kind >= 6 && kind <= 10) || (node.flags & NODEPROP_FLAG_ACTIVE);
}

// Touches only active nodes whose spawnWord has its top bit clear, which is what the signed
// comparison tests. It runs before the sorted copy is made, so the cube receives the changed bits.
void ConvertOldNodes(NodeProp* nodes, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
        NodeProp& node = nodes[i];
        if ((node.flags & NODEPROP_FLAG_ACTIVE) && static_cast<int32_t>(node.spawnWord) >= 0) {
            node.flags &= static_cast<uint16_t>(~kOldClearedFlagBits);
            node.linkWord &= ~kOldClearedLinkBits;
        }
    }
}

// Reads the node props (current or old format) into the cube.
void ReadNodes(SetupStream* stream, Cube* cube) {
    const bool current = setupstream_expect_tag(stream, kTagNodeCount);
    if (!current && !setupstream_expect_tag(stream, kTagOldNodeCount)) {
        return;
    }
    uint8_t count = 0;
    setupstream_transfer_bytes(stream, &count, 1);
    if (count == 0 || !setupstream_expect_tag(stream, current ? kTagNodes : kTagOldNodes)) {
        return;
    }
    auto* loaded = static_cast<NodeProp*>(heap_calloc(sizeof(NodeProp) * count));
    if (loaded == nullptr) {
        return;
    }
    // Nodes are read as raw bytes straight into the struct, so its size has to match the stream's
    // record.
    static_assert(sizeof(NodeProp) == kNodeBytes);
    // A stream that ends inside the list keeps the whole nodes before its end.
    int32_t read = 0;
    while (read < count) {
        setupstream_transfer_bytes(stream, &loaded[read], kNodeBytes);
        if (setupstream_exhausted(stream)) {
            break;
        }
        read++;
    }
    if (!current) {
        ConvertOldNodes(loaded, read);
    }
    cubeprop_nodeprops_load_sorted(loaded, cube, read);
    heap_free(loaded);
    // After this loop a node has either the active flag or the spawn link bit, and the spawn
    // searches accept both.
    for (int32_t i = 0; i < cube->nodePropCount; i++) {
        if (!(cube->nodeProps[i].flags & NODEPROP_FLAG_ACTIVE)) {
            cube->nodeProps[i].linkWord |= NODEPROP_LINK_SPAWN;
        }
    }
}

bool SpritesSuppressed() {
    const bool anySet = std::any_of(std::begin(kSuppressionFlags), std::end(kSuppressionFlags),
                                    [](int32_t flag) { return flags_global_get(flag); });
    return anySet && !parade_current_is_flagged();
}

// One stored prop record as it lies in the stream.
struct StoredProp {
    uint32_t data;
    int16_t x, y, z;
    uint16_t flags;
};
static_assert(sizeof(StoredProp) == kPropRecordBytes);

uint32_t Bits(uint32_t value, int32_t first, int32_t count) {
    return (value >> first) & ((1u << count) - 1);
}

void ConvertProp(const StoredProp& stored, Prop* prop) {
    std::memset(prop, 0, sizeof(*prop));
    prop->x = stored.x;
    prop->y = stored.y;
    prop->z = stored.z;
    const uint32_t d = stored.data;
    const uint16_t f = stored.flags;
    // An empty slot keeps its position and becomes a marker entry with a null marker, so code that
    // follows ref.marker has to check it first.
    if (f & kStoredEmptySlot) {
        prop->flags = PROP_FLAG_MARKER;
        return;
    }
    // Stored bits 2-5 become prop flag bits 13, 12, 11 and 10.
    uint16_t flags = 0;
    // The order is reversed: stored bit 2 goes to bit 13, and stored bit 5 goes to bit 10, so
    // 0x0020 becomes 0x0400.
    for (int32_t bit = 0; bit < 4; bit++) {
        flags |= static_cast<uint16_t>(Bits(f, 2 + bit, 1) << (13 - bit));
    }
    if (f & kStoredModel) {
        // For d = 0x00122D00 the index is 0x2001, of which drawing uses the low 12 bits, 0x001;
        // the rotation bytes are 0x2D and 0, so the first angle is 45 * 2 = 90. Stored flag bits 8
        // to 15 become the scale in percent.
        const uint16_t index = static_cast<uint16_t>(Bits(d, 20, 12) | (Bits(d, 16, 4) << 12));
        std::memcpy(prop->ref.bytes, &index, sizeof(index));
        prop->ref.bytes[2] = static_cast<uint8_t>(Bits(d, 8, 8));
        prop->ref.bytes[3] = static_cast<uint8_t>(Bits(d, 0, 8));
        prop->flags = static_cast<uint16_t>(flags | PROP_FLAG_MODEL | Bits(f, 8, 8));
        return;
    }
    // The fields are laid out in the opposite order, each keeping its own bits. For d = 0x00E00190
    // the top 12 bits give sprite 14 in bits 0 to 11, and bits 2 to 9 give 100 in bits 22 to 29, a
    // scale of 1.0.
    prop->ref.word = Bits(d, 20, 12) | (Bits(d, 19, 1) << 12) | (Bits(d, 16, 3) << 13) | (Bits(d, 13, 3) << 16) |
                     (Bits(d, 10, 3) << 19) | (Bits(d, 2, 8) << 22) | (Bits(d, 1, 1) << 30) | (Bits(d, 0, 1) << 31);
    // Stored bits 6 to 10 become the animation phase in bits 5 to 9, and bits 11 to 15 the
    // starting frame in bits 0 to 4.
    prop->flags = static_cast<uint16_t>(flags | (Bits(f, 6, 5) << 5) | Bits(f, 11, 5));
}

bool StoredIsSprite(const StoredProp& stored) {
    return !(stored.flags & (kStoredEmptySlot | kStoredModel));
}

// Replaces cube->props without freeing the old array, so cube_props_free has to run first.
void ReadProps(SetupStream* stream, Cube* cube) {
    if (!setupstream_expect_tag(stream, kTagPropCount)) {
        return;
    }
    const bool suppressed = SpritesSuppressed();
    uint8_t count = 0;
    setupstream_transfer_bytes(stream, &count, 1);
    if (count == 0) {
        return;
    }
    auto* props = static_cast<Prop*>(heap_calloc(sizeof(Prop) * count));
    if (props == nullptr) {
        return;
    }
    int32_t kept = 0;
    if (setupstream_expect_tag(stream, kTagProps)) {
        for (int32_t i = 0; i < count; i++) {
            StoredProp stored;
            setupstream_transfer_bytes(stream, &stored, kPropRecordBytes);
            if (setupstream_exhausted(stream)) {
                break;
            }
            Vec3i at = { stored.x, stored.y, stored.z };
            // Only sprites pass an asset id, such as 1394 + 14 = 1408; models and empty slots pass
            // -1.
            const int32_t spriteAsset =
                StoredIsSprite(stored) ? kSpriteAssetBase + static_cast<int32_t>(Bits(stored.data, 20, 12)) : -1;
            // A true result drops the record. kept doesn't advance, so the array stays free of
            // gaps.
            if (PortEnhancements_VanillaBehavior(kDropBehaviour, 0, &at, spriteAsset)) {
                continue;
            }
            Prop* prop = &props[kept++];
            ConvertProp(stored, prop);
            PropInitArgs args = { false, prop };
            // The event comes before the cube owns the array and before the visible flag is set. A
            // handler must not hold on to the prop, because the shrink below may move it.
            EventSystemCallEvent(PortEventIds::OnPropInit, &args, "actor_cubepropsystem", kPropInitLine,
                                 "actor_cubepropsystem:1101");
        }
    }
    cube->props = props;
    cube->propCount = static_cast<uint16_t>(kept);
    for (int32_t i = 0; i < kept; i++) {
        Prop* prop = &props[i];
        prop->flags |= PROP_FLAG_VISIBLE;
        if (prop->flags & PROP_FLAG_MODEL) {
            prop->flags &= static_cast<uint16_t>(~kPropFlagStateBit);
        } else if (suppressed && !(prop->flags & PROP_FLAG_MARKER) &&
                   std::find(std::begin(kSuppressedSprites), std::end(kSuppressedSprites), prop->ref.word & 0xFFFu) !=
                       std::end(kSuppressedSprites)) {
            // A suppressed sprite is only hidden: its entry stays in the list, and the
            // nearest-prop search can still find it.
            prop->flags &= static_cast<uint16_t>(~PROP_FLAG_VISIBLE);
        }
    }
    if (kept == 0) {
        heap_free(cube->props);
        cube->props = nullptr;
    } else if (kept < count) {
        // No relink is needed after this move, because ConvertProp makes marker entries only with
        // a null marker. If shrinking gives null, the larger block stays.
        if (auto* shrunk = static_cast<Prop*>(heap_realloc(cube->props, sizeof(Prop) * kept))) {
            cube->props = shrunk;
        }
    }
}

} // namespace

// loaded must not be the cube's own array, which is freed first. Front nodes keep their order and
// the others are filled in from the end, so they come out reversed: A b C d E, with b and d placed
// last, becomes A C E d b with a split of 3.
void cubeprop_nodeprops_load_sorted(const NodeProp* loaded, Cube* cube, int32_t count) {
    heap_free(cube->nodeProps);
    cube->nodeProps = nullptr;
    cube->nodePropCount = 0;
    cubegrid_split_set(cube, 0);
    if (count <= 0) {
        return;
    }
    auto* nodes = static_cast<NodeProp*>(heap_calloc(sizeof(NodeProp) * count));
    if (nodes == nullptr) {
        return;
    }
    int32_t front = 0;
    int32_t back = count;
    for (int32_t i = 0; i < count; i++) {
        nodes[PlacedLast(loaded[i]) ? --back : front++] = loaded[i];
    }
    cube->nodeProps = nodes;
    cube->nodePropCount = static_cast<uint16_t>(count);
    cubegrid_split_set(cube, front);
    // A split above this limit is only reported; the nodes and the full split stay as set.
    if (front > kOldSplitLimit) {
        port_warnNodePropSplit(front, count);
    }
}

void cube_props_free(Cube* cube) {
    for (int32_t i = 0; i < cube->propCount; i++) {
        Prop* prop = &cube->props[i];
        // Markers have to be released while the entries still exist, since the pointers to them
        // are read from there.
        if ((prop->flags & PROP_FLAG_MARKER) && prop->ref.marker != nullptr) {
            marker_pool_release(prop->ref.marker);
        }
    }
    heap_free(cube->props);
    heap_free(cube->nodeProps);
    cube->props = nullptr;
    cube->nodeProps = nullptr;
    cube->propCount = 0;
    cube->nodePropCount = 0;
    cubegrid_split_set(cube, 0);
}

void cube_load_props(SetupStream* stream, Cube* cube) {
    cube_props_free(cube);
    ReadNodes(stream, cube);
    ReadProps(stream, cube);
}
