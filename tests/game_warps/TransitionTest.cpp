// Screen transitions: the map table's entry and exit records, the listener's choice
// of record, follow-up kinds and when a transition counts as busy.
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/gc/pendingwarp.h"
#include "core2/gc/transition.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/map/gsworld.h"
#include "core2/zv/playermodule.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/GameLoopHarness.h"
#include "support/PlayerOnMap.h"
#include "WarpsFixture.h"

#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qztest {
namespace transition_test {

namespace {

// Steps screen transitions by hand, with Update advancing their time and Draw rendering them into
// the fixture's buffers. A listener notes which record each map start proposes and can replace it
// through the pointer in the event. The tests then tell idle, active and busy apart: a transition
// can be active without being busy. The listener's notes and replacement are file-level state, so
// SetUp resets them before each test.
constexpr int32_t kHookEntry = 101;
constexpr int32_t kHookExit = 102;

// One question put to the listener, with the id as proposed, before any replacement.
struct Asked {
    int32_t behaviour;
    int32_t map;
    int32_t id;
};

std::vector<Asked> sAsked;
// Zero leaves the proposed record alone.
int32_t sReplacementId = 0;

// Behaviours other than the two hooks pass through untouched. For those two, the first extra
// argument is the map and the last is a pointer to the record id, so writing through it changes
// the caller's choice.
void Answer(void* record) {
    auto* args = static_cast<VanillaBehaviorArgs*>(record);
    if (args->behaviourId != kHookEntry && args->behaviourId != kHookExit) {
        return;
    }
    auto* id = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, args->argCount - 1));
    sAsked.push_back({ args->behaviourId, PortEnhancements_ExtraInt(args, 0), *id });
    if (sReplacementId != 0) {
        *id = sReplacementId;
    }
}

class TransitionTest : public WarpsTest {
  protected:
    void SetUp() override {
        WarpsTest::SetUp();
        sAsked.clear();
        sReplacementId = 0;
        EventSystemRegisterListener(PortEventIds::VanillaBehavior, Answer, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
        frametime_set_step(1.0f / 30.0f);
        transition_init();
        Seams().screenTransitions = true;
    }
    void TearDown() override {
        // Drops whatever transition the test left running, such as a hold screen, which does not
        // end by itself.
        transition_init();
        frametime_reset();
        Seams().currentMap.reset();
        Seams().screenTransitions = false;
        WarpsTest::TearDown();
    }

    // A frame is 1/30 s here, so 30 frames make one second.
    static void Update(int frames) {
        for (int i = 0; i < frames; i++) {
            transition_update();
        }
    }

    // Drawing is part of the state under test, since a hold screen stays busy until it has been
    // drawn twice. Each call writes from the start of the buffers again.
    void Draw() {
        Gfx* gfx = mGfx.data();
        Mtx* mtx = mMtx.data();
        Vtx* vtx = mVtx.data();
        transition_draw(&gfx, &mtx, &vtx);
        ASSERT_LT(gfx - mGfx.data(), static_cast<ptrdiff_t>(mGfx.size()));
    }

  private:
    std::vector<Gfx> mGfx = std::vector<Gfx>(8192);
    std::vector<Mtx> mMtx = std::vector<Mtx>(512);
    std::vector<Vtx> mVtx = std::vector<Vtx>(512);
};

TEST_F(TransitionTest, EachMapTakesItsRowsRecordsAndOtherMapsTheDefaultRow) {
    struct Row {
        int32_t map, entry, exit;
    };
    // Map 50 has no row of its own and so shows the default pair, 5 for entry and 6 for exit.
    const Row rows[] = { { 50, 5, 6 },    { 1, 5, 6 },     { 32, 18, 19 },  { 31, 21, 9 },
                         { 138, 1, 2 },   { 151, 8, 20 },  { 137, 11, 10 }, { 153, 18, 10 } };
    for (const Row& row : rows) {
        Seams().currentMap = row.map;
        // Emptied for each row, so index 0 is this map's entry and index 1 its exit.
        sAsked.clear();
        transition_start_map_in();
        transition_start_map_out();
        ASSERT_EQ(sAsked.size(), 2u);
        EXPECT_EQ(sAsked[0].behaviour, kHookEntry);
        EXPECT_EQ(sAsked[0].map, row.map);
        EXPECT_EQ(sAsked[0].id, row.entry) << "map " << row.map;
        EXPECT_EQ(sAsked[1].behaviour, kHookExit);
        EXPECT_EQ(sAsked[1].id, row.exit) << "map " << row.map;
    }
}

TEST_F(TransitionTest, AMapWithoutRowClosesInOverTwoAndAHalfSecondsAndOpensOutToTheHoldScreen) {
    Seams().currentMap = 50;
    transition_start_map_in();
    EXPECT_TRUE(transition_is_active());
    EXPECT_FALSE(transition_is_busy()) << "a model closing in lets the game go on";
    // 74 frames are 2.47 s, just short of the 2.5 s; the two further frames below make 2.53 s.
    Update(74);
    EXPECT_TRUE(transition_is_active());
    Update(2);
    EXPECT_TRUE(transition_is_idle()) << "record 5 ends after 2.5 s";

    transition_start_map_out();
    EXPECT_TRUE(transition_is_busy());
    // 28 frames are 0.93 s, just past the 0.9 s after which the hold screen takes over.
    Update(28);
    EXPECT_TRUE(transition_is_busy()) << "record 6 becomes the hold screen after 0.9 s";
    EXPECT_TRUE(transition_is_active());
    Draw();
    EXPECT_TRUE(transition_is_busy());
    Draw();
    EXPECT_FALSE(transition_is_busy()) << "the hold screen is drawn twice";
    EXPECT_TRUE(transition_is_active());
}

TEST_F(TransitionTest, AListenersRecordIsUsedAndAnUnlistedOneFallsBackToTheTables) {
    Seams().currentMap = 50;
    sReplacementId = 13;
    transition_start_map_in();
    EXPECT_FALSE(transition_is_busy());
    // 19 frames are 0.63 s, just past the fade's 0.6 s.
    Update(19);
    EXPECT_TRUE(transition_is_idle()) << "record 13 fades in over 0.6 s";

    sReplacementId = 99;
    transition_start_map_in();
    // One second tells the records apart: record 13 would have ended after 0.6 s, while record 5
    // runs for 2.5 s.
    Update(30);
    EXPECT_TRUE(transition_is_active()) << "record 5 still runs after one second";
}

TEST_F(TransitionTest, PresetElevenFadesToWhiteForOneAndAHalfSecondsThenHoldsTheWhiteScreen) {
    transition_start_preset(11);
    EXPECT_TRUE(transition_is_busy());
    // 44 frames are 1.47 s, so the fade is still running. The two draws that follow must not count
    // towards the hold screen, which appears only after the next two updates, at 1.53 s.
    Update(44);
    Draw();
    Draw();
    EXPECT_TRUE(transition_is_busy()) << "still fading to white";
    Update(2);
    EXPECT_TRUE(transition_is_busy()) << "the white hold screen has not been drawn yet";
    Draw();
    Draw();
    EXPECT_FALSE(transition_is_busy());
    EXPECT_TRUE(transition_is_active());
}

TEST_F(TransitionTest, FadesFromBlackAndWhiteAreNotBusyAndEndIdle) {
    for (int32_t preset : { 6, 10 }) {
        transition_start_preset(preset);
        EXPECT_FALSE(transition_is_busy()) << "preset " << preset;
        Update(40);
        EXPECT_TRUE(transition_is_idle()) << "preset " << preset;
    }
    transition_start_preset(12);
    // 12 and -1 are the nearest values outside the range. Preset 10 has already ended idle, so any
    // activity here would come from these calls.
    transition_start_preset(-1);
    EXPECT_TRUE(transition_is_idle()) << "presets outside 0 to 11 start nothing";
}

TEST_F(TransitionTest, AFadeToBlackHoldsTheScreenAfterwards) {
    Seams().currentMap = 138;
    transition_start_map_out();
    EXPECT_TRUE(transition_is_busy());
    // Four frames, 0.13 s, are enough for map 138's exit record to reach its hold screen.
    Update(4);
    Draw();
    Draw();
    EXPECT_FALSE(transition_is_busy());
    EXPECT_TRUE(transition_is_active()) << "the hold screen stays until the next start";
}

TEST_F(TransitionTest, ModelTransitionsPlayTheirTrackUnlessAWarpIsUnderWay) {
    // The music calls are looked up in the seam log, so sound logging has to be on; it is switched
    // off again at the end.
    Seams().logSounds = true;
    struct Case {
        int32_t preset;
        const char* track;
    };
    const Case cases[] = { { 7, "music_track_play_default(78)" },
                           { 8, "music_track_play_default(79)" },
                           { 0, nullptr },
                           { 6, nullptr } };
    for (const Case& c : cases) {
        SeamLog::Clear();
        transition_start_preset(c.preset);
        const auto calls = SeamLog::Calls();
        // Matches any track by prefix, so presets 0 and 6 fail on whatever music they might start;
        // the exact track is compared separately.
        const bool played = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
                                return call.rfind("music_track_play_default", 0) == 0;
                            }) != calls.end();
        EXPECT_EQ(played, c.track != nullptr) << "preset " << c.preset;
        if (c.track != nullptr) {
            EXPECT_NE(std::find(calls.begin(), calls.end(), c.track), calls.end()) << "preset " << c.preset;
        }
    }
    delaycall_init();
    // The 100 s delay keeps the warp pending throughout the two starts below. The delayed calls
    // are set up first because the request relies on them.
    warp_request(100.0f, 110, 49, 10, 7, 0);
    SeamLog::Clear();
    transition_start_preset(7);
    transition_start_preset(8);
    const auto pending = SeamLog::Calls();
    EXPECT_EQ(std::count_if(pending.begin(), pending.end(),
                            [](const std::string& call) { return call.rfind("music_", 0) == 0; }),
              0)
        << "no track while a warp is pending";
    warp_clear();
    delaycall_free();
    Seams().logSounds = false;
}

// The picture's transitions hide the player and hold the world while they run. Entering
// a world from its picture (preset 1), the world goes on when the picture has closed in
// and the player, who stayed in the world, shows again.
TEST_F(TransitionTest, APictureTransitionHidesThePlayerWhileItRunsAndShowsItAfter) {
    StartPlayerOnMap();
    for (int32_t preset : { 1, 2 }) {
        // Preset 1 is still running and hiding the player when preset 2's turn comes, so both
        // states are put back before each start.
        player_visible_set();
        player_hidden_set(false);
        transition_start_preset(preset);
        Update(3);
        EXPECT_TRUE(player_hidden()) << "preset " << preset;
        EXPECT_FALSE(gsworld_update_enabled()) << "preset " << preset;
        // Hidden and visible are separate states: the transition hides the player without clearing
        // its visibility.
        EXPECT_TRUE(player_visible()) << "preset " << preset << ": the player stays in the world";
    }
    transition_start_preset(1);
    // The limit of 150 frames, 5 s, turns a transition that never ends into a failed check instead
    // of an endless loop.
    for (int frame = 0; frame < 150 && !transition_is_idle(); frame++) {
        Update(1);
    }
    EXPECT_TRUE(transition_is_idle());
    EXPECT_TRUE(gsworld_update_enabled());
    EXPECT_FALSE(player_hidden());
    EXPECT_TRUE(player_visible());
}

} // namespace

}  // namespace transition_test
} // namespace qztest
