#pragma once
// A level map in the ROM's chunked form, made in code for extractor tests, together
// with what each of its parts holds: node props as their five console words, props
// as their three, camera nodes as their thirteen body slots, lights as their values.
// The default map (MakeSyntheticMap) uses every part of the form: cells with node
// props and props (one with 40 node props and 3 props), an ordinary node, a path
// waypoint and an event waypoint, sprite, model and actor-slot props, a content
// block that holds nothing, skipped per-cell records, every camera type and lights.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qztest {

struct SyntheticMapCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    std::vector<std::array<uint32_t, 5>> nodes;
    std::vector<std::array<uint32_t, 3>> props;
    // A content block is written even with no node props and props.
    bool contentBlock = false;
};

struct SyntheticMapCamera {
    uint16_t index = 0;
    uint8_t type = 0;
    // Slot n at [n - 1]; floats by their bit pattern.
    std::array<uint32_t, 13> slots {};
};

struct SyntheticMapLight {
    std::array<float, 3> position {};
    std::array<float, 2> fade {};
    std::array<int32_t, 3> color {};
};

struct SyntheticMap {
    // min x, min y, min z, max x, max y, max z.
    std::array<int32_t, 6> bounds {};
    // Every cell of the bounds, x outermost and z innermost.
    std::vector<SyntheticMapCell> cells;
    std::vector<SyntheticMapCamera> cameras;
    std::vector<SyntheticMapLight> lights;

    // The map file: a cube section, a 0x02 chunk, a camera and a lighting section and
    // the closing 0x00.
    std::vector<uint8_t> Rom() const;
};

SyntheticMap MakeSyntheticMap();

// Big-endian appenders for hand-made map bytes.
void AppendBE16(std::vector<uint8_t>& bytes, uint16_t value);
void AppendBE32(std::vector<uint8_t>& bytes, uint32_t value);
void AppendBEFloat(std::vector<uint8_t>& bytes, float value);

} // namespace qztest
