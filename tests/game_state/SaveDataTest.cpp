/*
 * Checks how live game state is packed into a save buffer, unpacked again, cleared and
 * checksummed. The fixture reaches the live arrays through their section functions, which hand
 * back a size and a pointer, so FillSection writes straight into game state and Section copies it
 * out for comparison. savedata_pack clears the buffer, writes a marker into byte 0 and lays the
 * state out from byte 2; savedata_unpack brings it back. Event listeners can take over the clear,
 * watch a load or answer a slot query.
 */
#include "support/GameStateFixture.h"

#include "core2/actor/abilityprogress.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/savedata.h"
#include "core2/hud/zorblescore.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace save_data_test {

namespace {

class SaveDataTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        for (auto describe :
             { puzzlepiece_save_section, bonuspiece_save_section, tokenscore_save_section, ability_save_section_get }) {
            FillSection(describe, 0);
        }
        mBuffer = std::make_unique<SaveBuffer>();
    }

    // Seed 0 is a special case that writes zeros. Another seed gives a rising pattern, for example
    // 11, 14, 17 for seed 11, so a shifted or swapped section does not match.
    static void FillSection(void (*describe)(int32_t*, uint8_t**), int32_t seed) {
        int32_t size;
        uint8_t* data;
        describe(&size, &data);
        for (int32_t i = 0; i < size; i++) {
            data[i] = seed == 0 ? 0 : static_cast<uint8_t>(seed + i * 3);
        }
    }

    // Returns a copy, so the bytes survive when the live array is zeroed or reloaded.
    static std::vector<uint8_t> Section(void (*describe)(int32_t*, uint8_t**)) {
        int32_t size;
        uint8_t* data;
        describe(&size, &data);
        return std::vector<uint8_t>(data, data + size);
    }

    std::vector<uint8_t> BufferBytes(int32_t offset, int32_t size) const {
        return std::vector<uint8_t>(mBuffer->game + offset, mBuffer->game + offset + size);
    }

    std::unique_ptr<SaveBuffer> mBuffer;
};

// The save files' listener: clears the console block only and takes the clear over.
void ClearGameBlockOnly(void* record) {
    auto* event = static_cast<SaveBufferEvent*>(record);
    std::memset(event->buffer->game, 0, sizeof(event->buffer->game));
    event->handled = true;
}

SaveBuffer* sLoadedBuffer;

void RecordSaveLoad(void* record) {
    sLoadedBuffer = static_cast<SaveBufferEvent*>(record)->buffer;
}

// Section numbers fall as offsets rise, and an offset is the previous one plus that section's
// size: section 16 starts at 15 with 3 bytes, so section 15 starts at 18. The numbers on either
// side, 8 and 19, give -1.
TEST_F(SaveDataTest, SectionTableFollowsTheSectionSizes) {
    const std::pair<int32_t, int32_t> expected[] = { { 18, 0 },  { 17, 2 },  { 16, 15 },  { 15, 18 },  { 14, 34 },
                                                     { 13, 42 }, { 12, 64 }, { 11, 101 }, { 10, 106 }, { 9, 114 } };
    for (const auto& [section, offset] : expected) {
        EXPECT_EQ(savedata_section_offset(section), offset) << section;
    }
    EXPECT_EQ(savedata_section_offset(8), -1);
    EXPECT_EQ(savedata_section_offset(19), -1);
}

TEST_F(SaveDataTest, PackingWithoutAClearListenerZeroesTheWholeBuffer) {
    // The junk fill makes a skipped clear visible: byte 1 and bytes 114 to 119, where section 9
    // starts, must come out as zero.
    std::memset(mBuffer.get(), 0xAA, sizeof(SaveBuffer));
    savedata_pack(mBuffer.get());

    EXPECT_EQ(mBuffer->game[0], SAVEBUFFER_MARKER);
    EXPECT_EQ(mBuffer->game[1], 0);
    EXPECT_EQ(BufferBytes(114, 6), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(std::vector<uint8_t>(std::begin(mBuffer->extension), std::end(mBuffer->extension)),
              std::vector<uint8_t>(sizeof(mBuffer->extension), 0));
}

// Marking the event handled keeps the default clear, which would wipe the extension too, from
// running. Packing still writes its marker into the game block afterwards.
TEST_F(SaveDataTest, ASaveFilesClearListenerKeepsTheExtensionArea) {
    EventSystemRegisterListener(PortEventIds::OnSaveClear, ClearGameBlockOnly, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);
    std::memset(mBuffer.get(), 0x5C, sizeof(SaveBuffer));
    savedata_pack(mBuffer.get());

    EXPECT_EQ(mBuffer->game[0], SAVEBUFFER_MARKER);
    EXPECT_EQ(mBuffer->game[1], 0);
    EXPECT_EQ(BufferBytes(114, 6), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(std::vector<uint8_t>(std::begin(mBuffer->extension), std::end(mBuffer->extension)),
              std::vector<uint8_t>(sizeof(mBuffer->extension), 0x5C));

    std::memset(mBuffer.get(), 0x5C, sizeof(SaveBuffer));
    // A bare clear goes through the same listener but writes no marker, so byte 0 ends as 0.
    savedata_clear_buffer(mBuffer.get());
    EXPECT_EQ(mBuffer->game[0], 0);
    EXPECT_EQ(mBuffer->extension[0], 0x5C);
}

TEST_F(SaveDataTest, ClearingWithoutAListenerZeroesEverything) {
    std::memset(mBuffer.get(), 0x33, sizeof(SaveBuffer));
    savedata_clear_buffer(mBuffer.get());
    EXPECT_EQ(mBuffer->game[7], 0);
    EXPECT_EQ(mBuffer->extension[sizeof(mBuffer->extension) - 1], 0);
}

TEST_F(SaveDataTest, PackThenUnpackKeepsEverySavedField) {
    FillSection(puzzlepiece_save_section, 11);
    FillSection(bonuspiece_save_section, 22);
    FillSection(tokenscore_save_section, 33);
    FillSection(ability_save_section_get, 44);
    flags_progress_set(0, 1);
    flags_progress_set(200, 1);
    for (int32_t level = 1; level <= 10; level++) {
        gamestate_level_score_record(level, 100 - level);
    }
    flags_progress_set(190, 1);
    gamestate_item_set(ITEM_TOKENS, 12);
    gamestate_item_set(ITEM_EGGS, 150);
    gamestate_item_set(ITEM_RED_FEATHERS, 40);
    gamestate_item_set(ITEM_GOLD_FEATHERS, 9);
    gamestate_item_set(ITEM_PLINKET_TOTAL, 77);
    int32_t size;
    uint8_t* times;
    gamestate_level_times_section(&size, &times);
    // Eleven levels take two bytes each, low byte first. Counting up from 1 gives level 1 the
    // bytes 0x01 0x02, read as 0x0201, and level 11 the bytes 0x15 0x16, read as 0x1615.
    std::iota(times, times + size, 1);
    gamestate_level_times_unpack();

    // The copies are taken after the last change to the live state and before packing, since they
    // are the reference for both the buffer and the reloaded state.
    const auto puzzle = Section(puzzlepiece_save_section);
    const auto bonus = Section(bonuspiece_save_section);
    const auto tokens = Section(tokenscore_save_section);
    const auto abilities = Section(ability_save_section_get);
    const auto progress = Section(flags_progress_save_section);
    savedata_pack(mBuffer.get());

    EXPECT_EQ(BufferBytes(2, 13), puzzle);
    EXPECT_EQ(BufferBytes(15, 3), bonus);
    EXPECT_EQ(BufferBytes(18, 16), tokens);
    EXPECT_EQ(BufferBytes(64, 37), progress);
    // Each count is one byte; 150 is above 127, so it has to be read back as unsigned.
    EXPECT_EQ(BufferBytes(101, 5), (std::vector<uint8_t> { 12, 150, 40, 9, 77 }));
    EXPECT_EQ(BufferBytes(106, 8), abilities);
    EXPECT_EQ(mBuffer->game[42], 1);
    EXPECT_EQ(mBuffer->game[63], 22);

    // The live state is wiped so that the values checked after unpacking come from the buffer and
    // not from what was set above.
    for (auto describe :
         { puzzlepiece_save_section, bonuspiece_save_section, tokenscore_save_section, ability_save_section_get }) {
        FillSection(describe, 0);
    }
    flags_progress_clear_all();
    gamestate_reset_all();

    savedata_unpack(mBuffer.get());
    EXPECT_EQ(Section(puzzlepiece_save_section), puzzle);
    EXPECT_EQ(Section(bonuspiece_save_section), bonus);
    EXPECT_EQ(Section(tokenscore_save_section), tokens);
    EXPECT_EQ(Section(ability_save_section_get), abilities);
    EXPECT_EQ(Section(flags_progress_save_section), progress);
    for (int32_t level = 1; level <= 10; level++) {
        // The 94 passed in for level 6 does not come back. The scores have 8 bytes, 34 to 41,
        // which is too few for ten values of one byte, or even of 7 bits.
        EXPECT_EQ(gamestate_level_score_get(level), level == 6 ? 0 : 100 - level) << level;
    }
    EXPECT_EQ(gamestate_level_time_get(1), 0x0201);
    EXPECT_EQ(gamestate_level_time_get(11), 0x1615);
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS), 12);
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 150);
    EXPECT_EQ(gamestate_item_get(ITEM_RED_FEATHERS), 40);
    EXPECT_EQ(gamestate_item_get(ITEM_GOLD_FEATHERS), 9);
    EXPECT_EQ(gamestate_item_get(ITEM_PLINKET_TOTAL), 77);
    // Health is not one of the five packed item bytes; after unpacking it equals its maximum.
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), gamestate_item_get(ITEM_HEALTH_MAX));
}

// Packing copies certain global flags over their progress flags, and unpacking copies them back.
// The copy also clears: progress flag 290 was set by hand but its global flag was not, so it ends
// up false.
TEST_F(SaveDataTest, MirroredGlobalFlagsTravelSilentlyInProgressFlags) {
    flags_global_set(101, 1);
    flags_global_set(114, 1);
    flags_global_set(125, 1);
    flags_progress_set(290, 1);
    sFlagEvents.clear();

    savedata_pack(mBuffer.get());
    EXPECT_TRUE(flags_progress_get(291));
    EXPECT_TRUE(flags_progress_get(267));
    EXPECT_TRUE(flags_progress_get(268));
    EXPECT_FALSE(flags_progress_get(290));
    const int32_t progress = savedata_section_offset(12);
    // Flag 291 is bit 3 of byte 36, the last byte of the 37-byte section.
    EXPECT_EQ(mBuffer->game[progress + 291 / 8] >> (291 % 8) & 1, 1);

    flags_global_clear_all();
    // Bits 255 and 290 are set in the buffer only, and account for global flags 102 and 147, which
    // were not set before packing.
    mBuffer->game[progress + 255 / 8] |= 1 << (255 % 8);
    mBuffer->game[progress + 290 / 8] |= 1 << (290 % 8);
    // Emptied here so that the last check covers the events of unpacking alone.
    sFlagEvents.clear();

    savedata_unpack(mBuffer.get());
    EXPECT_TRUE(flags_global_get(101));
    EXPECT_TRUE(flags_global_get(102));
    EXPECT_TRUE(flags_global_get(114));
    EXPECT_TRUE(flags_global_get(125));
    EXPECT_TRUE(flags_global_get(147));
    EXPECT_FALSE(flags_global_get(103));
    EXPECT_TRUE(sFlagEvents.empty());
}

TEST_F(SaveDataTest, UnpackingRaisesOnSaveLoadWithTheBuffer) {
    EventSystemRegisterListener(PortEventIds::OnSaveLoad, RecordSaveLoad, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    sLoadedBuffer = nullptr;
    savedata_unpack(mBuffer.get());
    EXPECT_EQ(sLoadedBuffer, mBuffer.get());
}

int32_t sQueriedSlot;

void AnswerSlot(void* record) {
    auto* event = static_cast<SaveFileLoadEvent*>(record);
    EXPECT_EQ(event->result, 0);
    sQueriedSlot = event->slot;
    if (event->slot == 2) {
        event->data->game[0] = SAVEBUFFER_MARKER;
    } else {
        event->result = 2;
    }
}

// The result starts at 0 and is returned as the listener leaves it. No listener and slot 2 both
// give 0, so the marker in the buffer is what shows that data was delivered.
TEST_F(SaveDataTest, PortQueryAnswersWhatTheListenerLeft) {
    EXPECT_EQ(savedata_port_query(1, mBuffer.get()), 0);

    EventSystemRegisterListener(PortEventIds::OnSaveFileLoad, AnswerSlot, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    EXPECT_EQ(savedata_port_query(2, mBuffer.get()), 0);
    EXPECT_EQ(sQueriedSlot, 2);
    EXPECT_EQ(mBuffer->game[0], SAVEBUFFER_MARKER);
    EXPECT_EQ(savedata_port_query(3, mBuffer.get()), 2);
}

TEST(SaveDataChecksum, FollowsTheSeedAndTheMixing) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint64_t state;
        uint32_t first;
        uint32_t second;
    };
    std::vector<uint8_t> block(116);
    std::iota(block.begin(), block.end(), 0);
    // The state is returned, and the two words are written through the pointer. An empty block
    // returns the starting state and sets both words to 0, replacing the junk they hold before the
    // call.
    const Case cases[] = {
        { {}, 0x8F809F473108B3C1ull, 0, 0 },
        { { 0x00 }, 0x10D5194B8ull, 0x13B848DB, 0x0D5194B8 },
        { { 0xFF, 0x11, 0x00, 0x80 }, 0xD3458D4Eull, 0x754268D4, 0x24C71EA5 },
        { block, 0x1E17EC6E2ull, 0x9E7196E7, 0x422554D2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        uint32_t words[2] = { 0xDEAD, 0xBEEF };
        const uint64_t state = savedata_block_checksum(c.bytes.data(), c.bytes.data() + c.bytes.size(), words);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(words[0], c.first);
        EXPECT_EQ(words[1], c.second);
    }
}

TEST(SaveDataChecksum, ChangingAByteChangesTheCheckWord) {
    std::vector<uint8_t> block(116, 0x40);
    uint32_t before[2];
    savedata_block_checksum(block.data(), block.data() + block.size(), before);
    block[57] ^= 0x01;
    uint32_t after[2];
    savedata_block_checksum(block.data(), block.data() + block.size(), after);
    EXPECT_NE(before[0] ^ before[1], after[0] ^ after[1]);
}

TEST(SaveDataDevice, TheSaveDeviceAlwaysSucceeds) {
    uint8_t block[8] = {};
    EXPECT_EQ(savedata_device_error(block), 0);
    EXPECT_EQ(savedata_write_error(block), 0);
}

} // namespace

}  // namespace save_data_test
