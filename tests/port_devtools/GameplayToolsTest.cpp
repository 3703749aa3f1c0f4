// The gameplay tools window: grants and spawns run as game-thread tasks on the game's
// own state, the creature colours act as a radio group, and the flag tracer's extra
// switches show only while tracing is on.
#include "port/DevTools/GameplayTools.h"

#include "Game.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/state/gamestate.h"
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/DevTools/GameplayToolsTables.h"
#include "port/Rando/CustomObjectGame.h"
#include "support/FakeGameServices.h"
#include "support/GameStateFixture.h"
#include "support/HeadlessGui.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

namespace gameplay_tools_test {

namespace {

// Checks that grants and spawns are queued, take effect when the game-thread tasks are drained,
// and leave the right values behind. Spawns don't create real actors: kRecordingGame stands in for
// the creation call, notes each request in sCreated and hands back the shared sActor, on which the
// tool then writes its number. The fixture installs that table, empties both records for each test
// and puts the global choices back afterwards. The window and the tracer switches are drawn
// headlessly.
struct CreatedActor {
    int32_t actorId;
    Vec3i position;
    int32_t yaw;
    uint32_t spawnFlags;
};

std::vector<CreatedActor> sCreated;
ActorRecord sActor {};

// Only the first entry, which creates an actor, is filled in. A test that needs one of the others
// has to supply it here.
const CustomObjectGame kRecordingGame = {
    [](const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t spawnFlags) -> ActorRecord* {
        // The position is copied by value, because the pointer belongs to the caller and may not
        // outlive the call.
        sCreated.push_back({ descriptor->actorId, *position, yaw, spawnFlags });
        return &sActor;
    },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

class GameplayToolsTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        const auto context = Corran::Context::GetInstance();
        context->InitConfiguration();
        context->InitConsoleVariables();
        sCreated.clear();
        sActor = {};
        CustomObjectGame_Use(&kRecordingGame);
    }
    void TearDown() override {
        CustomObjectGame_Use(nullptr);
        // The selection is global, and the window test expects to find 96 ticked at its start.
        GameplayTools_SelectWimbit(96);
        CVarClear("gDeveloperTools.FlagTrace");
        GameStateTest::TearDown();
    }
};

TEST_F(GameplayToolsTest, AddAllConsumablesSetsTheFourCountersOnTheGameThreadEvenWhenHigher) {
    // Item 13 starts below its target and item 28 above it. Ending at 100 and 25 shows that the
    // counters are set, neither added to nor only raised.
    gamestate_item_set(13, 30);
    gamestate_item_set(28, 90);
    GameplayTools_PostAddConsumables();
    EXPECT_EQ(gamestate_item_get(28), 90) << "nothing changes before the game thread's turn";
    Game_DrainGameThreadTasks();
    EXPECT_EQ(gamestate_item_get(13), 100);
    EXPECT_EQ(gamestate_item_get(15), 50);
    EXPECT_EQ(gamestate_item_get(16), 10);
    EXPECT_EQ(gamestate_item_get(28), 25);
}

TEST_F(GameplayToolsTest, UnlockMovesLearnsAbilitiesUpToEighteenAndMarksEveryHintShown) {
    // Bit 21 lies outside the abilities being granted and must survive, so the unlock has to add
    // to the mask, not replace it.
    ability_learned_mask_set(1u << 21);
    ability_hint_shown_mask_set(0);
    GameplayTools_PostUnlockMoves();
    Game_DrainGameThreadTasks();
    // 0x7FFFF is bits 0 to 18, the nineteen abilities up to and including number 18.
    EXPECT_EQ(ability_learned_mask_get(), 0x7FFFFu | (1u << 21));
    for (int32_t hint = 0; hint < 32; ++hint) {
        EXPECT_NE(ability_hint_shown_test(hint), 0) << hint;
    }
}

TEST_F(GameplayToolsTest, SpawnsCarryTheirNumberOntoTheNewActor) {
    struct Case {
        int32_t actorId;
        int32_t value;
        uint32_t local0;
        uint32_t local1;
        uint32_t optionWord;
    };
    const std::vector<Case> cases = {
        { 70, 42, 0, 42, 0x12345 },             // plinket: the piece index
        { 71, 24, 24, 0, 0x12345 },             // honeycomb: the collectible id
        { 45, 115, 115, 0, 0x12345 },           // token: the collectible id
        { 606, 5, 0, 0, (5u << 23) | 0x12345 }, // egg: the kind in the top bits
        { 81, 7, 0, 0, 0x12345 },               // note: no number
    };
    for (const Case& c : cases) {
        sActor = {};
        // For the egg, the top nine bits (23 to 31) start all set, so the kind must replace them;
        // merely OR-ing it in would leave them set. Kind 5 gives 5 << 23 = 0x2800000, and with the
        // untouched low bits 0x2812345.
        sActor.optionWord = 0xFF800000u | 0x12345;
        // The other actors start without the top bits, and their option word must come out
        // unchanged.
        if (c.actorId != 606) {
            sActor.optionWord = 0x12345;
        }
        GameplayTools_PostSpawn({ c.actorId, { 10, 700, -200 }, c.value });
        Game_DrainGameThreadTasks();
        // Fatal on purpose: back() on an empty vector is undefined.
        ASSERT_FALSE(sCreated.empty()) << c.actorId;
        EXPECT_EQ(sCreated.back().actorId, c.actorId);
        EXPECT_EQ(sCreated.back().position.y, 700);
        EXPECT_EQ(sCreated.back().yaw, 0);
        EXPECT_EQ(sActor.local[0], c.local0) << c.actorId;
        EXPECT_EQ(sActor.local[1], c.local1) << c.actorId;
        EXPECT_EQ(sActor.optionWord, c.optionWord) << c.actorId;
    }
    EXPECT_EQ(sCreated[0].spawnFlags, 0x2000C0u);
}

TEST_F(GameplayToolsTest, ThePinkBoxMakesSpawnWimbitCreateActor97AndUnticksTheOthers) {
    qztest::FakeGameServices game;
    game.player = { 100.9f, -20.5f, 3.0f };
    qztest::HeadlessShell shell;
    auto window = std::make_shared<GameplayToolsWindow>("gOpenWindows.GameplayTools", "Gameplay Tools",
                                                        ImVec2(480, 600));
    shell.Bind({ window });
    EXPECT_TRUE(WimbitSpawnChoices.at(96).selected);
    EXPECT_TRUE(JubbEggSpawnChoices.at(1).selected);
    window->Show();
    shell.Steps(2);
    ASSERT_NE(ImGui::FindWindowByName("Gameplay Tools"), nullptr);

    GameplayTools_SelectWimbit(97);
    // Every choice is visited, so the test catches an old tick left behind as well as a missing
    // new one.
    for (const auto& [id, choice] : WimbitSpawnChoices) {
        EXPECT_EQ(choice.selected, id == 97) << id;
    }
    // The actor comes from the current selection, which ties the ticked box to what is created.
    GameplayTools_PostSpawn({ GameplayTools_SelectedWimbit(), { 100, -20, 3 }, 0 });
    Game_DrainGameThreadTasks();
    ASSERT_EQ(sCreated.size(), 1u);
    EXPECT_EQ(sCreated[0].actorId, 97);
    EXPECT_EQ(sCreated[0].position.x, 100);
    EXPECT_EQ(sCreated[0].position.z, 3);
}

TEST_F(GameplayToolsTest, FlagSpaceAndCallStacksShowOnlyWhileTracing) {
    qztest::HeadlessImGui gui;
    for (const int32_t tracing : { 0, 1 }) {
        CVarSetInteger("gDeveloperTools.FlagTrace", tracing);
        const std::string text = gui.LoggedText([] { DrawFlagTracerSettings(); });
        EXPECT_NE(text.find("Trace Flag Writes"), std::string::npos) << tracing;
        // Comparing two booleans checks both directions: the text must be there when tracing is on
        // and absent when it is off.
        EXPECT_EQ(text.find("Flag Space") != std::string::npos, tracing != 0) << text;
        EXPECT_EQ(text.find("Include Call Stacks") != std::string::npos, tracing != 0) << text;
    }
}

} // namespace

}  // namespace gameplay_tools_test
