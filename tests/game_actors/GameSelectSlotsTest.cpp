// The game select screen's slot actors with the save manager listening: the stick's
// walk between the slots, the erase question and its answers, and a new game started
// on an empty slot whose save reaches its file.
#include "ActorFixture.h"

#include "core1/math_trig.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/dorrelsbonus_internal.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/state/gameloop.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/state/gamestate.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/gameselect.h"
#include "core2/gc/gameselect_internal.h"
#include "core2/gc/zoombox_internal.h"
#include "core2/ch/shared_actors.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Romhack/Shared/Storybook.h"
#include "port/Save/SaveManager.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace game_select_slots_test {

using namespace qztest;

namespace {

// Both variables outlive a single test, so the test that uses them sets the count to zero first
// and withdraws the offer at its end.
int32_t sStorybookEntries = 0;
bool sStorybookOffered = false;

void EnterStorybook() {
    sStorybookEntries++;
}

} // namespace

// This program's romhack: a storybook while a test offers one (the function keeps its
// C++ name).
extern "C" StorybookCallback __wrap__Z29Storybook_GetContinueCallbackv(void) {
    // A null callback stands for a romhack without a storybook, which is what the tests get unless
    // they raise the flag.
    return sStorybookOffered ? EnterStorybook : nullptr;
}

namespace {

namespace fs = std::filesystem;

// The three flags are Z, A and B in that order, and the float is the stick's sideways push. Each
// input below sets a single field, so a test can tell which one caused a change.
constexpr GameSelectInput kNone = { false, false, false, 0.0f };
constexpr GameSelectInput kZ = { true, false, false, 0.0f };
constexpr GameSelectInput kA = { false, true, false, 0.0f };
constexpr GameSelectInput kB = { false, false, true, 0.0f };
constexpr GameSelectInput kRight = { false, false, false, 1.0f };

// Holds the three slot actors and drives them by hand. A test calls OpenScreen first, since Frame
// and State use the slots without a null check; saves that should be there when the screen opens
// are made before it.
class GameSelectSlotsTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        SaveManager_Init();
        math_asin_table_init();
        // Tests that expect no warp compare the pending map with 0, so a target set earlier has to
        // be cleared here.
        gameloop_map_target_set_reset(0, 0);
        // With a fixed step of a thirtieth of a second, frame counts turn into seconds: 30 * 19
        // frames are 19 seconds.
        frametime_set_step(1.0f / 30.0f);
    }
    void TearDown() override {
        // A test that never opens the screen, such as the one for the room prop, leaves these
        // entries null. The free callbacks run before the base class tears down, while the actors
        // and their markers still exist.
        for (ActorRecord* slot : mSlots) {
            if (slot != nullptr && slot->marker->freeCallback != nullptr) {
                slot->marker->freeCallback(slot);
            }
        }
        frametime_reset();
        // A started game leaves its screen transition running.
        transition_init();
        ActorTest::TearDown();
    }

    // Saves a game with eggs into slot as a level's autosave does.
    static void SaveGame(int32_t slot, int32_t eggs) {
        // The save is taken from the live game state, so the eggs must be set before the slot is
        // saved. The item count is a side effect that the caller's test then starts from.
        gamestate_item_set(ITEM_EGGS, eggs);
        fileselect_slot_save(slot);
        fileselect_open_slot(slot);
    }

    // The room as the map spawns it; slot 0's first update sets the screen up.
    void OpenScreen() {
        const Vec3i at = { 0, 0, 0 };
        // The order matters: the index here is the slot number that State and the fileselect calls
        // use.
        const ActorDescriptor* kinds[GAMESELECT_SLOTS] = { &gSharedKind405, &gSharedKind406, &gSharedKind407 };
        for (int32_t slot = 0; slot < GAMESELECT_SLOTS; slot++) {
            mSlots[slot] = actor_new(&at, 0, kinds[slot], 0);
            ASSERT_NE(mSlots[slot], nullptr);
        }
        // One update of slot 0 is enough to create both boxes, which the tests read through
        // gGameSelect.
        gameselect_update(mSlots[0]);
        ASSERT_NE(gGameSelect.infoBox, nullptr);
        ASSERT_NE(gGameSelect.promptBox, nullptr);
    }

    // One frame of every slot actor, the input read by the current one.
    void Frame(GameSelectInput input = kNone) {
        // Each animator moves on before its slot steps, so the step sees this frame's animation.
        // The same input goes to all three slots, and an actor without an animator is still
        // stepped.
        for (ActorRecord* slot : mSlots) {
            if (slot->animator != nullptr) {
                anim_controller_update(slot->animator);
            }
            gameselect_slot_step(slot, input);
        }
    }

    int32_t State(int32_t slot) const { return actor_state_get(mSlots[slot]); }

    // The prompt box's page is typed out and shown.
    static void PromptShown() { gameselect_prompt_notice(13, ZOOMBOX_NOTICE_PAGE_SHOWN); }

    // Every line is closed with a bar, the last one too, so a one-line prompt reads "TEXT|" and a
    // different line split gives a different string.
    static std::string PromptText() {
        const ZoomBox* box = gGameSelect.promptBox;
        std::string text;
        for (int32_t line = 0; line < box->lineCount; line++) {
            text += box->lines[line];
            text += "|";
        }
        return text;
    }

    ActorRecord* mSlots[GAMESELECT_SLOTS] = {};
};

TEST_F(GameSelectSlotsTest, TheStickWalksFromSlotZeroOverSlotTwoToSlotOne) {
    OpenScreen();
    Frame();
    EXPECT_EQ(State(0), GAMESELECT_SELECTED);
    EXPECT_EQ(fileselect_state_get(), 0);
    // Slot 1 is the end of the walk to the right: the first push goes from 0 to 2, the second from
    // 2 to 1, and the third changes nothing.
    const int32_t path[] = { 2, 1, 1 };
    for (int32_t next : path) {
        // The stick is pushed for a single frame. The two neutral frames give the old slot time to
        // step back and the new one time to become selected before the states are read.
        Frame(kRight);
        Frame();
        Frame();
        EXPECT_EQ(fileselect_state_get(), next);
        EXPECT_EQ(State(next), GAMESELECT_SELECTED);
    }
    EXPECT_EQ(State(0), GAMESELECT_IDLE);
    EXPECT_EQ(State(2), GAMESELECT_IDLE);
    // The number on screen is not the slot number plus one: slot 1 is shown as GAME 3 and is saved
    // in file3.json, while slot 0 is GAME 1.
    EXPECT_STREQ(fileselect_info_line(0), "GAME 3: EMPTY");
}

TEST_F(GameSelectSlotsTest, EraseAsksFirstAndBKeepsTheGame) {
    SaveGame(0, 12);
    ASSERT_TRUE(fs::is_regular_file("saves/file1.json"));
    // The whole file is kept for comparison, so the test would also catch a cancel that left the
    // file in place but rewrote it with other contents.
    const std::string saved = ReadFile("saves/file1.json");
    OpenScreen();
    Frame();
    // Taken from the screen itself, so the check after the cancel does not depend on the wording
    // of the instructions.
    const std::string instructions = PromptText();
    Frame(kZ);
    EXPECT_EQ(State(0), GAMESELECT_ERASE_QUESTION);
    EXPECT_EQ(PromptText(), "ARE YOU SURE? PRESS A TO CONFIRM, OR B TO CANCEL.|");
    // A while the question is still being typed does nothing.
    Frame(kA);
    EXPECT_EQ(State(0), GAMESELECT_ERASE_QUESTION);
    EXPECT_TRUE(fileselect_slot_used(0));

    // Typing is not simulated. The notice is sent by hand, and from here on the question takes an
    // answer, where the A press above was ignored.
    PromptShown();
    Frame(kB);
    EXPECT_EQ(State(0), GAMESELECT_SELECTED);
    EXPECT_EQ(PromptText(), instructions);
    EXPECT_TRUE(fileselect_slot_used(0));
    EXPECT_EQ(ReadFile("saves/file1.json"), saved);
}

TEST_F(GameSelectSlotsTest, ConfirmedEraseRemovesTheFileAndEmptiesTheSummary) {
    SaveGame(0, 12);
    OpenScreen();
    Frame();
    // The played time varies, so just the start of the summary is compared; the line is printed if
    // the check fails.
    EXPECT_NE(std::string(fileselect_info_line(0)).find("GAME 1: TIME "), std::string::npos)
        << fileselect_info_line(0);
    Frame(kZ);
    PromptShown();
    Frame(kA);
    EXPECT_EQ(State(0), GAMESELECT_SELECTED);
    // Slot, file and summary are checked straight after the A frame, so the erase has to be
    // complete within that one frame.
    EXPECT_FALSE(fileselect_slot_used(0));
    EXPECT_FALSE(fs::exists("saves/file1.json"));
    EXPECT_STREQ(fileselect_info_line(0), "GAME 1: EMPTY");
}

TEST_F(GameSelectSlotsTest, ZOnAnEmptySlotErasesNothingAndAsksNothing) {
    OpenScreen();
    Frame();
    // An unchanged prompt is the evidence that no question was put, since the state alone would
    // not show a text that had been replaced.
    const std::string instructions = PromptText();
    Frame(kZ);
    EXPECT_EQ(State(0), GAMESELECT_SELECTED);
    EXPECT_EQ(PromptText(), instructions);
}

TEST_F(GameSelectSlotsTest, ANewGameOnAnEmptySlotStartsOnTheFirstMapAndSavesToItsFile) {
    SaveGame(0, 5);
    OpenScreen();
    Frame();
    // Two pushes, each followed by a neutral frame, lead from slot 0 over slot 2 to slot 1, which
    // has no save.
    Frame(kRight);
    Frame();
    Frame(kRight);
    Frame();
    ASSERT_EQ(fileselect_state_get(), 1);
    Frame(kA);
    EXPECT_EQ(State(1), GAMESELECT_CHOSEN);
    // The wait is capped at 120 frames, four seconds at this step, so a start that hangs fails at
    // the assertion below instead of looping forever.
    for (int32_t frame = 0; frame < 120 && State(1) != GAMESELECT_STARTED; frame++) {
        Frame();
    }
    ASSERT_EQ(State(1), GAMESELECT_STARTED);
    EXPECT_EQ(gameloop_pending_map_get(), 133);
    EXPECT_EQ(fileselect_state_get(), 1);
    // SaveGame put 5 eggs into the live state for slot 0, and they must not carry over into the
    // new game.
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 0) << "a new game starts empty";

    // The game played in the new slot is saved as a level's autosave does.
    SaveGame(1, 9);
    ASSERT_TRUE(fs::is_regular_file("saves/file3.json"));
    // Written whole, through a file beside it that is gone again.
    for (const fs::directory_entry& entry : fs::directory_iterator("saves")) {
        const std::string name = entry.path().filename().string();
        // A name passes if it is one of the two saves or does not begin with "file". A leftover
        // such as file3.json.tmp would fail, while settings.json would pass, because find gives a
        // position other than 0 or npos.
        EXPECT_TRUE(name == "file1.json" || name == "file3.json" || name.find("file") != 0) << name;
    }
    fileselect_slots_init();
    EXPECT_TRUE(fileselect_slot_used(0));
    EXPECT_TRUE(fileselect_slot_used(1));
    // The count is cleared first so that the 9 read afterwards can come from nowhere but the load.
    gamestate_item_set(ITEM_EGGS, 0);
    fileselect_slot_load(1);
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 9);
}

TEST_F(GameSelectSlotsTest, StartingAGameBeginsTheBonusPuzzlesAfresh) {
    // Both values are made non-zero beforehand; otherwise the zeros expected at the end would
    // prove nothing about the reset.
    dbonus::gGame.puzzle = 3;
    bonus_completed[1] = 1;
    OpenScreen();
    Frame();
    Frame(kA);
    for (int32_t frame = 0; frame < 120 && State(0) != GAMESELECT_STARTED; frame++) {
        Frame();
    }
    ASSERT_EQ(State(0), GAMESELECT_STARTED);
    EXPECT_EQ(bonus_puzzle_index(), 0);
    EXPECT_EQ(bonus_completed[1], 0);
}

TEST_F(GameSelectSlotsTest, AnExistingGameOpensTheRomhacksStorybookInsteadOfWarping) {
    // The delayed calls have to be set up before the start can queue any.
    delaycall_init();
    SaveGame(0, 5);
    sStorybookOffered = true;
    sStorybookEntries = 0;
    OpenScreen();
    Frame();
    Frame(kA);
    for (int32_t frame = 0; frame < 120 && State(0) != GAMESELECT_STARTED; frame++) {
        Frame();
    }
    // Runs whatever the start has queued at once, so the entry count is read after this and not
    // straight after the loop.
    delaycall_flush_all();
    // Withdrawn before the assertion, because a failed ASSERT leaves the test at once and the
    // offer would then stay up for later tests.
    sStorybookOffered = false;
    ASSERT_EQ(State(0), GAMESELECT_STARTED);
    EXPECT_EQ(sStorybookEntries, 1);
    EXPECT_EQ(gameloop_pending_map_get(), 0) << "no warp";
    delaycall_free();
}

// Maps a behaviour id to the result the listener forces. An id that is not in the map keeps the
// result it arrived with.
std::map<int32_t, bool> sAnswers;

// The cast holds for VanillaBehavior events alone, so this may not be registered for another event
// id.
void Answer(void* record) {
    auto* args = static_cast<VanillaBehaviorArgs*>(record);
    const auto answer = sAnswers.find(args->behaviourId);
    if (answer != sAnswers.end()) {
        *args->result = answer->second;
    }
}

TEST_F(GameSelectSlotsTest, ARefusedStartReturnsTheSlotToItsIdleState) {
    // The answer is in place before the listener is registered and the screen opens, and it
    // affects behaviour 109 alone.
    sAnswers = { { 109, false } };
    EventSystemRegisterListener(PortEventIds::VanillaBehavior, Answer, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    OpenScreen();
    Frame();
    Frame(kA);
    ASSERT_EQ(State(0), GAMESELECT_CHOSEN);
    // Waits for the slot to leave its chosen state, whatever follows, so a start that went through
    // after all is caught by the idle check below.
    for (int32_t frame = 0; frame < 120 && State(0) == GAMESELECT_CHOSEN; frame++) {
        Frame();
    }
    EXPECT_EQ(State(0), GAMESELECT_IDLE);
    EXPECT_EQ(gameloop_pending_map_get(), 0);
    Frame();
    EXPECT_EQ(State(0), GAMESELECT_SELECTED) << "the slot takes input again";
}

int32_t sInstructionPrompts = 0;

void CountInstructionPrompts(void* record) {
    // Prompts of other kinds, such as the erase question, pass through the same event and add
    // nothing.
    sInstructionPrompts += static_cast<FileSelectPromptArgs*>(record)->promptKind == 0 ? 1 : 0;
}

TEST_F(GameSelectSlotsTest, TheInstructionsAreGivenAgainEveryTwentySeconds) {
    OpenScreen();
    Frame();
    // The first frame has already run, so the instructions given on opening do not count towards
    // the interval.
    sInstructionPrompts = 0;
    EventSystemRegisterListener(PortEventIds::LocalizeFileSelectPrompt, CountInstructionPrompts,
                                EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    for (int32_t frame = 0; frame < 30 * 19; frame++) {
        Frame();
    }
    EXPECT_EQ(sInstructionPrompts, 0);
    // After 19 silent seconds another 22 bring the total to 41, which passes the marks at 20 and
    // 40 seconds but not the one at 60: two prompts.
    for (int32_t frame = 0; frame < 30 * 22; frame++) {
        Frame();
    }
    EXPECT_EQ(sInstructionPrompts, 2);
}

// Its stir distances and the burst callback; walked into by the pad: TouchPickupPadTest RoomProp.
TEST_F(GameSelectSlotsTest, TheRoomPropStirsInside700SettlesBeyond800AndBurstsWhenTouched) {
    // The player stands at the origin.
    constexpr uint32_t kSkeletalPlayer = 0x800;
    // 750 lies between the two distances, so a fresh prop is still settled here, in state 1.
    const Vec3i at = { 750, 0, 0 };
    ActorRecord* prop = actor_new(&at, 0, &gSharedKind783, kSkeletalPlayer);
    ASSERT_NE(prop, nullptr);
    prop->yaw = 40.0f;
    fileselect_room_prop_update(prop);
    EXPECT_EQ(actor_state_get(prop), 1);
    // The first update moves the spawn yaw into roll and clears yaw, so the 40 degrees turn up on
    // the other axis.
    EXPECT_FLOAT_EQ(prop->roll, 40.0f);
    EXPECT_FLOAT_EQ(prop->yaw, 0.0f);
    EXPECT_EQ(prop->marker->collision2, fileselect_room_prop_burst);

    // The distance 750 appears twice with different results: coming from 650 the prop keeps
    // stirring, coming from 810 it stays settled. The gap between 700 and 800 keeps the state from
    // flickering at one border, so the order of the steps matters.
    const float steps[][2] = { { 650, 2 }, { 750, 2 }, { 810, 1 }, { 750, 1 } };
    for (const auto& [x, state] : steps) {
        SCOPED_TRACE(x);
        prop->position.x = x;
        fileselect_room_prop_update(prop);
        EXPECT_EQ(actor_state_get(prop), static_cast<int32_t>(state));
    }

    particle_emitters_init();
    prop->marker->collision2(prop->marker, nullptr, 0);
    const ActorRecord* left = actor_find_by_id(783);
    // The prop may be gone already or merely marked for removal; both count as burst.
    EXPECT_TRUE(left == nullptr || actor_removal_pending(left));
    particle_emitters_free_all();
}

} // namespace

}  // namespace game_select_slots_test
