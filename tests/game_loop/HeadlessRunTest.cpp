// The game turned over headless on an empty map: boot on map 31, play, a pause opened
// by START after 0.6 seconds of play and closed by the pause menu, a map change by
// request, and a display list presented through the interpreter every drawn frame.
#include "core1/init.h"
#include "core1/joy.h"
#include "core1/stopnjubb.h"
#include "core2/state/delaycall.h"
#include "core2/state/gameloop.h"
#include "core2/gc/pausemenu_internal.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/map/gsworld.h"
#include "core2/zv/playermodule.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/CachedAssets.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/ModelImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace headless_run_test {

namespace {

using testing::ElementsAre;

std::mutex sTraceMutex;
std::vector<int32_t> sModes;

void RecordMode(void*) {
    std::lock_guard lock(sTraceMutex);
    sModes.push_back(gameloop_mode_get());
}

std::vector<int32_t> ModeTrace() {
    std::lock_guard lock(sTraceMutex);
    return sModes;
}

// The maps the player comes to, 31 and 32, as flat floors with an entrance: there he is
// placed and in play, which the pause asks for.
void FloorsWithEntrances() {
    for (const int32_t map : { 31, 32 }) {
        auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
        kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
        qztest::Seams().kitMaps[map] = std::move(kit);
    }
}

// Collapses runs of one mode into one entry.
std::vector<int32_t> Runs(const std::vector<int32_t>& modes) {
    std::vector<int32_t> runs;
    for (int32_t mode : modes) {
        if (runs.empty() || runs.back() != mode) {
            runs.push_back(mode);
        }
    }
    return runs;
}

TEST(HeadlessRunTest, PlaysPausesUnpausesAndChangesMap) {
    qztest::GameLoopHarness game;
    FloorsWithEntrances();
    sModes.clear();
    EventSystemRegisterListener(PortEventIds::GameFrameUpdate, RecordMode, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);

    game.Boot();
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_EQ(map_current_id(), 31);
    EXPECT_EQ(qztest::SeamLog::Calls({ "OnMapLoad", "OnMapLoaded", "world_reset" }),
              (std::vector<std::string> { "world_reset(31)", "OnMapLoad(0, 31, 0)" }));

    // START early in play does not pause.
    ASSERT_TRUE(game.RunTurns(8));
    ASSERT_TRUE(game.Press(PAD_BIT_START, 3));
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);

    // Past 0.6 seconds it does.
    ASSERT_TRUE(game.RunTurns(10));
    ASSERT_TRUE(game.Press(PAD_BIT_START, 3));
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PAUSE);

    qztest::Seams().pauseMenuCloses = true;
    ASSERT_TRUE(game.RunTurns(2));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);

    game.OnGameThread([] { gameloop_map_change_request(32, 1, 0); });
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_EQ(map_current_id(), 32);
    EXPECT_EQ(map_current_entrance(), 1);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);

    EXPECT_EQ(qztest::SeamLog::Calls({ "OnMapLoad", "OnMapLoaded", "world_reset" }),
              (std::vector<std::string> { "world_reset(31)", "OnMapLoad(0, 31, 0)", "OnMapLoad(31, 32, 1)",
                                          "OnMapLoaded(31, 32, 1)" }));
    EXPECT_THAT(Runs(ModeTrace()), ElementsAre(3, 4, 3));

    // Every turn but the one that changed the map drew a frame, and every frame ran
    // through the interpreter without an unknown command.
    EXPECT_EQ(game.Turns(), 33);
    EXPECT_EQ(game.Presented(), 32);
    for (int commands : game.PresentedCommandCounts()) {
        EXPECT_GT(commands, 2);
    }
    EXPECT_THAT(game.UnknownCommandLines(), testing::IsEmpty());
}

} // namespace

namespace {

std::atomic<int> sDelayedRuns { 0 };

void CountDelayedRun(void) {
    sDelayedRuns++;
}

// START after more than 0.6 seconds of play, and a few turns after it.
void PressStartAfterPlay(qztest::GameLoopHarness& game) {
    ASSERT_TRUE(game.RunTurns(25));
    ASSERT_TRUE(game.Press(PAD_BIT_START, 3));
    ASSERT_TRUE(game.RunTurns(3));
}

// Opens the pause.
void Pause(qztest::GameLoopHarness& game) {
    PressStartAfterPlay(game);
    ASSERT_EQ(gameloop_mode_get(), GAME_MODE_PAUSE);
}

TEST(PauseTest, PauseAndUnpauseSoundsMusicAndWorldUpdates) {
    qztest::GameLoopHarness game;
    FloorsWithEntrances();
    game.Boot();
    qztest::SeamLog::Clear();
    Pause(game);
    EXPECT_FALSE(gsworld_update_enabled());
    EXPECT_THAT(qztest::SeamLog::Calls({ "sfx_play_packed", "music_all_fade_request", "music_slot5_set_track",
                                         "pausemenu_open" }),
                ElementsAre("sfx_play_packed(0x8CBFF8C9)", "music_all_fade_request(0, 2000, 3)",
                            "music_slot5_set_track(111)", "pausemenu_open"));

    qztest::SeamLog::Clear();
    qztest::Seams().pauseMenuCloses = true;
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_TRUE(gsworld_update_enabled());
    EXPECT_TRUE(gsworld_draw_enabled());
    EXPECT_THAT(qztest::SeamLog::Calls({ "sfx_play_packed", "music_all_fade_request", "music_slot5_stop",
                                         "pausemenu_free" }),
                ElementsAre("sfx_play_packed(0x731FF8C9)", "music_all_fade_request(-1, 2000, 3)", "music_slot5_stop",
                            "pausemenu_free"));
    // Entering play from the pause keeps the world state as it was.
    EXPECT_THAT(qztest::SeamLog::Calls({ "camera_set_world_state" }), testing::IsEmpty());
    EXPECT_EQ(gsworld_state_get(), WORLD_STATE_ACTIVE);
}

TEST(PauseTest, TheWorldStopsDrawingBehindTheHeldCaptureUntilThePauseEnds) {
    qztest::GameLoopHarness game;
    FloorsWithEntrances();
    game.Boot();
    Pause(game);
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_FALSE(gsworld_draw_enabled()) << "the captured frame stands in for the world";

    qztest::Seams().pauseMenuCloses = true;
    ASSERT_TRUE(game.RunTurns(2));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_TRUE(gsworld_draw_enabled());

    // A second pause captures anew.
    qztest::Seams().pauseMenuCloses = false;
    Pause(game);
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_FALSE(gsworld_draw_enabled());
    EXPECT_THAT(game.UnknownCommandLines(), testing::IsEmpty());
}

std::atomic<bool> sSecretItemsRefused { false };

void AnswerSecretItems(void* record) {
    auto* args = static_cast<VanillaBehaviorArgs*>(record);
    if (args->behaviourId == 93 && sSecretItemsRefused) {
        *args->result = false;
    }
}

// The six items' model: selector slots 1 to 6, each with one display list of its own.
std::vector<uint8_t> SecretItemsModel() {
    using qztest::Fields16;
    qztest::ModelImage image(100, 100, 6, { 0.0f, 0.0f, 0.0f });
    uint32_t previous = 0;
    for (int16_t slot = 1; slot <= 6; slot++) {
        const uint32_t selector = image.Node(12, Fields16({ 1, slot, 0, 0 }));
        const uint32_t child = image.Node(3, Fields16({ static_cast<int16_t>(slot - 1), 0 }));
        image.Put<int32_t>(selector, 12, static_cast<int32_t>(child - selector));
        if (previous == 0) {
            image.Geometry(selector);
        } else {
            image.Link(previous, selector);
        }
        previous = selector;
    }
    return image.Bytes();
}

std::vector<uint8_t> SeventhItemModel() {
    qztest::ModelImage image(100, 100, 1, { 0.0f, 0.0f, 0.0f });
    image.Geometry(image.Node(3, qztest::Fields16({ 0, 0 })));
    return image.Bytes();
}

// The items' spin angles, read on the game thread; a turn runs to read them.
std::vector<int16_t> SecretAngles(qztest::GameLoopHarness& game) {
    static std::vector<int16_t> angles;
    angles.clear();
    game.OnGameThread([] { angles.assign(std::begin(gPauseMenu.secretAngle), std::end(gPauseMenu.secretAngle)); });
    EXPECT_TRUE(game.RunTurns(1));
    EXPECT_EQ(angles.size(), static_cast<size_t>(PAUSE_SECRET_ITEMS));
    return angles;
}

TEST(PauseTest, OnlyHeldSecretItemsSpinOnTheirPageAndTheHookKeepsThemAway) {
    static std::vector<uint8_t> items = SecretItemsModel();
    static std::vector<uint8_t> seventh = SeventhItemModel();
    sSecretItemsRefused = false;
    qztest::GameLoopHarness game;
    FloorsWithEntrances();
    game.Boot();
    Pause(game);
    game.OnGameThread([] {
        EventSystemRegisterListener(PortEventIds::VanillaBehavior, AnswerSecretItems, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        for (int32_t item = 1; item <= PAUSE_SECRET_ITEMS; item++) {
            secretitem_set(item, 0, item == 2 || item == PAUSE_SECRET_ITEMS ? 1 : 0);
        }
        // The page's models, fetched through the asset cache and the model check.
        gPauseMenu.secretModels[0] = qztest::CacheModel(1293, items);
        gPauseMenu.secretModels[1] = qztest::CacheModel(1292, seventh);
        EXPECT_NE(gPauseMenu.secretModels[0], nullptr);
        EXPECT_NE(gPauseMenu.secretModels[1], nullptr);
        gPauseMenu.secretShown = 1;
        gPauseMenu.secretAlpha = 255;
        for (int32_t entry = 0; entry < PAUSE_SECRET_ITEMS; entry++) {
            gPauseMenu.secretAngle[entry] = 0;
            gPauseMenu.secretSpeed[entry] = 600;
        }
    });
    ASSERT_TRUE(game.RunTurns(3));
    const std::vector<int16_t> angles = SecretAngles(game);
    ASSERT_EQ(angles.size(), static_cast<size_t>(PAUSE_SECRET_ITEMS));
    // Item 2 spins on its own entry, the seventh on the first one; the rest stand still.
    for (int32_t entry = 0; entry < PAUSE_SECRET_ITEMS; entry++) {
        if (entry == 2 || entry == 0) {
            EXPECT_GT(angles[entry], 0) << entry;
            EXPECT_LT(angles[entry], 360) << entry;
        } else {
            EXPECT_EQ(angles[entry], 0) << entry;
        }
    }
    // The models' display lists (marker commands the interpreter does not know) were run.
    EXPECT_THAT(game.UnknownCommandLines(),
                testing::AllOf(testing::Not(testing::IsEmpty()),
                               testing::Each(testing::HasSubstr("Unhandled OP code: 0x5A"))));

    // Refused by the port, the items are not drawn and so do not turn.
    sSecretItemsRefused = true;
    ASSERT_TRUE(game.RunTurns(1));
    const std::vector<int16_t> before = SecretAngles(game);
    EXPECT_EQ(SecretAngles(game), before);
    sSecretItemsRefused = false;
}

TEST(PauseTest, DelayedCallsWaitThroughThePauseAndSurviveIt) {
    qztest::GameLoopHarness game;
    FloorsWithEntrances();
    game.Boot();
    Pause(game);
    sDelayedRuns = 0;
    game.OnGameThread([] { delay_call(0.0f, CountDelayedRun); });
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_EQ(sDelayedRuns.load(), 0);

    qztest::Seams().pauseMenuCloses = true;
    ASSERT_TRUE(game.RunTurns(2));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_EQ(sDelayedRuns.load(), 1);
}

TEST(PauseTest, NoPauseWhileThePlayerIsNotInPlayOrOnLevelZero) {
    qztest::GameLoopHarness game;
    FloorsWithEntrances();
    game.Boot();
    // Not in play: the player is not shown.
    game.OnGameThread([] { player_visible_clear(); });
    PressStartAfterPlay(game);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);

    qztest::Seams().levelOfMap[31] = 0;
    game.OnGameThread([] { gameloop_map_change_request_reset(31, 0, 0); });
    PressStartAfterPlay(game);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
}

// A scene holds the pause shut with a block of its own: START opens nothing until the
// block is lifted.
TEST(PauseTest, AHeldPauseBlockKeepsStartFromOpeningThePause) {
    qztest::GameLoopHarness game;
    FloorsWithEntrances();
    game.Boot();
    game.OnGameThread([] { pausemenu_block_adjust(0); });
    qztest::SeamLog::Clear();
    PressStartAfterPlay(game);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_EQ(qztest::SeamLog::Count("pausemenu_open"), 0u);

    game.OnGameThread([] { pausemenu_block_adjust(1); });
    Pause(game);
    EXPECT_EQ(qztest::SeamLog::Count("pausemenu_open"), 1u);
}

TEST(GameEndTest, StopRequestEndsTheGameAndUnloadsTheWorld) {
    qztest::GameLoopHarness game;
    game.Boot();
    ASSERT_TRUE(game.RunTurns(2));
    qztest::SeamLog::Clear();
    game.OnGameThread([] { gameloop_request_set(MODE_REQUEST_STOP); });
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(game_state_get(), CORE_STATE_STOPPED);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_CHANGING_MAP);
    EXPECT_THAT(qztest::SeamLog::Calls({ "gsworld_unload", "level_leave_cleanup", "world_leave_level" }),
                ElementsAre("gsworld_unload", "level_leave_cleanup(0)", "world_leave_level"));
}

} // namespace

}  // namespace headless_run_test
