// The swamp's eating contest on kit maps served as map 16: the quiz board's bout
// played in the crocodile form, scores and their extra life, the end of a bout, the
// holes' rising and sinking, Drasp's speed and bite, what co-op may impose and a field
// that lacks one of the three.
#include "PadPlay.h"
#include "SwampWorld.h"

#include "core1/joy.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapspecificflags.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/movestate.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace swamp_contest_test {

namespace {

using namespace swamptest;

constexpr int32_t kHealth = 20;
constexpr int32_t kLives = 22;
constexpr int32_t kCrocodile = 5;

using worldtest::Seen;

std::shared_ptr<qztest::WorldKitMap> Entry() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

// The player in the crocodile form, as the game changes it (the transformation interrupt),
// once the transformation has played out and set him down.
bool Crocodile(worldtest::WorldRun& world) {
    world.game.OnGameThread([] { player_interrupt_transform(kCrocodile); });
    const auto transforming = [] {
        return player_transform_get() != kCrocodile || player_movement_class() == MOVEMENT_CLASS_DRONE;
    };
    for (int frame = 0; frame < 400 && transforming(); frame++) {
        if (!world.Step()) {
            return false;
        }
    }
    return !transforming() && world.Step(10);
}

// B: the crocodile's bite, the movement that eats.
bool Bite(worldtest::WorldRun& world) {
    worldtest::PadPlay pad(world);
    return pad.Hold(PAD_BIT_B, 2);
}

// A bite played until the hole is eaten (its state 5), which its lunge reaches in a few
// frames; false when it is not.
bool BiteEats(worldtest::WorldRun& world, ActorRecord* hole) {
    constexpr int32_t kEaten = 5;
    if (!Bite(world)) {
        return false;
    }
    for (int frame = 0; frame < 10 && eatgame_get_hole_state(hole, nullptr) != kEaten; frame++) {
        if (!world.Step()) {
            return false;
        }
    }
    return eatgame_get_hole_state(hole, nullptr) == kEaten;
}

// The contest field with only the holes a case bites at, placed so that a bite reaches
// only the holes it is meant for, whatever rises on its own meanwhile.
std::shared_ptr<qztest::WorldKitMap> HolesAt(const std::vector<Vec3i>& holes) {
    Field field;
    field.holes = 0;
    auto kit = ContestKit(field);
    for (const Vec3i& at : holes) {
        kit->Spawn(kHole, at);
    }
    return kit;
}

// A hole whose Nomlet is rising or up, if any.
ActorRecord* RisenHole() {
    constexpr int32_t kRising = 2;
    constexpr int32_t kUp = 3;
    for (ActorRecord* hole : Holes()) {
        const int32_t state = eatgame_get_hole_state(hole, nullptr);
        if (state == kRising || state == kUp) {
            return hole;
        }
    }
    return nullptr;
}

// The live hole at the point.
ActorRecord* HoleAt(const Vec3i& at) {
    for (ActorRecord* hole : Holes()) {
        if (std::lround(hole->position.x) == at.x && std::lround(hole->position.z) == at.z) {
            return hole;
        }
    }
    return nullptr;
}

// One hole ahead of the entry point, within the first bite's lunge; the rest far behind.
constexpr Vec3i kAhead = { 0, 0, 60 };
constexpr Vec3i kBehindMiddle = { 0, 0, -100 };
constexpr Vec3i kBehindLeft = { -30, 0, -100 };
constexpr Vec3i kBehindRight = { 30, 0, -100 };
// Where the player bites at the holes behind: within reach of both of them.
const Vec3f kBehind = { 0.0f, 0.0f, -60.0f };

void Apply(const EatGameState& record) {
    eatgame_apply_game_state(Controller(), &record);
}

ActorRecord* HoleNumber(size_t n) {
    const auto holes = Holes();
    return n < holes.size() ? holes[n] : nullptr;
}

TEST(SwampContestTest, AQuizBoardBoutInTheCrocodileFormEndsInWaitingWithTheWinnerInGlobalFlag5) {
    worldtest::WorldRun world(Entry(), kSwampMap);
    qztest::Seams().kitMaps[kContestMap] = ContestKit();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_global_set(2, 1);
        flags_global_set(7, 1);
    });
    ASSERT_TRUE(world.ChangeMap(kContestMap));
    EXPECT_EQ(player_transform_get(), 5) << "the level hook starts a quiz-board contest as the crocodile";
    EXPECT_EQ(Read().state, 1);
    const int32_t lives = gamestate_item_get(kLives);
    world.ClearTrace();
    world.game.OnGameThread([] { flags_global_set(3, 1); });
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(Read().state, 5);
    EXPECT_EQ(Read().bout, 3) << "the quiz board plays the switching bout";
    EXPECT_TRUE(flags_map_get(6));
    world.game.OnGameThread([] { gamestate_item_set(0, 700); });
    // The player goes to each hole that rises and bites it, until the time is up.
    for (int round = 0; round < 200 && Read().state == 5; round++) {
        ActorRecord* risen = RisenHole();
        if (risen == nullptr) {
            ASSERT_TRUE(world.Step(5));
            continue;
        }
        ASSERT_TRUE(worldtest::PadPlay(world).WalkTo(risen->position, 30.0f, 120));
        ASSERT_TRUE(Bite(world));
        ASSERT_TRUE(world.Step(25));
    }
    const EatGameState end = Read();
    ASSERT_EQ(end.state, 1);
    EXPECT_GT(end.playerScore, 0) << "the player ate the holes that rose beside it";
    EXPECT_EQ(flags_global_get(5), end.playerScore > end.draspScore);
    EXPECT_TRUE(flags_global_get(5));
    EXPECT_FALSE(flags_global_get(3));
    EXPECT_FALSE(flags_map_get(6));
    EXPECT_EQ(gamestate_item_get(6), 0);
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "no texts in quiz-board mode";
    EXPECT_FALSE(Seen(world.TraceOf("spawn"), "spawn(40"));
    EXPECT_EQ(gamestate_item_get(kLives), lives) << "no reward";
    EXPECT_FALSE(puzzlepiece_is_known(40));
}

TEST(SwampContestTest, WithoutTheQuizFlagsTheContestMapKeepsTheNormalForm) {
    worldtest::WorldRun world(Entry(), kSwampMap);
    qztest::Seams().kitMaps[kContestMap] = ContestKit();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_global_set(2, 1); });
    ASSERT_TRUE(world.ChangeMap(kContestMap));
    EXPECT_NE(player_transform_get(), 5);
}

TEST(SwampContestTest, TheThirtyFifthGoodNomletGivesALifeTheThirtySixthNone) {
    worldtest::WorldRun world(HolesAt({ kAhead, kBehindMiddle }), kContestMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_TRUE(Crocodile(world));
    world.game.OnGameThread([] { Apply(Running(1, 34, 0)); });
    ASSERT_TRUE(world.Step());
    const int32_t lives = gamestate_item_get(kLives);
    world.ClearTrace();
    world.game.OnGameThread([] { eatgame_set_hole_state(HoleAt(kAhead), 2, 0); });
    ASSERT_TRUE(BiteEats(world, HoleAt(kAhead)));
    EXPECT_EQ(Read().playerScore, 35);
    EXPECT_EQ(gamestate_item_get(kLives), lives + 1);
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(21)"));
    EXPECT_EQ(eatgame_get_hole_state(HoleAt(kAhead), nullptr), 5);
    ASSERT_TRUE(world.Step(30));
    ASSERT_TRUE(worldtest::PadPlay(world).WalkTo(kBehind, 15.0f));
    world.game.OnGameThread([] { eatgame_set_hole_state(HoleAt(kBehindMiddle), 2, 0); });
    ASSERT_TRUE(BiteEats(world, HoleAt(kBehindMiddle)));
    EXPECT_EQ(Read().playerScore, 36);
    EXPECT_EQ(gamestate_item_get(kLives), lives + 1);
    EXPECT_EQ(gamestate_item_get(26), 36) << "the HUD counter shows the score";
}

TEST(SwampContestTest, AWrongKindIsSpatOutButStillEatenAndOnlyOneHoleGoesAFrame) {
    worldtest::WorldRun world(HolesAt({ kAhead, kBehindLeft, kBehindRight }), kContestMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_TRUE(Crocodile(world));
    world.game.OnGameThread([] { Apply(Running(1, 0, 0)); });
    ASSERT_TRUE(world.Step());
    world.game.OnGameThread([] { eatgame_set_hole_state(HoleAt(kAhead), 2, 1); });
    ASSERT_TRUE(BiteEats(world, HoleAt(kAhead)));
    EXPECT_EQ(Read().playerScore, 0);
    EXPECT_EQ(eatgame_get_hole_state(HoleAt(kAhead), nullptr), 5);
    // Spat out; a new bite for the next two, between them.
    ASSERT_TRUE(world.Step(30));
    ASSERT_TRUE(worldtest::PadPlay(world).WalkTo(kBehind, 15.0f));
    ASSERT_TRUE(Bite(world));
    world.game.OnGameThread([] {
        eatgame_set_hole_state(HoleAt(kBehindLeft), 2, 0);
        eatgame_set_hole_state(HoleAt(kBehindRight), 2, 0);
    });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(Read().playerScore, 1) << "one bite a frame";
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(Read().playerScore, 2);
}

struct BoutEnd {
    uint8_t player;
    uint8_t drasp;
    uint8_t bout;
    uint8_t state;
    const char* track;
};

class SwampBoutEndTest : public testing::TestWithParam<BoutEnd> {};

TEST_P(SwampBoutEndTest, WhenTheTimeIsUpTheScoresDecide) {
    const BoutEnd end = GetParam();
    worldtest::WorldRun world(ContestKit(), kContestMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([end] { Apply(Running(end.bout, end.player, end.drasp)); });
    ASSERT_TRUE(world.Step());
    const EatGameState running = Read();
    EXPECT_EQ(running.state, 5);
    EXPECT_EQ(running.bout, end.bout);
    EXPECT_EQ(running.playerScore, end.player);
    EXPECT_EQ(running.draspScore, end.drasp);
    world.game.OnGameThread([] { gamestate_item_set(6, 0); });
    ASSERT_TRUE(world.Step(40));
    EXPECT_EQ(Read().state, end.state);
    EXPECT_FALSE(flags_map_get(6));
    EXPECT_TRUE(Seen(world.TraceOf("track"), end.track));
}

INSTANTIATE_TEST_SUITE_P(Scores, SwampBoutEndTest,
                         testing::Values(BoutEnd{ 3, 3, 1, 6, "track(60)" }, BoutEnd{ 2, 5, 2, 6, "track(60)" },
                                         BoutEnd{ 4, 3, 1, 8, "track(59)" }, BoutEnd{ 4, 3, 3, 9, "track(59)" }));

// The bout imposed and its time run out by hand; SwampBitePadTest plays a lost bout and the bite with the pad.
TEST(SwampContestTest, ALostBoutIsToldThenDraspBitesAndTheContestWaitsABoutBack) {
    Field field;
    field.draspAt = { 0, 0, -400 };
    worldtest::WorldRun world(ContestKit(field), kContestMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] {
        Apply(Running(2, 1, 1));
        gamestate_item_set(kHealth, 5);
    });
    ASSERT_TRUE(world.Step());
    world.ClearTrace();
    world.game.OnGameThread([] { gamestate_item_set(6, 0); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Read().state, 6);
    for (int frame = 0; frame < 200 && world.TraceOf("dialog").empty(); frame++) {
        ASSERT_TRUE(world.Step());
    }
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string>{ "dialog(3176)" });
    world.game.OnGameThread([] { dialog_close(); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_state_get(Controller()), 7) << "Drasp chases the player";
    EXPECT_EQ(actor_state_get(Drasp()), 4);
    for (int frame = 0; frame < 300 && actor_state_get(Controller()) == 7; frame++) {
        ASSERT_TRUE(world.Step());
    }
    const EatGameState waiting = Read();
    EXPECT_EQ(waiting.state, 1);
    EXPECT_EQ(waiting.bout, 1) << "the lost bout is played again";
    EXPECT_LT(gamestate_item_get(kHealth), 5) << "he bit";
    EXPECT_EQ(actor_state_get(Drasp()), 5) << "he wanders again";
}

TEST(SwampContestTest, WithPiece40KnownTheContestWaitsAtBoutThree) {
    worldtest::WorldRun world(Entry(), kSwampMap);
    Field field;
    field.draspAt = { 200, 0, 0 };
    qztest::Seams().kitMaps[kContestMap] = ContestKit(field);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { puzzlepiece_visit_set(40, 1); });
    ASSERT_TRUE(world.ChangeMap(kContestMap));
    ASSERT_TRUE(world.Step(2));
    const EatGameState waiting = Read();
    EXPECT_EQ(waiting.bout, 3) << "the next bout is the fourth";
    EXPECT_EQ(waiting.highestBout, 3);
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(3213)")) << "Drasp offers the second challenge";
}

TEST(SwampContestTest, TheRaceSpeedFollowsTheScoreLeadTimesTheBoutFactor) {
    const float factor[] = { 0.0f, 0.8f, 0.9f, 1.0f, 0.9f, 0.95f, 1.0f };
    const std::pair<int32_t, float> leads[] = { { 5, 200.0f },  { 2, 200.0f },  { 1, 310.0f },  { 0, 310.0f },
                                                { -1, 350.0f }, { -2, 350.0f }, { -3, 450.0f }, { -9, 450.0f } };
    for (int32_t bout = 0; bout <= 6; bout++) {
        for (const auto& [lead, limit] : leads) {
            EXPECT_FLOAT_EQ(mrdrasp_race_speed(lead, bout), limit * factor[bout]) << lead << " " << bout;
        }
    }
}

float DraspTravel(worldtest::WorldRun& world, int frames) {
    const Vec3f from = Drasp()->position;
    EXPECT_TRUE(world.Step(frames));
    const Vec3f to = Drasp()->position;
    return std::hypot(to.x - from.x, to.z - from.z);
}

void Slow(void* record) {
    *static_cast<SpeedArgs*>(record)->speed = 20.0f;
}

TEST(SwampContestTest, ASpeedListenerSlowsDraspInTheSameFrame) {
    worldtest::WorldRun world(ContestKit(), kContestMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] { Apply(Running(3, 0, 0)); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_GT(DraspTravel(world, 1), 2.5f) << "at least 100 a second";
    const ListenerID listener = EventSystemRegisterListener(PortEventIds::OnMrDraspSetSpeed, Slow, 0, __FILE__,
                                                            __LINE__);
    // He moves at the speed he had, then clamps it to the limit the listener left.
    ASSERT_TRUE(world.Step());
    const float slowed = DraspTravel(world, 1);
    EventSystemUnregisterListener(PortEventIds::OnMrDraspSetSpeed, listener);
    EXPECT_LE(slowed, 1.2f) << "20 a second from the frame after the listener first heard";
}

// A bout's frames: its minute at 30 frames a second, and two seconds more for its end.
constexpr int32_t kBoutFrames = 60 * 30 + 60;

// The risen hole nearest the player whose Nomlet is of the kind that counts, as the HUD
// shows it (a wrong one is spat out, which holds him for seconds); null when none is up.
ActorRecord* NearestGoodRisen() {
    constexpr int32_t kRising = 2;
    constexpr int32_t kUp = 3;
    const Vec3f me = worldtest::PadPlay::Position();
    const int32_t good = Read().goodKind;
    ActorRecord* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (ActorRecord* hole : Holes()) {
        int32_t kind = -1;
        const int32_t state = eatgame_get_hole_state(hole, &kind);
        const float distance = worldtest::FlatDistance(me, hole->position);
        if ((state == kRising || state == kUp) && kind == good && (nearest == nullptr || distance < nearestDistance)) {
            nearest = hole;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The pad's share of a running bout, frame by frame until it is over: the stick full
// toward the nearest good Nomlet up and, once the player stands within the reach of the
// bite's lunge and is free to bite, B for two frames; nothing held while none is up (a
// stick left held would run him off the field).
void EatWhileTheBoutRuns(worldtest::WorldRun& world, worldtest::PadPlay& pad) {
    constexpr float kLungeReach = 90.0f;
    constexpr int32_t kCrocIdle = 94;
    constexpr int32_t kCrocWalk = 95;
    int32_t pressing = 0;
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return Read().state != 5; }, kBoutFrames,
        [&](int32_t) {
            ActorRecord* hole = NearestGoodRisen();
            if (hole == nullptr) {
                world.game.deck->SetPad(0, 0);
                pressing = 0;
                return;
            }
            const int32_t state = worldtest::PadPlay::State();
            const bool free = state == kCrocIdle || state == kCrocWalk;
            if (pressing == 0 && free &&
                worldtest::FlatDistance(worldtest::PadPlay::Position(), hole->position) < kLungeReach) {
                pressing = 2;
            }
            pad.SteerAt(hole->position, 1.0f, pressing > 0 ? PAD_BIT_B : 0);
            pressing = std::max(0, pressing - 1);
        }));
}

// A contest the pad plays to a lost bout: the bouts it wins first, whether piece 40 was
// known on entering (the contest then waits at bout 3), the texts of its offer and of the
// lost bout, and the health the bite leaves of 5.
struct LostBout {
    const char* name;
    bool pieceKnown;
    int32_t won;
    int32_t offerText;
    int32_t lostText;
    int32_t healthLeft;
};

class SwampBitePadTest : public testing::TestWithParam<LostBout> {};

// The player meets Drasp with the pad alone, his texts served as banks: the offer, a
// question, stays open until the player's A accepts it; the player eats his way through
// the bouts he wins, lets the next go, reads the loss away and is bitten. The bite after
// bouts 1 to 3 takes one health, the contest waiting again a bout back; after bout 4
// (the first of the second challenge, once piece 40 is known) it takes all.
TEST_P(SwampBitePadTest, AcceptedWonAndThenLostTheBoutDraspBitesAsTheBoutLostRules) {
    const LostBout& lost = GetParam();
    // The holes wide apart, so that the player and Drasp race between them: on a ring
    // much tighter, Drasp circling its middle keeps every hole within his shove.
    Field field;
    field.draspAt = { 0, 0, -600 };
    field.holeRing = 200;
    // A known piece is the save's: the contest map is entered with it.
    worldtest::WorldRun world(lost.pieceKnown ? Entry() : ContestKit(field),
                              lost.pieceKnown ? kSwampMap : kContestMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { ServeContestTexts(); });
    if (lost.pieceKnown) {
        qztest::Seams().kitMaps[kContestMap] = ContestKit(field);
        world.game.OnGameThread([] { puzzlepiece_visit_set(40, 1); });
        ASSERT_TRUE(world.ChangeMap(kContestMap));
    }
    world.game.OnGameThread([] { gamestate_item_set(kHealth, 5); });
    ASSERT_TRUE(world.Step(2));
    const int32_t firstBout = Read().bout + 1;
    ASSERT_TRUE(Crocodile(world));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [&lost] { return dialog_current_id() == lost.offerText; }, 600,
        [&pad](int32_t) { pad.SteerAt(Drasp()->position, 0.6f); }))
        << "no offer; contest state " << actor_state_get(Controller());
    // The question waits for its answer.
    ASSERT_TRUE(pad.Idle(90));
    ASSERT_EQ(dialog_current_id(), lost.offerText);
    for (int32_t bout = firstBout; bout < firstBout + lost.won; bout++) {
        ASSERT_TRUE(worldtest::PlayUntil(
            world, [] { return Read().state == 5; }, 600, worldtest::ReadingTexts(world)))
            << "bout " << bout << " did not start; contest state " << actor_state_get(Controller());
        EXPECT_EQ(Read().bout, bout);
        ASSERT_NO_FATAL_FAILURE(EatWhileTheBoutRuns(world, pad));
        const EatGameState won = Read();
        ASSERT_EQ(won.state, 8) << "bout " << bout << " was not won: " << int(won.playerScore) << " to "
                                << int(won.draspScore);
    }
    const int32_t health = gamestate_item_get(kHealth);
    const int32_t lostBout = firstBout + lost.won;
    // Its text read away, the bout starts; the player keeps his mouth shut.
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return Read().state == 5; }, 600, worldtest::ReadingTexts(world)));
    EXPECT_EQ(Read().bout, lostBout);
    world.ClearTrace();
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return Read().state != 5; }, kBoutFrames, [](int32_t) {}));
    EXPECT_EQ(Read().state, 6) << "bout " << lostBout << " lost";
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [&lost] { return dialog_current_id() == lost.lostText; }, 300, [](int32_t) {}));
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return actor_state_get(Controller()) == 7; }, 300, worldtest::ReadingTexts(world)));
    EXPECT_EQ(actor_state_get(Drasp()), 4) << "Drasp chases the player";
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [health] { return gamestate_item_get(kHealth) != health; }, 600, [](int32_t) {}))
        << "no bite; contest state " << actor_state_get(Controller());
    // A hurt in flight lands within a few frames.
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(gamestate_item_get(kHealth), lost.healthLeft) << "the bite after bout " << lostBout;
    EXPECT_EQ(world.TraceOf("dialog"), (std::vector<std::string>{ "dialog(" + std::to_string(lost.lostText) + ")" }));
    if (lost.healthLeft > 0) {
        ASSERT_TRUE(worldtest::PlayUntil(
            world, [] { return Read().state == 1; }, 600, [](int32_t) {}))
            << "the bite never ended; contest state " << actor_state_get(Controller());
        EXPECT_EQ(Read().bout, lostBout - 1) << "bout " << lostBout << " is played again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bouts, SwampBitePadTest,
    testing::Values(LostBout { "SecondLost", false, 1, kOfferText, kSecondBoutLostText, 4 },
                    LostBout { "ThirdLost", false, 2, kOfferText, kThirdBoutLostText, 4 },
                    LostBout { "FourthLost", true, 0, kSecondChallengeOfferText, kFourthBoutLostText, 0 }),
    [](const testing::TestParamInfo<LostBout>& info) { return std::string(info.param.name); });

// The bout imposed through the co-op record and the chase entered by hand, for the bouts
// the pad does not reach here (beside it, SwampBitePadTest plays the bites of bouts 2, 3
// and 4).
class SwampBiteTest : public testing::TestWithParam<std::pair<uint8_t, int32_t>> {};

// Below bout 3 the bite knocks the player back at the cost of one health, the
// knock-back's hurt and the bite being one; from bout 3 it takes all.
TEST_P(SwampBiteTest, ABiteHurtsBelowBoutThreeAndTakesAllHealthFromIt) {
    const auto [bout, health] = GetParam();
    Field field;
    field.draspAt = { 0, 0, -400 };
    worldtest::WorldRun world(ContestKit(field), kContestMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([bout] {
        Apply(Running(bout, 0, 0));
        gamestate_item_set(kHealth, 5);
        mrdrasp_enter_chase(Drasp()->marker);
    });
    for (int frame = 0; frame < 150 && gamestate_item_get(kHealth) == 5; frame++) {
        ASSERT_TRUE(world.Step());
    }
    // A hurt in flight lands within a few frames.
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(gamestate_item_get(kHealth), health);
}

INSTANTIATE_TEST_SUITE_P(Bouts, SwampBiteTest,
                         testing::Values(std::make_pair(uint8_t{ 1 }, 4), std::make_pair(uint8_t{ 2 }, 4),
                                         std::make_pair(uint8_t{ 3 }, 0), std::make_pair(uint8_t{ 5 }, 0)));

TEST(SwampHolesTest, NoneRisesWithoutABoutAtMostTwelveDuringOneAndAllSinkAfter) {
    Field field;
    field.holes = 16;
    field.holeRing = 600;
    worldtest::WorldRun world(ContestKit(field), kContestMap);
    ASSERT_TRUE(world.Boot());
    for (int frame = 0; frame < 330; frame++) {
        ASSERT_TRUE(world.Step());
        ASSERT_EQ(Risen(), 0) << "frame " << frame;
    }
    world.game.OnGameThread([] { Apply(Running(1, 0, 0)); });
    int32_t most = 0;
    for (int frame = 0; frame < 420; frame++) {
        ASSERT_TRUE(world.Step());
        most = std::max(most, Risen());
        ASSERT_LE(Risen(), 12) << "frame " << frame;
        ASSERT_LE(eatgame_piece_count(Controller()->marker), 12);
    }
    EXPECT_EQ(most, 12);
    EatGameState over = Running(1, 0, 0);
    over.state = 1;
    world.game.OnGameThread([over] { Apply(over); });
    ASSERT_TRUE(world.Step(2));
    for (ActorRecord* hole : Holes()) {
        EXPECT_NE(actor_state_get(hole), 3) << "no hole stays up once the bout flag clears";
    }
    ASSERT_TRUE(world.Step(90));
    for (int frame = 0; frame < 200; frame++) {
        ASSERT_TRUE(world.Step());
        ASSERT_EQ(Risen(), 0) << "frame " << frame;
    }
}

TEST(SwampHolesTest, TheKindFollowsTheBout) {
    struct Case {
        int32_t bout;
        float u;
        int32_t kind;
    };
    const Case cases[] = { { 1, 0.99f, 0 }, { 4, 0.99f, 0 }, { 2, 0.69f, 0 }, { 2, 0.7f, 1 },  { 5, 0.7f, 1 },
                           { 5, 0.1f, 0 },  { 3, 0.49f, 0 }, { 3, 0.5f, 1 },  { 6, 0.5f, 1 }, { 0, 0.5f, 1 } };
    for (const Case& c : cases) {
        EXPECT_EQ(nomlet_kind_for_bout(c.bout, c.u), c.kind) << c.bout << " " << c.u;
    }
}

TEST(SwampCoopTest, AnImposedRisingHoleTakesTheImposedKindAndRecordsOutOfRangeAreDropped) {
    worldtest::WorldRun world(ContestKit(), kContestMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] { Apply(Running(1, 2, 1)); });
    ASSERT_TRUE(world.Step());
    const EatGameState before = Read();
    ASSERT_EQ(before.state, 5);
    std::vector<EatGameState> bad;
    for (auto change : std::vector<void (*)(EatGameState&)>{
             [](EatGameState& r) { r.bout = 0; }, [](EatGameState& r) { r.bout = 8; },
             [](EatGameState& r) { r.highestBout = 8; }, [](EatGameState& r) { r.state = 11; },
             [](EatGameState& r) { r.goodKind = 2; } }) {
        EatGameState record = Running(2, 9, 9);
        change(record);
        bad.push_back(record);
    }
    world.game.OnGameThread([bad] {
        for (const EatGameState& record : bad) {
            Apply(record);
        }
    });
    ASSERT_TRUE(world.Step());
    const EatGameState after = Read();
    EXPECT_EQ(after.bout, before.bout);
    EXPECT_EQ(after.playerScore, before.playerScore);
    EXPECT_EQ(after.draspScore, before.draspScore);

    int32_t kind = -1;
    world.game.OnGameThread([&kind] {
        ActorRecord* hole = HoleNumber(0);
        eatgame_set_hole_state(hole, 6, 0);
        eatgame_set_hole_state(hole, 2, 2);
        eatgame_set_hole_state(hole, 0, 1);
        kind = eatgame_get_hole_state(hole, nullptr);
        eatgame_set_hole_state(hole, 2, 1);
    });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(kind, 1) << "out-of-range hole states are dropped";
    int32_t imposed = -1;
    EXPECT_EQ(eatgame_get_hole_state(HoleNumber(0), &imposed), 2);
    EXPECT_EQ(imposed, 1) << "bout 1 would give kind 0";

    const Vec3f far = { 777.0f, 0.0f, 777.0f };
    world.game.OnGameThread([far] {
        ActorRecord* drasp = Drasp();
        eatgame_apply_opponent_update(drasp, &far, 0.0f, 90.0f, 0.0f, 99);
        eatgame_apply_opponent_update(drasp, &far, 0.0f, 90.0f, 0.0f, 105);
    });
    ASSERT_TRUE(world.Step());
    EXPECT_NE(Drasp()->position.x, 777.0f);
    world.game.OnGameThread([far] { eatgame_apply_opponent_update(Drasp(), &far, 0.0f, 90.0f, 0.0f, 101); });
    ASSERT_TRUE(world.Step());
    EXPECT_NEAR(Drasp()->position.x, 777.0f, 20.0f);
    EXPECT_EQ(eatgame_get_mode(Drasp()), 101);
}

TEST(SwampLookupTest, WithoutAControllerTheHolesStayHiddenAndDraspStaysPut) {
    Field field;
    field.controller = false;
    field.draspAt = { 800, 0, 800 };
    worldtest::WorldRun world(ContestKit(field), kContestMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] { flags_map_set(6, 1); });
    const Vec3f at = Drasp()->position;
    for (int frame = 0; frame < 400; frame++) {
        ASSERT_TRUE(world.Step());
        ASSERT_EQ(Risen(), 0);
    }
    EXPECT_EQ(actor_state_get(Drasp()), 1);
    EXPECT_EQ(Drasp()->position.x, at.x);
    EXPECT_EQ(Drasp()->position.z, at.z);
}

TEST(SwampLookupTest, WithoutDraspTheQuizBoardStartsNoBout) {
    Field field;
    field.drasp = false;
    worldtest::WorldRun world(ContestKit(field), kContestMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_global_set(2, 1);
        flags_global_set(3, 1);
    });
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(Read().state, 1);
    EXPECT_FALSE(flags_map_get(6));
    EXPECT_EQ(Risen(), 0);
}

} // namespace

}  // namespace swamp_contest_test
