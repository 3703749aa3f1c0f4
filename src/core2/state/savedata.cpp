/*
 * Moves game progress between the live modules and a SaveBuffer through one table of sections,
 * whose descriptors report the size and address of each module's data. The layout step adds up
 * those sizes into byte offsets, which packing and unpacking then share, so it has to run first.
 * Packing mirrors global flags into progress flags, clears the buffer and copies the sections out.
 * Unpacking copies them back in a fixed order, with follow-up calls that bring the live state in
 * line, and raises its event last.
 */
#include "core2/state/savedata.h"

#include "core2/actor/abilityprogress.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <spdlog/spdlog.h>

#include <cstring>

#define SAVEDATA_SOURCE "src/core2/savedata.c"

static_assert(sizeof(SaveBuffer) == SAVEBUFFER_SIZE, "a SaveBuffer is one 0xE860-byte game file");

namespace {

constexpr int32_t kSectionMarker = 18;
constexpr int32_t kSectionEnd = 9;

typedef void (*SectionDescriptor)(int32_t* size, uint8_t** data);

struct Section {
    int32_t id;
    SectionDescriptor describe;
};

// The sections in buffer order, each described by the module that owns its data.
constexpr Section kSections[] = {
    { 17, puzzlepiece_save_section },    { 16, bonuspiece_save_section },       { 15, tokenscore_save_section },
    { 14, gamestate_level_scores_pack }, { 13, gamestate_level_times_section }, { 12, flags_progress_save_section },
    { 11, gamestate_counters_section },  { 10, ability_save_section_get },
};

// Indexed by section id from 9 to 18; the lower entries stay unused.
int32_t sSectionOffsets[kSectionMarker + 1];
bool sLayoutReady;

void EnsureLayout() {
    if (!sLayoutReady) {
        SPDLOG_WARN("[savedata] the save layout was used before it was set up");
        savedata_layout_init();
    }
}

void CopyOut(const Section& section, SaveBuffer* buffer) {
    int32_t size;
    uint8_t* data;
    section.describe(&size, &data);
    std::memcpy(buffer->game + sSectionOffsets[section.id], data, size);
}

// Calls the descriptor again for the destination address. For a staged section that call also
// refills the staging copy from live state, and the copy from the buffer then overwrites it.
void CopyIn(int32_t id, const SaveBuffer* buffer) {
    for (const Section& section : kSections) {
        if (section.id == id) {
            int32_t size;
            uint8_t* data;
            section.describe(&size, &data);
            std::memcpy(data, buffer->game + sSectionOffsets[id], size);
            return;
        }
    }
}

// Raises "OnSaveClear" and answers whether a listener took the clear over.
bool RaiseSaveClear(SaveBuffer* buffer) {
    SaveBufferEvent event = {};
    event.buffer = buffer;
    EventSystemCallEvent(PortEventIds::OnSaveClear, &event, SAVEDATA_SOURCE, 443, SAVEDATA_SOURCE ":443");
    return event.handled;
}

// One step of the checksum's shift register, which keeps the state within 33 bits: bit 0 moves to
// bit 32, the bits above it move down by one, and two XOR folds spread the low 20 bits. For
// example, 2 becomes 1, then 1 ^ 0x2000 = 0x2001.
uint64_t Mix(uint64_t s) {
    uint64_t t = ((s & 1) << 32) | ((s >> 1) & 0xFFFFFFFFu);
    t ^= (s & 0xFFFFF) << 12;
    return t ^ ((t >> 20) & 0xFFF);
}

} // namespace

void savedata_layout_init(void) {
    std::memset(sSectionOffsets, 0, sizeof(sSectionOffsets));
    sSectionOffsets[kSectionMarker] = 0;
    // Byte 0 is the marker and byte 1 the slot number, so the first section starts at 2. Sections
    // follow without padding; a first section of 10 bytes would put the next at 12.
    int32_t offset = 2;
    for (const Section& section : kSections) {
        int32_t size;
        uint8_t* data;
        section.describe(&size, &data);
        sSectionOffsets[section.id] = offset;
        offset += size;
    }
    sSectionOffsets[kSectionEnd] = offset;
    sLayoutReady = true;
    // The limit is 120 - 6 = 114, which leaves room for the two zero bytes and the check word.
    if (offset > SAVEBUFFER_GAME_SIZE - 6) {
        SPDLOG_CRITICAL("[savedata] the save sections take {} bytes, more than the save block holds", offset);
    }
}

int32_t savedata_section_offset(int32_t sectionId) {
    if (sectionId < kSectionEnd || sectionId > kSectionMarker) {
        return -1;
    }
    EnsureLayout();
    return sSectionOffsets[sectionId];
}

void savedata_pack(SaveBuffer* buffer) {
    EnsureLayout();
    // Must come before the section copies, because section 12 carries the progress flags. The
    // table ends at a globalFlag of -1.
    for (const FlagMirrorPair* pair = gFlagMirrorTable; pair->globalFlag != -1; pair++) {
        flags_progress_write(pair->progressFlag, flags_global_get(pair->globalFlag), 0);
    }
    if (!RaiseSaveClear(buffer)) {
        std::memset(buffer, 0, sizeof(*buffer));
    }
    buffer->game[sSectionOffsets[kSectionMarker]] = SAVEBUFFER_MARKER;
    for (const Section& section : kSections) {
        CopyOut(section, buffer);
    }
}

// Sections 14, 13 and 11 pass through staging copies, so each unpack call must follow its CopyIn
// before that section's descriptor runs again, which would replace the loaded bytes with live
// values.
void savedata_unpack(SaveBuffer* buffer) {
    EnsureLayout();
    CopyIn(12, buffer);
    CopyIn(17, buffer);
    gamestate_level_totals_refresh();
    CopyIn(16, buffer);
    gamestate_max_health_update_fill();
    CopyIn(15, buffer);
    CopyIn(14, buffer);
    gamestate_level_scores_unpack();
    CopyIn(13, buffer);
    gamestate_level_times_unpack();
    CopyIn(11, buffer);
    gamestate_counters_unpack();
    CopyIn(10, buffer);
    // The reverse of the mirroring in savedata_pack; it needs the progress flags that section 12
    // loaded above.
    for (const FlagMirrorPair* pair = gFlagMirrorTable; pair->globalFlag != -1; pair++) {
        flags_global_write(pair->globalFlag, flags_progress_get(pair->progressFlag), 0);
    }

    SaveBufferEvent event = {};
    event.buffer = buffer;
    EventSystemCallEvent(PortEventIds::OnSaveLoad, &event, SAVEDATA_SOURCE, 392, SAVEDATA_SOURCE ":392");
}

void savedata_clear_buffer(SaveBuffer* buffer) {
    if (!RaiseSaveClear(buffer)) {
        std::memset(buffer, 0, sizeof(*buffer));
    }
}

int32_t savedata_port_query(int32_t slot, SaveBuffer* buffer) {
    SaveFileLoadEvent event = {};
    event.slot = slot;
    event.data = buffer;
    EventSystemCallEvent(PortEventIds::OnSaveFileLoad, &event, SAVEDATA_SOURCE, 332, SAVEDATA_SOURCE ":332");
    return event.result;
}

// Runs forward over the block, then backward, carrying state and shift from one pass into the
// next, so the result depends on byte order. An empty range leaves both words 0 and answers the
// starting state.
uint64_t savedata_block_checksum(const uint8_t* begin, const uint8_t* end, uint32_t words[2]) {
    uint64_t state = 0x8F809F473108B3C1ull;
    uint32_t shift = 0;
    words[0] = 0;
    words[1] = 0;
    for (const uint8_t* byte = begin; byte < end; byte++) {
        // The shift wraps at 16: the first bytes are shifted by 0, 7, 14 and then 21 % 16 = 5.
        state += static_cast<uint64_t>(*byte) << (shift % 16);
        shift += 7;
        state = Mix(state);
        words[0] ^= static_cast<uint32_t>(state);
    }
    for (const uint8_t* byte = end; byte > begin;) {
        byte--;
        state += static_cast<uint64_t>(*byte) << (shift % 16);
        shift += 3;
        state = Mix(state);
        words[1] ^= static_cast<uint32_t>(state);
    }
    return state;
}

int32_t savedata_device_error(uint8_t* buffer) {
    return 0;
}

int32_t savedata_write_error(uint8_t* buffer) {
    return 0;
}
