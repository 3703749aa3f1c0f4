// Jelvitch's behaviours: the watcher's turn, the locked warp, the eggs' noise and the
// watched dialogs, driven through the game's questions and events.
#include "RomhackFixture.h"

#include "core2/actor/actor_record.h"
#include "core2/gc/pausemenu.h"
#include "support/FakeGameServices.h"

#include "libquillon/bridge/eventbridge.h"

namespace jelvitch_test {

namespace {

using qztest::Hack;
using Calls = std::vector<std::string>;

// Angles in degrees: a is the present one and t the target. The step is f / 2 of the shorter
// difference, so 0.5 moves a quarter of the way, and 100 towards 0 at 0.67 moves 100 * 0.335 =
// 33.5, down to 66.5.
struct ApproachCase {
    float a, t, f;
    float expected;
};

// From 350 to 10 the short way is +20, so a quarter gives 355. From 90 to 300 the difference of
// 210 becomes -150, and a quarter of that, -37.5, gives 52.5. The two rows that are half a degree
// apart stay where they are.
TEST(JelvitchApproach, MovesAQuarterOfTheShorterWayPerUpdate) {
    const ApproachCase cases[] = {
        { 350, 10, 0.5f, 355 },
        { 10, 350, 0.5f, 5 },
        { 90, 300, 0.5f, 52.5f },
        { 0, 0.5f, 0.5f, 0 },
        { 359.5f, 0, 0.5f, 359.5f },
        { 200, 200, 0.5f, 200 },
        // Below -180 the difference goes the short way round too.
        { 170, 190, 0.5f, 175 },
        { 100, 0, 0.67f, 66.5f },
    };
    for (const ApproachCase& c : cases) {
        EXPECT_NEAR(Jelvitch_ApproachAngle(c.a, c.t, c.f), c.expected, 1e-3f) << c.a << " -> " << c.t;
    }
}

constexpr int32_t kWatcher = 246;

// Starts every test with the hack registered and no game config mounted. The watcher is a bare
// record that takes part only when a test sends its tick.
class JelvitchTest : public qztest::RomhackTest {
  protected:
    void SetUp() override {
        RomhackTest::SetUp();
        Mount(nullptr);
        // Registration follows the base fixture's setup and the mount, so the hooks are in place
        // before the test body asks anything.
        Jelvitch_Register();
        // The id is packed above the low ACTOR_ID_SHIFT bits of the word, so it has to be shifted
        // into place for the tick handler to recognise the actor.
        watcher.idWord = static_cast<uint32_t>(kWatcher) << ACTOR_ID_SHIFT;
    }

    static bool Ask(int32_t id, bool answer, std::initializer_list<uint64_t> extras) {
        return PortEnhancements_VanillaBehaviorSlots(id, answer ? 1 : 0, extras.begin(),
                                                     static_cast<int32_t>(extras.size()));
    }
    static uint64_t Pointer(const void* value) { return reinterpret_cast<uintptr_t>(value); }
    static void Frame() {
        // One game frame, with no payload beyond the plain arguments.
        PortEventArgs frame = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
    }
    void WatcherUpdate() {
        // One tick for the watcher, which updates its yaw and whether it sees the player. The
        // record is passed by address, so the turn lands in the fixture's own watcher.
        ActorEventArgs tick = { false, &watcher };
        EventSystemCallEvent(PortEventIds::OnActorTick, &tick, __FILE__, __LINE__, "test");
    }

    // Holds the map, player position and flags that the hack reads; a test writes them before it
    // sends an event.
    qztest::FakeGameServices game;
    ActorRecord watcher {};
};

TEST_F(JelvitchTest, Warp170WaitsForFlag56) {
    EXPECT_FALSE(Ask(107, true, { 170 }));
    // The neighbouring warp shows that the lock is tied to 170 and not to the question as a whole.
    EXPECT_TRUE(Ask(107, true, { 171 }));
    game.flags[{ GAME_FLAG_PROGRESS, 56 }] = 1;
    EXPECT_TRUE(Ask(107, true, { 170 }));
}

TEST_F(JelvitchTest, ALoudEggIsLouderAndAddsNoise) {
    // The hook is given the bare address of this struct, whose single field is the volume it
    // raises by 8000.
    struct {
        int32_t volume = 20000;
    } shot;
    EXPECT_TRUE(Ask(104, true, { 1, Pointer(&shot) }));
    EXPECT_EQ(shot.volume, 28000);
    // A jump in the stealth zone (outside its inner range) then carries the penalty.
    game.map = 60;
    game.player = { -200, 0, 0 };
    Hack().moveState = 9;
    Frame();
    EXPECT_GE(StealthNoise_Level(), 0.65f);
    EXPECT_LT(StealthNoise_Level(), 0.72f);
}

TEST_F(JelvitchTest, SpawnInLevel1GoesToTheStartOfMap40) {
    Hack().level = 1;
    // The extras are the map and the exit asked for. The answer is false in both levels because
    // the hook makes the map change request itself; in level 1 it puts map 40, exit 2 in their
    // place.
    EXPECT_FALSE(Ask(103, true, { 12, 4 }));
    Hack().level = 3;
    EXPECT_FALSE(Ask(103, true, { 12, 4 }));
    EXPECT_EQ(Hack().calls,
              (Calls { "gameloop_map_change_request(40, 2, 1)", "gameloop_map_change_request(12, 4, 1)" }));
}

// One position of the watcher with the dialog calls it should lead to; an empty list means that no
// dialog opens.
struct WatchedCase {
    const char* name;
    bool flag56;
    // Where the watcher stands, facing +z.
    Vec3f watcher;
    Calls dialogs;
};

class JelvitchWatched : public JelvitchTest, public testing::WithParamInterface<WatchedCase> {};

TEST_P(JelvitchWatched, TheWatchedDialogOpensOnlyWhileTheWatcherSees) {
    game.map = 27;
    // Fixed for all cases: the watcher is moved around the player, so its z against -360 decides
    // whether the player is in front of it.
    game.player = { 0, 720, -360 };
    game.flags[{ GAME_FLAG_PROGRESS, 56 }] = GetParam().flag56 ? 1 : 0;
    watcher.position = GetParam().watcher;
    // The tick comes before the frame, because the tick settles what the watcher sees and the
    // frame then acts on it.
    WatcherUpdate();
    Frame();
    EXPECT_EQ(Hack().calls, GetParam().dialogs);
}

// At z -1000 the player is 640 ahead. At z 0 the player is 360 behind. From (-500, -300) the
// player lies 500 to the side and 60 back, about 97 degrees off the facing and so outside the 80.
// Flag 56 picks between dialogs 2579 and 2685.
INSTANTIATE_TEST_SUITE_P(
    Watcher, JelvitchWatched,
    testing::Values(WatchedCase { "SeesFlagClear", false, { 0, 700, -1000 }, { "dialog_start(2579, 11, -15)" } },
                    WatchedCase { "SeesFlagSet", true, { 0, 700, -1000 }, { "dialog_start(2685, 11, -15)" } },
                    WatchedCase { "BehindIt", false, { 0, 700, 0 }, {} },
                    WatchedCase { "AsideBeyond80Degrees", false, { -500, 700, -300 }, {} }),
    [](const testing::TestParamInfo<WatchedCase>& info) { return info.param.name; });

TEST_F(JelvitchTest, TheWatcherTurnsTowardThePlayerItSees) {
    game.map = 27;
    watcher.position = { 0, 700, 0 };
    // Ahead and to the side: 45 degrees off its facing.
    game.player = { 400, 700, 400 };
    WatcherUpdate();
    EXPECT_TRUE(Jelvitch_WatcherSees());
    // Starting from yaw 0, a quarter of the 45 degrees is 11.25.
    EXPECT_NEAR(watcher.yaw, 11.25f, 1e-3f);
    game.player = { 0, 700, -400 };
    WatcherUpdate();
    EXPECT_FALSE(Jelvitch_WatcherSees());
    // With the player behind, the watcher turns back towards yaw 0, again by a quarter of what is
    // left: 11.25 * 0.75 = 8.4375.
    EXPECT_NEAR(watcher.yaw, 11.25f * 0.75f, 1e-3f);
}


// Where the totals title comes to rest after dropping in, and where it rises back to.
std::pair<int32_t, int32_t> TitleBounce() {
    // The title starts above its place, at y -16, which is also where the rise has to end.
    PauseTitleBounce bounce = { 0xFF, -16 };
    // The step returns true while the title still moves, so the empty loop runs it to rest.
    while (pausemenu_title_bounce_step(&bounce, true)) {
    }
    // Kept now, since the second loop changes y again.
    const int32_t rest = bounce.y;
    while (pausemenu_title_bounce_step(&bounce, false)) {
    }
    return { rest, bounce.y };
}

TEST_F(JelvitchTest, TheTotalsTitleRestsLowerOverTheMovedRows) {
    EXPECT_EQ(TitleBounce(), std::make_pair(26, -16));
    // Without the hack the title rests at 20, 6 higher than with it; the start and end at -16 are
    // the same in both.
    HackShared_Reset();
    EXPECT_EQ(TitleBounce(), std::make_pair(20, -16));
}

} // namespace

// propBit is the bit expected on top of the prop's own flags, and counter the expected low half of
// animWord.
struct StarCase {
    const char* name;
    int32_t map;
    bool flag56;
    bool answer;
    uint16_t propBit;
    uint32_t counter;
};

class JelvitchStar : public JelvitchTest, public testing::WithParamInterface<StarCase> {};

TEST_P(JelvitchStar, TheStarOfMap27FollowsFlag56) {
    Prop prop {};
    // A bit that is already set, to show that the hook adds to the flags and does not replace
    // them.
    prop.flags = 0x0800;
    ActorMarker marker {};
    marker.prop = &prop;
    ActorRecord star {};
    star.marker = &marker;
    // The upper half, 0xABCD, must survive: the hook may change the low 16 bits only.
    star.animWord = 0xABCD0000u | 0x2F5u;
    game.map = GetParam().map;
    game.flags[{ GAME_FLAG_PROGRESS, 56 }] = GetParam().flag56 ? 1 : 0;
    // False means that the hook has handled the star itself; on another map it leaves both the
    // answer and the record alone.
    EXPECT_EQ(Ask(117, true, { Pointer(&star) }), GetParam().answer);
    EXPECT_EQ(prop.flags, 0x0800 | GetParam().propBit);
    EXPECT_EQ(star.animWord, 0xABCD0000u | GetParam().counter);
}

// With flag 56 clear the counter is set to 1 and the prop gains no bit. With it set, the counter
// goes to 0 and bit 0x1000 is added.
INSTANTIATE_TEST_SUITE_P(Star, JelvitchStar,
                         testing::Values(StarCase { "Closed", 27, false, false, 0, 1 },
                                         StarCase { "Open", 27, true, false, 0x1000, 0 },
                                         StarCase { "OtherMap", 28, true, true, 0, 0x2F5 }),
                         [](const testing::TestParamInfo<StarCase>& info) { return info.param.name; });

TEST_F(JelvitchTest, AStarWithoutItsPropKeepsItsOwnHandling) {
    game.map = 27;
    ActorMarker marker {};
    ActorRecord star {};
    // The marker is there but its prop is null, so the hook must check both links before it
    // touches the flags.
    star.marker = &marker;
    EXPECT_TRUE(Ask(117, true, { Pointer(&star) }));
    // A null star pointer must be let through in the same way.
    EXPECT_TRUE(Ask(117, true, { 0 }));
}

TEST_F(JelvitchTest, TheTotalsRowsMoveAndComeBackWhenTheHackEnds) {
    // Level exit 5 has map 111 while the hack is registered.
    const PauseLevelExit* unchanged = pausemenu_level_exit(5);
    ASSERT_NE(unchanged, nullptr);
    EXPECT_EQ(unchanged->map, 111);
    std::vector<int16_t> moved;
    // The fixture's setup has already moved the rows, so they are read here without any further
    // step.
    for (int32_t row = 0; row < 4; row++) {
        moved.push_back(pausemenu_totals_row_y(row));
    }
    EXPECT_EQ(moved, (std::vector<int16_t> { 46, 85, -100, 122 }));
    HackShared_Reset();
    std::vector<int16_t> restored;
    for (int32_t row = 0; row < 4; row++) {
        restored.push_back(pausemenu_totals_row_y(row));
    }
    // The reset brings back the evenly spaced rows, 36 apart.
    EXPECT_EQ(restored, (std::vector<int16_t> { 30, 66, 102, 138 }));
}

}  // namespace jelvitch_test
