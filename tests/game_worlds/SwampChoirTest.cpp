// Warbo and the choir: the members take the six pitches; the real player coming near
// Warbo hears the demonstration (three notes, none repeated at once), and in the
// player's turn his pounds and pecks on the members, by the pad, answer: a wrong note
// keeps the progress and is told once, the right notes win the stage with its text; the
// stage outlives the map. The third stage pays piece 39 once and later visits find the
// choir gone; on the quiz board Warbo sings seven notes without texts against the
// game's 30 s countdown.
#include "PadPlay.h"
#include "SwampWorld.h"

#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/vqs/warbo_internal.h"
#include "core2/zv/playerstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace swamp_choir_test {

namespace {

using swamptest::kSwampMap;

constexpr int32_t kWarbo = 634;
constexpr int32_t kFirstSinger = 635;
constexpr Vec3i kWarboAt = { 0, 0, 800 };
constexpr int32_t kPeckAbility = 10;
constexpr int32_t kSingerModel = 1017;

Vec3f SingerSpot(int32_t i) {
    const float angle = 6.2831853f * static_cast<float>(i) / 6.0f;
    return { 200.0f * std::sin(angle), 0.0f, 800.0f + 200.0f * std::cos(angle) };
}

// Warbo stands on a perch of the given height (the quiz board puts him 300 lower).
std::shared_ptr<qztest::WorldKitMap> Choir(int32_t perch = 0) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, -1000 }, 0));
    // The members are drawn with a model of some size, so that a touch finds them.
    kit->Draw(kSingerModel);
    kit->Spawn(kWarbo, { kWarboAt.x, perch, kWarboAt.z });
    for (int32_t i = 0; i < 6; i++) {
        const Vec3f at = SingerSpot(i);
        kit->Spawn(kFirstSinger + i, { static_cast<int32_t>(at.x), 0, static_cast<int32_t>(at.z) });
    }
    return kit;
}

ActorRecord* Warbo() {
    return actor_find_by_id(kWarbo);
}

int32_t Word(int32_t word) {
    return static_cast<int32_t>(Warbo()->local[word]);
}

std::vector<int32_t> Sequence() {
    std::vector<int32_t> notes;
    for (int32_t i = 0; i < Word(warbo::kSequenceCount); i++) {
        notes.push_back(Word(warbo::kSequence + i));
    }
    return notes;
}

// The member singing note n.
ActorRecord* Singer(int32_t note) {
    for (int32_t i = 0; i < 6; i++) {
        ActorRecord* singer = actor_find_by_id(kFirstSinger + i);
        if (singer != nullptr && static_cast<int32_t>(singer->local[0]) == note) {
            return singer;
        }
    }
    return nullptr;
}

// Where the player strikes the member singing note from: inside the ring, halfway
// between Warbo and the member (the pound's reach takes no neighbour from there).
bool StrikingPoint(int32_t note, Vec3f& point, Vec3f& spot) {
    ActorRecord* singer = Singer(note);
    if (singer == nullptr) {
        return false;
    }
    spot = singer->position;
    point = { spot.x * 0.5f, 0.0f, kWarboAt.z + (spot.z - kWarboAt.z) * 0.5f };
    return true;
}

// Reads the open texts away with A and waits until the player is his own again (no
// lock, out of a wrong note's knock-back), for at most frames frames.
bool ReadTextsAway(worldtest::WorldRun& world, int32_t frames = 300) {
    constexpr int32_t kKnockedBack = 14;
    worldtest::PadPlay pad(world);
    const auto held = [] {
        return dialog_is_open() || player_lock_count() > 0 || worldtest::PadPlay::State() == kKnockedBack;
    };
    for (int32_t frame = 0; frame < frames && held(); frame++) {
        if (!pad.Hold(dialog_is_open() && frame % 6 < 2 ? PAD_BIT_A : 0, 1)) {
            return false;
        }
    }
    return !held();
}

// The player walks to the striking point of the member singing note and pounds there;
// then at most the half second Warbo takes to weigh it, until his progress moves on or
// the player is knocked back (the quiz's countdown leaves little more).
bool Strike(worldtest::WorldRun& world, int32_t note) {
    constexpr int32_t kKnockedBack = 14;
    Vec3f point;
    Vec3f spot;
    worldtest::PadPlay pad(world);
    if (!StrikingPoint(note, point, spot) || !ReadTextsAway(world) || !pad.WalkTo(point, 25.0f)) {
        return false;
    }
    const int32_t before = Word(warbo::kProgress);
    // A wrong note knocks the player back as the pound lands, before its impact is seen:
    // what the pound did shows in Warbo's progress, which the cases read.
    pad.TryPound();
    for (int32_t frame = 0; frame < 25; frame++) {
        if (Word(warbo::kProgress) != before || worldtest::PadPlay::State() == kKnockedBack) {
            return true;
        }
        if (!pad.Idle(1)) {
            return false;
        }
    }
    return true;
}

// The player walks to the striking point of the member singing note, turns to it and
// pecks; then the half second Warbo takes to weigh it.
bool Peck(worldtest::WorldRun& world, int32_t note) {
    Vec3f point;
    Vec3f spot;
    worldtest::PadPlay pad(world);
    return StrikingPoint(note, point, spot) && ReadTextsAway(world) && pad.WalkTo(point, 25.0f) && pad.Face(spot) &&
           pad.Peck() && pad.Idle(70);
}

// Runs until Warbo has sung a sequence of length notes, the player's turn has begun and
// the player's control is back.
bool SungTo(worldtest::WorldRun& world, int32_t length) {
    for (int32_t frame = 0; frame < 900 && Word(warbo::kSequenceCount) < length; frame++) {
        if (!world.Step()) {
            return false;
        }
    }
    // The turn waits for the last note to ring out; the quiz's countdown already runs.
    constexpr int32_t kTurn = 5;
    return Word(warbo::kSequenceCount) == length &&
           worldtest::PlayUntil(
               world, [] { return actor_state_get(Warbo()) == kTurn && player_lock_count() == 0; }, 300,
               [](int32_t) {});
}

// The player strikes the whole sequence in order by the pad. A pound that did not come
// about (the player still held after the last note) is tried again: a note Warbo did
// not take leaves his progress as it was.
bool StrikeAll(worldtest::WorldRun& world) {
    for (int32_t note : Sequence()) {
        const int32_t before = Word(warbo::kProgress);
        bool taken = false;
        for (int32_t attempt = 0; attempt < 3 && !taken; attempt++) {
            if (!Strike(world, note)) {
                return false;
            }
            taken = Word(warbo::kProgress) != before;
        }
        if (!taken) {
            return false;
        }
    }
    return true;
}

// Booted elsewhere in the swamp; the set-up (flags, pieces) is made; then the choir's map.
bool EnterChoir(worldtest::WorldRun& world, const std::function<void()>& setUp) {
    if (!world.Boot()) {
        return false;
    }
    world.game.OnGameThread(setUp);
    return world.ChangeMap(kSwampMap) && world.Step(5);
}

constexpr int32_t kOutside = 17;
// A map of another world (the beach).
constexpr int32_t kOtherWorld = 7;

// The player comes near Warbo and waits through his demonstration to the turn.
// The player, his moves learned and their hints seen as a save would have them, walks
// up to Warbo.
bool ComeNear(worldtest::WorldRun& world, float z = 600.0f) {
    world.game.OnGameThread([] {
        ability_learn_all();
        ability_hints_show_all();
    });
    return worldtest::PadPlay(world).WalkTo({ 0.0f, 0.0f, z });
}

bool ThroughTheDemonstration(worldtest::WorldRun& world) {
    return ComeNear(world) && SungTo(world, 3);
}

TEST(SwampChoirTest, TheSixMembersTakeTheSixNotesAndPitches) {
    worldtest::WorldRun world(Choir(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    std::vector<std::pair<int32_t, float>> taken;
    for (int32_t i = 0; i < 6; i++) {
        const ActorRecord* singer = actor_find_by_id(kFirstSinger + i);
        ASSERT_NE(singer, nullptr) << i;
        taken.push_back({ static_cast<int32_t>(singer->local[0]), creature::LocalFloat(singer, 2) });
    }
    std::sort(taken.begin(), taken.end());
    for (int32_t n = 0; n < 6; n++) {
        EXPECT_EQ(taken[n].first, n + 1);
        EXPECT_NEAR(taken[n].second, 0.52f + 0.12f * static_cast<float>(n), 1e-5f) << n;
    }
}

TEST(SwampChoirTest, TheDemonstrationThenAWrongNoteKeepsTheProgressAndTheRightOnesWin) {
    worldtest::WorldRun world(Choir(), kSwampMap);
    qztest::Seams().kitMaps[kOutside] = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    ASSERT_TRUE(ThroughTheDemonstration(world)) << "the player's turn";
    EXPECT_EQ(world.TraceOf("dialog"), (std::vector<std::string> { "dialog(3186)", "dialog(3187)" }));
    const std::vector<int32_t> notes = Sequence();
    ASSERT_EQ(notes.size(), 3u);
    for (size_t i = 1; i < notes.size(); i++) {
        EXPECT_NE(notes[i], notes[i - 1]) << "no note twice in a row";
    }
    world.ClearTrace();
    // Health for the knock a wrong note gives.
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, 8);
    });

    const int32_t wrong = notes[0] % 6 + 1;
    ASSERT_TRUE(Strike(world, notes[0]));
    EXPECT_EQ(Word(warbo::kProgress), 1);
    ASSERT_TRUE(Strike(world, wrong));
    EXPECT_EQ(Word(warbo::kProgress), 1) << "the wrong note kept the progress";
    ASSERT_TRUE(Strike(world, notes[1]));
    ASSERT_TRUE(Strike(world, notes[2]));
    ASSERT_TRUE(world.Step(90));
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "dialog(3189)"), 1) << "the wrong note told once";
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "dialog(3191)"), 1) << "the first stage won";
    const auto tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(44)"), 1);
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(43)"), 3);
    EXPECT_EQ(Word(warbo::kStage), 2);
    // The stage is kept in the progress flags when the map is left.
    ASSERT_TRUE(world.ChangeMap(kOutside));
    EXPECT_EQ(flags_progress_read_bits(0, 2), 2u);
}

TEST(SwampChoirTest, ThePlayersPecksStrikeTheMembers) {
    worldtest::WorldRun world(Choir(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    ASSERT_TRUE(ThroughTheDemonstration(world));
    const std::vector<int32_t> notes = Sequence();
    ASSERT_EQ(notes.size(), 3u);
    // The peck's first-use hint plays the same jingle as a right note.
    world.game.OnGameThread([] { ability_hint_shown_mark(kPeckAbility); });
    world.ClearTrace();
    for (size_t i = 0; i < notes.size(); i++) {
        ASSERT_TRUE(Peck(world, notes[i]));
        if (i + 1 < notes.size()) {
            EXPECT_EQ(Word(warbo::kProgress), static_cast<int32_t>(i + 1)) << "note " << i + 1;
        }
    }
    ASSERT_TRUE(world.Step(90));
    const auto tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(43)"), 3);
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(44)"), 0) << "no neighbour struck";
    EXPECT_EQ(Word(warbo::kStage), 2);
}

// The quiz board's game: the player answers in time, or the countdown runs out.
struct QuizCase {
    const char* name;
    bool struck;
    bool won;
};

class SwampChoirQuizTest : public testing::TestWithParam<QuizCase> {};

TEST_P(SwampChoirQuizTest, SevenNotesAreSungWithoutTextsAgainstThe30SecondCountdown) {
    const QuizCase& c = GetParam();
    worldtest::WorldRun world(std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat()), kOutside);
    qztest::Seams().kitMaps[kSwampMap] = Choir(300);
    // The game's own countdown of item 0 runs.
    ASSERT_TRUE(EnterChoir(world, [] { flags_global_set(2, 1); }));
    ASSERT_NE(Warbo(), nullptr);
    EXPECT_FLOAT_EQ(Warbo()->position.y, 0.0f) << "down from his perch";
    EXPECT_EQ(Word(warbo::kStage), 3);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(actor_state_get(Warbo()), 1) << "waits for the board";
    ASSERT_TRUE(ComeNear(world, 650.0f));
    world.game.OnGameThread([] { flags_global_set(3, 1); });
    ASSERT_TRUE(SungTo(world, 7));
    EXPECT_EQ(gamestate_item_get(6), 1);
    // A third of a second into the turn.
    ASSERT_TRUE(world.Step(10));
    const int32_t left = gamestate_item_get(0);
    EXPECT_GT(left, 1500) << "30 s counting down from 1799";
    EXPECT_LT(left, 1799);
    if (c.struck) {
        ASSERT_TRUE(StrikeAll(world));
    } else {
        for (int32_t frame = 0; frame < 1000 && gamestate_item_get(0) > 0; frame++) {
            ASSERT_TRUE(world.Step());
        }
        ASSERT_EQ(gamestate_item_get(0), 0) << "the countdown ran out";
    }
    ASSERT_TRUE(world.Step(40));
    EXPECT_EQ(flags_global_get(5), c.won);
    EXPECT_FALSE(flags_global_get(3)) << "the board's game is over";
    if (c.struck) {
        const int32_t stopped = gamestate_item_get(0);
        ASSERT_TRUE(world.Step(30));
        EXPECT_EQ(gamestate_item_get(6), 0);
        EXPECT_EQ(gamestate_item_get(0), stopped) << "the countdown stopped";
    }
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "no texts on the quiz board";
    EXPECT_EQ(qztest::SeamLog::Count("piece(39)"), 0u) << "no reward";
}

INSTANTIATE_TEST_SUITE_P(Answers, SwampChoirQuizTest,
                         testing::Values(QuizCase { "Answered", true, true },
                                         QuizCase { "TimeUp", false, false }),
                         [](const testing::TestParamInfo<QuizCase>& info) { return std::string(info.param.name); });

TEST(SwampChoirTest, TheThirdStageWonPaysPiece39OnceAndLaterVisitsFindTheChoirGone) {
    worldtest::WorldRun world(std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat()), kOutside);
    qztest::Seams().kitMaps[kSwampMap] = Choir();
    qztest::Seams().kitMaps[kOtherWorld] = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    ASSERT_TRUE(EnterChoir(world, [] { flags_progress_write_bits(0, 3, 2); }));
    EXPECT_EQ(Word(warbo::kStage), 3) << "two stages won before";
    ASSERT_TRUE(ComeNear(world, 650.0f));
    ASSERT_TRUE(SungTo(world, 7));
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(3188)" });
    ASSERT_TRUE(StrikeAll(world));
    ASSERT_TRUE(world.Step(400));
    EXPECT_EQ(world.TraceOf("dialog"), (std::vector<std::string> { "dialog(3188)", "dialog(3197)", "dialog(3195)" }));
    const auto tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(45)"), 1) << "the last stage's fanfare";
    EXPECT_EQ(qztest::SeamLog::Count("piece(39)"), 1u);

    // The player takes the piece where it appeared.
    ASSERT_TRUE(ReadTextsAway(world));
    ASSERT_TRUE(worldtest::PadPlay(world).WalkTo({ 0.0f, 0.0f, -1020.0f }, 20.0f));
    ASSERT_TRUE(world.Step(60));
    ASSERT_TRUE(puzzlepiece_is_known(39));
    // A later visit: the player comes back from another world.
    ASSERT_TRUE(world.ChangeMap(kOtherWorld));
    ASSERT_TRUE(world.ChangeMap(kSwampMap));
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(Warbo(), nullptr) << "Warbo gone";
    for (int32_t i = 0; i < 6; i++) {
        EXPECT_EQ(actor_find_by_id(kFirstSinger + i), nullptr) << "member " << i;
    }
    EXPECT_EQ(qztest::SeamLog::Count("piece(39)"), 1u) << "paid once";
}

class SwampChoirKeptTest : public testing::TestWithParam<bool> {};

TEST_P(SwampChoirKeptTest, WithPiece39KnownTheChoirStaysOnlyForTheQuizBoard) {
    const bool quiz = GetParam();
    worldtest::WorldRun world(std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat()), kOutside);
    qztest::Seams().kitMaps[kSwampMap] = Choir();
    ASSERT_TRUE(EnterChoir(world, [quiz] {
        puzzlepiece_set(39, 1);
        flags_global_set(2, quiz ? 1 : 0);
    }));
    EXPECT_EQ(Warbo() != nullptr, quiz);
    for (int32_t i = 0; i < 6; i++) {
        EXPECT_EQ(actor_find_by_id(kFirstSinger + i) != nullptr, quiz) << "member " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Visits, SwampChoirKeptTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "QuizBoard" : "Ordinary");
                         });

} // namespace

}  // namespace swamp_choir_test
