// Which save record each of the three slots shows after start-up, built from the
// records the port hands over and the slot byte each carries.
#include "support/GameStateFixture.h"

#include "core2/gc/fileselect.h"
#include "core2/state/savedata.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace save_slot_mapping_test {

namespace {

// What the port answers for records 0 to 3: a slot byte, or -1 for "nothing here".
std::array<int32_t, 4> sAnswers;
std::vector<int32_t> sAsked;

// The event's slot is a record number, 0 to 3, here. A found record gets the marker, its slot byte
// and a tag of 0x40 plus its number, which later shows whose bytes a record holds.
void AnswerRecord(void* record) {
    auto* event = static_cast<SaveFileLoadEvent*>(record);
    sAsked.push_back(event->slot);
    const int32_t answer = sAnswers.at(event->slot);
    if (answer < 0) {
        event->data->game[0] = 0x55; // stale bytes the clear must remove
        event->result = 2;
        return;
    }
    event->data->game[0] = SAVEBUFFER_MARKER;
    event->data->game[1] = static_cast<uint8_t>(answer);
    event->data->game[2] = static_cast<uint8_t>(0x40 + event->slot);
}

class SaveSlotMappingTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        sAsked.clear();
        EventSystemRegisterListener(PortEventIds::OnSaveFileLoad, AnswerRecord, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
    }

    struct Mapping {
        int32_t spare;
        std::array<int32_t, 3> slots;
    };

    // The answers have to be in place first, because the init call asks for the records. Slots are
    // numbered 0 to 2 here, while valid slot bytes run from 1 to 3.
    static Mapping Map(std::array<int32_t, 4> answers) {
        sAnswers = answers;
        fileselect_slots_init();
        return { fileselect_spare_record(),
                 { fileselect_slot_record_index(0), fileselect_slot_record_index(1),
                   fileselect_slot_record_index(2) } };
    }
};

// Records are taken in order 0 to 3, and the first to claim a slot keeps it. Of the records
// without a slot the last becomes the spare, and the others fill the empty slots from the lowest
// up.
TEST_F(SaveSlotMappingTest, SlotBytesPlaceRecordsAndTheLeftoverIsSpare) {
    struct Case {
        const char* name;
        std::array<int32_t, 4> answers;
        int32_t spare;
        std::array<int32_t, 3> slots;
    };
    // For answers 2, 2, -1, -1, record 0 takes slot index 1 and records 1 to 3 are left without
    // one. Record 3 ends as the spare, and 1 and 2 fill indexes 0 and 2, giving { 1, 0, 2 }.
    const Case cases[] = {
        { "each record on its own slot, record 3 empty", { 1, 2, 3, -1 }, 3, { 0, 1, 2 } },
        { "all four cleared", { -1, -1, -1, -1 }, 3, { 0, 1, 2 } },
        { "two records on slot 2: the later is spare", { 2, 2, 1, 3 }, 1, { 2, 0, 3 } },
        { "a later cleared record takes the spare over", { 2, 2, -1, -1 }, 3, { 1, 0, 2 } },
        { "the later claimant is spare even after a cleared one", { -1, 2, 3, 2 }, 3, { 0, 1, 2 } },
        { "slots stored the other way round", { 3, -1, 1, -1 }, 3, { 2, 1, 0 } },
        { "a slot byte outside 1-3 makes the record spare", { 1, 7, 3, 0 }, 3, { 0, 1, 2 } },
        { "an out-of-range record after the last cleared one", { 3, -1, 0, 1 }, 2, { 3, 1, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mapping mapping = Map(c.answers);
        EXPECT_EQ(mapping.spare, c.spare);
        EXPECT_EQ(mapping.slots, c.slots);
    }
    // A start-up asks for each record once: 4 records over 8 cases make 32 queries.
    EXPECT_EQ(sAsked.size(), 4u * std::size(cases));
}

TEST_F(SaveSlotMappingTest, ClearedRecordsHoldNoGameAndKeptOnesKeepTheirBytes) {
    Map({ 2, -1, -1, -1 });
    EXPECT_TRUE(fileselect_slot_used(1));
    EXPECT_FALSE(fileselect_slot_used(0));
    EXPECT_FALSE(fileselect_slot_used(2));
    EXPECT_EQ(fileselect_record_get(0)->game[2], 0x40);
    for (int32_t n = 1; n < 4; n++) {
        EXPECT_EQ(fileselect_record_get(n)->game[0], 0) << n;
    }
}

TEST_F(SaveSlotMappingTest, ACommitWritesTheSpareRecordAndFreesTheSlotsOldOne) {
    Map({ 1, 2, 3, -1 });
    // Slot index 1 and the spare trade records: 3 receives the bytes of record 1, as tag 0x41
    // shows, with slot byte 2, while record 1 becomes the new spare.
    fileselect_open_slot(1);
    EXPECT_EQ(fileselect_slot_record_index(1), 3);
    EXPECT_EQ(fileselect_spare_record(), 1);
    EXPECT_EQ(fileselect_record_get(3)->game[2], 0x41);
    EXPECT_EQ(fileselect_record_get(3)->game[1], 2);
}

} // namespace

}  // namespace save_slot_mapping_test
