// Prop-state records: which static props of a map were visible when the player left
// it, with the map's flag word and the actor array's saved state, put back when the
// map is entered again.
#include "core2/world/cubegrid_internal.h"

#include "core1/heap.h"
#include "core2/world/cubeprop.h"
#include "core2/map/mapspecificflags.h"

#include <cstring>

namespace {

// Saving packs a map's flag word, one visible bit per static prop and the actor array's state into
// one heap block, held in a table indexed by map. Restoring unpacks it in the same order and frees
// it, so a record serves once. Bits are matched to props purely by their position in the walk,
// which is why both sides first put the props into canonical order. The walk's cursor lives in the
// shared grid state, so two walks cannot be interleaved.
struct PropStateRecord {
    uint8_t* block;
    // Static props whose bits the record holds.
    int32_t propCount;
};

PropStateRecord sRecords[MAP_PROP_STATE_SLOTS];

bool SlotValid(int32_t map) {
    return map >= 0 && map < MAP_PROP_STATE_SLOTS;
}

void Release(int32_t map) {
    heap_free(sRecords[map].block);
    sRecords[map] = {};
}

// Bytes before the actor array's state: the flag word and one bit per prop, in
// steps of four words.
int32_t ActorStateOffset(int32_t props) {
    // The extra 32 is the flag word in bits. Up to 96 props give 16 bytes, 97 give 32. Saving and
    // restoring must pass the same prop count to find the same offset.
    return ((32 + props + 127) / 128) * 16;
}

// Bits are numbered from the start of the block, so prop i is bit 32 + i. Bit 37 is bit 5 of the
// word at byte 4.
bool RecordBit(const uint8_t* block, int32_t bit) {
    uint32_t word;
    std::memcpy(&word, block + (bit / 32) * 4, sizeof(word));
    return (word >> (bit % 32)) & 1u;
}

void RecordBitSet(uint8_t* block, int32_t bit, bool value) {
    uint32_t word;
    std::memcpy(&word, block + (bit / 32) * 4, sizeof(word));
    if (value) {
        word |= 1u << (bit % 32);
    } else {
        word &= ~(1u << (bit % 32));
    }
    std::memcpy(block + (bit / 32) * 4, &word, sizeof(word));
}

// Reads with -2 so no prop changes, and leaves the cursor at the end; the caller must restart the
// walk before using it again.
int32_t CountStaticProps(void) {
    int32_t count = 0;
    cubegrid_prop_iterate_next(-1);
    while (cubegrid_prop_iterate_next(-2) != -1) {
        count++;
    }
    return count;
}

} // namespace

int32_t cubegrid_prop_iterate_next(int32_t a) {
    if (a == -1) {
        gCubeGrid.iterCube = 0;
        gCubeGrid.iterProp = 0;
        return 0;
    }
    // The cursor persists between calls and has already moved past the prop being answered. Only
    // the array's cubes are walked, not the outside and global ones, and props of markers are
    // skipped.
    for (; gCubeGrid.iterCube < gCubeGrid.total; gCubeGrid.iterCube++, gCubeGrid.iterProp = 0) {
        Cube* cube = &gCubeGrid.cubes[gCubeGrid.iterCube];
        while (gCubeGrid.iterProp < cube->propCount) {
            Prop* prop = &cube->props[gCubeGrid.iterProp++];
            if (prop->flags & PROP_FLAG_MARKER) {
                continue;
            }
            const int32_t visible = (prop->flags & PROP_FLAG_VISIBLE) ? 1 : 0;
            if (a >= 0) {
                prop->flags = static_cast<uint16_t>((a & 1) ? (prop->flags | PROP_FLAG_VISIBLE)
                                                            : (prop->flags & ~PROP_FLAG_VISIBLE));
            }
            return visible;
        }
    }
    return -1;
}

void map_prop_states_save(int32_t map) {
    if (!SlotValid(map)) {
        return;
    }
    // The old record goes first, so if the allocation below fails the map has no record rather
    // than a stale one.
    Release(map);
    cubegrid_all_props_toggle(1);
    const int32_t props = CountStaticProps();
    const int32_t offset = ActorStateOffset(props);
    auto* block = static_cast<uint8_t*>(heap_calloc(offset));
    if (block == nullptr) {
        return;
    }
    const uint32_t flags = flags_map_word_get();
    std::memcpy(block, &flags, sizeof(flags));
    cubegrid_prop_iterate_next(-1);
    for (int32_t i = 0; i < props; i++) {
        RecordBitSet(block, 32 + i, cubegrid_prop_iterate_next(-2) == 1);
    }
    // The record keeps the pointer returned here, not the one allocated above.
    sRecords[map].block = static_cast<uint8_t*>(actor_array_save_state(block, offset));
    sRecords[map].propCount = props;
}

void map_prop_states_restore(int32_t map) {
    if (!SlotValid(map) || sRecords[map].block == nullptr) {
        return;
    }
    const uint8_t* block = sRecords[map].block;
    uint32_t flags;
    std::memcpy(&flags, block, sizeof(flags));
    flags_map_word_set(flags);
    cubegrid_all_props_toggle(1);
    // Props beyond those the record holds keep their state.
    cubegrid_prop_iterate_next(-1);
    for (int32_t i = 0; i < sRecords[map].propCount; i++) {
        // The answer is the prop's former bit and matters only as -1, which means the grid has
        // fewer static props than the record.
        if (cubegrid_prop_iterate_next(RecordBit(block, 32 + i) ? 1 : 0) == -1) {
            break;
        }
    }
    cubegrid_all_props_toggle(0);
    // The offset comes from the recorded count, not from how many props the loop reached. The
    // block is read here for the last time, so its release has to follow.
    actor_array_restore_state(block + ActorStateOffset(sRecords[map].propCount));
    Release(map);
}

bool map_prop_states_has(int32_t map) {
    return SlotValid(map) && sRecords[map].block != nullptr;
}

void map_prop_states_free_all(void) {
    for (int32_t map = 0; map < MAP_PROP_STATE_SLOTS; map++) {
        Release(map);
    }
}

void map_prop_states_clear(void) {
    map_prop_states_free_all();
}

void map_prop_states_relocate(void) {}
