/*
 * Builds a level map's bytes from plain structs through big-endian appenders, and supplies a
 * default map to read back. Rom walks the sections in a fixed order, handing each cell to
 * AppendCell and each camera to AppendCamera, while lights are written in place. Marker bytes open
 * and close the lists, so the order of the pushes is itself the format. Values travel as raw
 * 32-bit words, floats by their bit pattern, which lets a test compare them exactly.
 */
#include "SyntheticMap.h"

#include <bit>

namespace qztest {

void AppendBE16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

void AppendBE32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void AppendBEFloat(std::vector<uint8_t>& bytes, float value) {
    AppendBE32(bytes, std::bit_cast<uint32_t>(value));
}

namespace {

uint32_t FloatBits(float value) {
    return std::bit_cast<uint32_t>(value);
}

// Writes one cell as optional filler, an optional content block and the closing 0x01; an empty
// cell at index 0 is that single byte. The cell's coordinates are not written, so only its place
// in the sequence identifies it.
void AppendCell(std::vector<uint8_t>& rom, const SyntheticMapCell& cell, size_t index) {
    // Every third cell carries the two kinds of skipped records first.
    if (index % 3 == 1) {
        // In the default map this happens at indices 1 and 4. The filler differs from every marker
        // used here, so a reader that skips too few bytes lands on something it cannot take for
        // one.
        rom.push_back(0x00);
        rom.insert(rom.end(), 24, 0xEE);
        rom.push_back(0x02);
        rom.insert(rom.end(), 12, 0xDD);
    }
    if (!cell.nodes.empty() || !cell.props.empty() || cell.contentBlock) {
        rom.push_back(0x03);
        if (!cell.nodes.empty()) {
            rom.push_back(0x0A);
            // The count takes one byte, so a list may hold at most 255 entries; 256 would be
            // written as 0.
            rom.push_back(static_cast<uint8_t>(cell.nodes.size()));
            rom.push_back(0x0B);
            for (const auto& words : cell.nodes) {
                for (const uint32_t word : words) {
                    AppendBE32(rom, word);
                }
            }
        }
        if (!cell.props.empty()) {
            rom.push_back(0x08);
            rom.push_back(static_cast<uint8_t>(cell.props.size()));
            rom.push_back(0x09);
            for (const auto& words : cell.props) {
                for (const uint32_t word : words) {
                    AppendBE32(rom, word);
                }
            }
        }
    }
    rom.push_back(0x01);
}

// Sub-records of a camera body: (sub-marker, first slot, slot count).
struct SubRecord {
    uint8_t marker;
    size_t first;
    size_t count;
};

// Slot numbers start at 1 and the runs of a type adjoin: type 1 covers slots 1 to 11, type 3 slots
// 1 to 13. An unlisted type gets no sub-records.
std::vector<SubRecord> SubRecordsOf(uint8_t type) {
    switch (type) {
        case 1:
            return { { 0x01, 1, 3 }, { 0x02, 4, 2 }, { 0x03, 6, 2 }, { 0x04, 8, 3 }, { 0x05, 11, 1 } };
        case 2:
            return { { 0x01, 1, 3 }, { 0x02, 4, 3 } };
        case 3:
            // Written out of slot order, as the form allows.
            return { { 0x01, 1, 3 }, { 0x02, 4, 2 }, { 0x03, 6, 2 }, { 0x06, 8, 2 }, { 0x04, 10, 3 }, { 0x05, 13, 1 } };
        case 4:
            return { { 0x01, 1, 1 } };
        default:
            return {};
    }
}

void AppendCamera(std::vector<uint8_t>& rom, const SyntheticMapCamera& camera) {
    rom.push_back(0x01);
    AppendBE16(rom, camera.index);
    rom.push_back(0x02);
    rom.push_back(camera.type);
    // Type 0 has no body and no closing 0x00 either, so its record is five bytes long; a type 2
    // record takes 5 + 2 + 24 + 1 = 32.
    if (camera.type == 0) {
        return;
    }
    for (const SubRecord& record : SubRecordsOf(camera.type)) {
        rom.push_back(record.marker);
        for (size_t slot = record.first; slot < record.first + record.count; slot++) {
            AppendBE32(rom, camera.slots[slot - 1]);
        }
    }
    rom.push_back(0x00);
}

// Coordinates pass through uint16_t so that a negative one cannot spread its sign bits into its
// neighbour: x = -500 and y = 200 pack to 0xFE0C00C8. With z = 300 and category 3 the second word
// is 0x012C4B06; category starts at bit 1 and must stay below 64 to keep clear of the field at bit
// 7.
std::array<uint32_t, 5> OrdinaryNode(int16_t x, int16_t y, int16_t z, uint32_t category, uint32_t id) {
    return {
        static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y),
        static_cast<uint32_t>(static_cast<uint16_t>(z)) << 16 | 150u << 7 | category << 1,
        id << 16 | 0x12u << 8 | 0x34u,
        45u << 23 | 100u,
        7u << 20 | 9u << 8 | 1u << 6,
    };
}

} // namespace

std::vector<uint8_t> SyntheticMap::Rom() const {
    std::vector<uint8_t> rom = { 0x01, 0x01 };
    for (const int32_t bound : bounds) {
        AppendBE32(rom, static_cast<uint32_t>(bound));
    }
    for (size_t i = 0; i < cells.size(); i++) {
        AppendCell(rom, cells[i], i);
    }
    // Closes the cube section; the 0x02 chunk has no body, and 0x03 opens the cameras.
    rom.push_back(0x00);
    rom.push_back(0x02);
    rom.push_back(0x03);
    for (const SyntheticMapCamera& camera : cameras) {
        AppendCamera(rom, camera);
    }
    rom.push_back(0x00);
    rom.push_back(0x04);
    for (const SyntheticMapLight& light : lights) {
        // A light takes 36 bytes and has no closing marker: the next light's 0x01 or the section's
        // 0x00 follows directly.
        rom.push_back(0x01);
        rom.push_back(0x02);
        for (const float value : light.position) {
            AppendBEFloat(rom, value);
        }
        rom.push_back(0x03);
        for (const float value : light.fade) {
            AppendBEFloat(rom, value);
        }
        rom.push_back(0x04);
        for (const int32_t value : light.color) {
            AppendBE32(rom, static_cast<uint32_t>(value));
        }
    }
    // The first zero ends the light list, the second ends the map.
    rom.push_back(0x00);
    rom.push_back(0x00);
    return rom;
}

SyntheticMap MakeSyntheticMap() {
    SyntheticMap map;
    map.bounds = { -1, 0, 0, 1, 1, 0 };
    // With z fixed at 0, cell (x, y) sits at index (x + 1) * 2 + y, which the fixed indices below
    // rely on: (0, 1) is 3 and (1, 0) is 4.
    for (int32_t x = -1; x <= 1; x++) {
        for (int32_t y = 0; y <= 1; y++) {
            SyntheticMapCell cell;
            cell.x = x;
            cell.y = y;
            map.cells.push_back(cell);
        }
    }
    // Cell (-1, 0, 0): an ordinary node, a path waypoint, an event waypoint and a
    // node with every bit set; a sprite, a model and an actor slot.
    SyntheticMapCell& first = map.cells[0];
    first.nodes.push_back(OrdinaryNode(-500, 200, 300, 3, 0x1A));
    // Both waypoints set bit 0 of the second word, which OrdinaryNode leaves clear, and start with
    // a float's bits in place of packed coordinates.
    first.nodes.push_back({ FloatBits(0.25f), 0x00ABu << 20 | 2u << 16 | 40u << 7 | 3u << 4 | 2u << 1 | 1u,
                            0x155u << 22 | 300u << 11 | 5u << 8 | 0x77u, 90u << 23 | 0x321u << 12 | 0x123u << 1,
                            12u << 20 | 13u << 8 | 1u << 6 | 1u << 5 | 1u });
    first.nodes.push_back({ FloatBits(-1.5f), 0x4321u << 16 | 0x456u << 4 | 3u << 1 | 1u, 0xABCDEFu << 8 | 0x11u,
                            0xC5u << 24 | 2u << 22 | 1u << 21 | 0x99u << 13 | 0x7FFu << 1 | 1u,
                            5u << 20 | 6u << 8 | 0x55u << 1 | 1u });
    first.nodes.push_back({ 0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu });
    first.props.push_back({ 0x00512C08u, 0xFE0C0190u, 0x0064A8F0u });
    first.props.push_back({ 0x0052D32Du, 0x03E8FC18u, 0xFF9C3416u });
    first.props.push_back({ 0x12345678u, 0x00100020u, 0x0030F8F5u });
    // Cell (-1, 1, 0): a content block with nothing in it.
    map.cells[1].contentBlock = true;
    // Cell (0, 1, 0): 40 node props and 3 props.
    SyntheticMapCell& full = map.cells[3];
    for (uint32_t i = 0; i < 40; i++) {
        full.nodes.push_back(OrdinaryNode(static_cast<int16_t>(i * 10), 1500, static_cast<int16_t>(-i), i % 11, i));
    }
    for (uint32_t i = 0; i < 3; i++) {
        full.props.push_back({ 0x00100000u * (i + 1), 0x00C805DCu, i << 16 });
    }
    // Cell (1, 0, 0): one model prop.
    map.cells[4].props.push_back({ 0x0052D300u, 0x07D00000u, 0x00000812u });

    SyntheticMapCamera empty;
    empty.index = 1;
    map.cameras.push_back(empty);
    SyntheticMapCamera pivot;
    pivot.index = 2;
    pivot.type = 1;
    for (size_t slot = 1; slot <= 10; slot++) {
        pivot.slots[slot - 1] = FloatBits(static_cast<float>(slot) * 1.5f);
    }
    pivot.slots[10] = 0x00000005u;
    map.cameras.push_back(pivot);
    SyntheticMapCamera fixed;
    fixed.index = 3;
    fixed.type = 2;
    for (size_t slot = 1; slot <= 6; slot++) {
        fixed.slots[slot - 1] = FloatBits(-static_cast<float>(slot) * 100.0f);
    }
    map.cameras.push_back(fixed);
    SyntheticMapCamera dolly;
    dolly.index = 4;
    dolly.type = 3;
    for (size_t slot = 1; slot <= 12; slot++) {
        dolly.slots[slot - 1] = FloatBits(static_cast<float>(slot) + 0.125f);
    }
    dolly.slots[12] = 0x80000001u;
    map.cameras.push_back(dolly);
    SyntheticMapCamera zoom;
    zoom.index = 5;
    zoom.type = 4;
    zoom.slots[0] = 3;
    map.cameras.push_back(zoom);

    // The colour -1 goes out as 0xFFFFFFFF, so it has to be read as signed to come back unchanged.
    map.lights.push_back({ { 100.0f, -200.5f, 300.25f }, { 0.5f, 1.75f }, { 255, 128, -1 } });
    map.lights.push_back({ { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f }, { 0, 0, 0 } });
    return map;
}

} // namespace qztest
