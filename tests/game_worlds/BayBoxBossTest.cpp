// The boss room's splitting box: blows split it into 1 + 2 + 4 + 8 boxes of 20, 15, 10
// and 5 hit points, every hop stays inside the room, and piece 86 comes only with the
// eighth smallest box. Played with the pad: a roll counts one blow of five, an egg one
// hit, a pound only knocks the box back; in the timed challenge the countdown running
// out freezes the boxes and clears the challenge's running and won flags.
#include "BayWorld.h"

#include "core1/joy.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/xqb/bay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace bay_box_boss_test {

namespace {

using baytest::Find;
using worldtest::StateOf;

constexpr int32_t kBossRoom = 58;
constexpr int32_t kSpawner = 685;
constexpr int32_t kBigBox = 641;
constexpr int32_t kSmallestBox = 644;
constexpr int32_t kHitsWord = 1;
constexpr int32_t kHopStartWord = 2;
constexpr int32_t kHopTargetWord = 5;
constexpr int32_t kBoxModel = 1064;
// Where the boxes cannot reach the player: beyond the room's far wall.
constexpr Vec3f kOutOfReach = { 0.0f, 0.0f, 3000.0f };
// The room's far side, and the nearest the big box hops to it (its margin, 300 x 1.1).
constexpr Vec3f kFarSide = { 0.0f, 0.0f, 1180.0f };
constexpr float kHopsNoNearerZ = 1200.0f - 330.0f;
// Where a standing player is out of the big box's touch and within a pound's shock.
constexpr float kShortOfTouch = 138.0f;
// The player's hurt and ground pound states.
constexpr int32_t kHurtState = 14;
constexpr int32_t kPoundState = 15;
// Whence a jump toward the box carries the player over it.
constexpr float kJumpingDistance = 300.0f;
constexpr int32_t kRunningStart = 8;
// A run-up to a roll at the box.
constexpr float kRunUp = 500.0f;

std::shared_ptr<qztest::WorldKitMap> Room() {
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(kSpawner, { 0, 0, -600 }));
    return kit;
}

float SizeOf(int32_t actorId) {
    static const std::map<int32_t, float> kSizes = { { 641, 1.1f }, { 642, 0.75f }, { 643, 0.5f }, { 644, 0.25f } };
    return kSizes.at(actorId);
}

// The live boxes, biggest first.
std::vector<ActorRecord*> Boxes() {
    std::vector<ActorRecord*> boxes;
    for (int32_t id = kBigBox; id <= kSmallestBox; id++) {
        const std::vector<ActorRecord*> ofSize = worldtest::LiveActors(id);
        boxes.insert(boxes.end(), ofSize.begin(), ofSize.end());
    }
    return boxes;
}

int32_t Hits(const ActorRecord* box) {
    return static_cast<int32_t>(box->local[kHitsWord]);
}

Vec3f LocalVec(const ActorRecord* box, int32_t word) {
    return { baytest::LocalFloatOf(box, word), baytest::LocalFloatOf(box, word + 1),
             baytest::LocalFloatOf(box, word + 2) };
}

// Where the box's current hop starts and lands.
Vec3f HopStart(const ActorRecord* box) {
    return LocalVec(box, kHopStartWord);
}

Vec3f HopTarget(const ActorRecord* box) {
    return LocalVec(box, kHopTargetWord);
}

// A blow by the player: the box's hit callback called with the player's marker, as the
// touch table calls it for any attack but a pound or an egg, for the fight's own
// arithmetic (hit points, splits, the piece). The pad's blows reach it in
// WithThePadEachRollCountsOneBlowAndTheFourthSplitsTheBigBox.
void Blow(worldtest::WorldRun& world, ActorRecord* box) {
    world.game.OnGameThread([box] { overlay8_box_boss_attacked(box->marker, player_marker_get(), 0); });
}

size_t SpawnsOf(const worldtest::WorldRun& world, int32_t actorId) {
    size_t count = 0;
    for (const std::string& line : world.TraceOf("spawn")) {
        count += line.rfind("spawn(" + std::to_string(actorId) + ",", 0) == 0 ? 1 : 0;
    }
    return count;
}

size_t Pieces() {
    return worldtest::CountOf(qztest::SeamLog::Calls(), "piece(86)");
}

// The room with the boxes drawn: their model's collision is a dome of 80 (88 for the
// big box) around its base, which eggs and the player's touch meet.
std::shared_ptr<qztest::WorldKitMap> DrawnRoom() {
    auto room = Room();
    room->Draw(kBoxModel, {}, { { 1, { 0.0f, 0.0f, 0.0f }, 80.0f } });
    return room;
}

// Boots the room with the player at its entrance, near enough to wake the box, his
// moves learned and ten eggs carried; plays until the box's introduction is read away
// with A and the player is free again. Answers the hopping big box; nullptr when the
// fight did not start.
ActorRecord* StartTheFight(worldtest::WorldRun& world) {
    if (!world.Boot()) {
        return nullptr;
    }
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] {
        ability_hint_shown_mask_set(0xFFFFFFFFu);
        gamestate_item_set(ITEM_EGGS, 10);
    });
    if (!worldtest::PlayUntil(world, [] { return dialog_is_open(); }, 30 * 5, [](int32_t) {})) {
        ADD_FAILURE() << "the box roars as the player comes in, and speaks";
        return nullptr;
    }
    const bool hopping =
        worldtest::ReadAway(world) &&
        worldtest::PlayUntil(world, [] { return player_lock_top_kind() == 0; }, 30 * 3, [](int32_t) {}) &&
        StateOf(kBigBox) == 3;
    return hopping ? Find(kBigBox) : nullptr;
}

// Walks the player to the room's far side and waits until the box, which hops no
// nearer the walls than its margin, hops on the spot there.
bool CornerTheBox(worldtest::WorldRun& world, ActorRecord* box) {
    return worldtest::PadPlay(world).WalkTo(kFarSide, 20.0f) &&
           worldtest::PlayUntil(
               world, [box] { return box->position.z >= kHopsNoNearerZ - 10.0f && actor_state_get(box) == 3; },
               30 * 10, [](int32_t) {});
}

// Rolls by the pad into the big box until it is beaten (at most six), each from the
// room's far side, where the box hops no nearer and waits for the player; each roll is
// expected to count one blow of five. Answers the rolls.
int32_t RollUntilBeaten(worldtest::WorldRun& world, ActorRecord* box) {
    worldtest::PadPlay pad(world);
    int32_t rolls = 0;
    while (rolls < 6 && actor_state_get(box) != 5) {
        if (!CornerTheBox(world, box) || !pad.WalkTo({ box->position.x, 0.0f, box->position.z + kRunUp }, 8.0f) ||
            !pad.TurnTo(box->position)) {
            ADD_FAILURE() << "no run-up at the box";
            break;
        }
        const int32_t before = Hits(box);
        if (!pad.Roll(box->position)) {
            break;
        }
        rolls++;
        EXPECT_EQ(Hits(box), before + 5) << "roll " << rolls;
    }
    return rolls;
}

// Boots the room and walks the player in until the box roars.
bool WakeTheBox(worldtest::WorldRun& world) {
    if (!world.Boot()) {
        return false;
    }
    worldtest::PutPlayer(world, kOutOfReach);
    if (!world.Step(3) || StateOf(kBigBox) != 1) {
        ADD_FAILURE() << "the big box waits while the player is away";
        return false;
    }
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 500.0f });
    return world.Step(2) && StateOf(kBigBox) == 2;
}

// Beside WithThePadEveryBoxIsBeatenAndThePieceCollected, the blows are dealt by hand.
TEST(BayBoxBossTest, BlowsSplitTheBoxIntoFifteenAndOnlyTheEighthSmallestGivesThePiece) {
    worldtest::WorldRun world(Room(), kBossRoom);
    ASSERT_TRUE(WakeTheBox(world));
    worldtest::PutPlayer(world, kOutOfReach);
    ASSERT_TRUE(world.Step(static_cast<int32_t>(2.6f * 30)));
    EXPECT_EQ(world.TraceOf("dialog"), (std::vector<std::string> { "dialog(2974)" }));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(98)"));
    world.game.OnGameThread([] { dialog_close(); });
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(StateOf(kBigBox), 3) << "the fight starts when the introduction closes";

    std::map<int32_t, int32_t> pecksToBeat;
    std::map<int32_t, int32_t> beaten;
    for (int round = 0; round < 200 && Pieces() == 0; round++) {
        ActorRecord* target = nullptr;
        for (ActorRecord* box : Boxes()) {
            const int32_t state = actor_state_get(box);
            const float margin = 300.0f * SizeOf(actor_id_of(box));
            EXPECT_LE(std::fabs(box->position.x), 1400.0f - margin + 1.0f) << "inside the room";
            EXPECT_LE(std::fabs(box->position.z), 1200.0f - margin + 1.0f) << "inside the room";
            if (target == nullptr && (state == 3 || state == 4)) {
                target = box;
            }
        }
        if (target == nullptr) {
            ASSERT_TRUE(world.Step(5));
            continue;
        }
        const int32_t id = actor_id_of(target);
        const int32_t before = Hits(target);
        Blow(world, target);
        const int32_t state = actor_state_get(target);
        if (state != 5 && Hits(target) == before) {
            continue;
        }
        EXPECT_EQ(Hits(target), before + 5) << "a blow counts five";
        if (state == 5) {
            pecksToBeat[id] = Hits(target) / 5;
            beaten[id]++;
            EXPECT_EQ(Pieces(), 0u) << "no piece before the eighth smallest box";
        } else {
            EXPECT_EQ(state, 4) << "knocked back";
        }
        ASSERT_TRUE(world.Step(2));
    }
    ASSERT_TRUE(world.Step(45));
    EXPECT_EQ(Pieces(), 1u);
    EXPECT_EQ(beaten, (std::map<int32_t, int32_t> { { 641, 1 }, { 642, 2 }, { 643, 4 }, { 644, 8 } }));
    EXPECT_EQ(pecksToBeat, (std::map<int32_t, int32_t> { { 641, 4 }, { 642, 3 }, { 643, 2 }, { 644, 1 } }))
        << "hit points 20, 15, 10 and 5";
    EXPECT_EQ(SpawnsOf(world, 642), 2u);
    EXPECT_EQ(SpawnsOf(world, 643), 4u);
    EXPECT_EQ(SpawnsOf(world, 644), 8u);
    EXPECT_EQ(world.TraceOf("dialog").back(), "dialog(2975)");
    ASSERT_TRUE(world.Step(60));
    EXPECT_TRUE(Boxes().empty()) << "every box faded out";
}

// By the pad: once the introduction is read away, the player turns to the box hopping
// at him and shoots one egg from a crouch; the egg meets the box's model and counts one
// hit, and its knock-back carries the box 150 away (the egg's strength 1).
TEST(BayBoxBossTest, WithThePadAnEggCountsOneHitAndKnocksTheBoxBack) {
    worldtest::WorldRun world(DrawnRoom(), kBossRoom);
    ActorRecord* box = StartTheFight(world);
    ASSERT_NE(box, nullptr) << "the fight started with the big box";
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.TurnTo(box->position));
    ASSERT_TRUE(pad.EggsForward(1));
    ASSERT_TRUE(worldtest::PlayUntil(world, [box] { return Hits(box) != 0; }, 60, [](int32_t) {}))
        << "no egg reached the box";
    EXPECT_EQ(Hits(box), 1) << "an egg counts one";
    EXPECT_EQ(actor_state_get(box), 4) << "knocked back";
    EXPECT_NEAR(worldtest::FlatDistance(HopStart(box), HopTarget(box)), 150.0f, 1.0f);
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 9);
}

// By the pad: the player backs to the room's far side, where the box, which hops no
// nearer the walls than its margin, hops on the spot; he walks up to it, short of its
// touch, and pounds. The pound's shock strikes it: knocked back 200 (the pound's
// strength 2), no hit counted, no health lost.
TEST(BayBoxBossTest, WithThePadAPoundBesideTheBoxOnlyKnocksItBack) {
    worldtest::WorldRun world(DrawnRoom(), kBossRoom);
    ActorRecord* box = StartTheFight(world);
    ASSERT_NE(box, nullptr) << "the fight started with the big box";
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(CornerTheBox(world, box)) << "the box came to the far side";
    ASSERT_TRUE(pad.WalkTo({ box->position.x, 0.0f, box->position.z + kShortOfTouch }, 8.0f));
    ASSERT_TRUE(pad.Idle(2));
    ASSERT_EQ(actor_state_get(box), 3) << "the walk up did not touch it";
    const int32_t health = gamestate_item_get(ITEM_HEALTH);
    ASSERT_TRUE(pad.Pound());
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(actor_state_get(box), 4) << "knocked back";
    EXPECT_EQ(Hits(box), 0) << "a pound stomps without counting";
    EXPECT_NEAR(worldtest::FlatDistance(HopStart(box), HopTarget(box)), 200.0f, 1.0f);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), health);
}

// By the pad: the player runs at the box waiting at the far side, jumps from out of its
// touch and pounds once over it. His slam comes down onto the box and strikes it on the
// way: it is stomped (knocked back, no hit counted) and its touch does not hurt him
// while the pound lasts.
TEST(BayBoxBossTest, WithThePadAPoundOntoTheBoxStompsItWithoutHurtingThePlayer) {
    worldtest::WorldRun world(DrawnRoom(), kBossRoom);
    ActorRecord* box = StartTheFight(world);
    ASSERT_NE(box, nullptr) << "the fight started with the big box";
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(CornerTheBox(world, box)) << "the box came to the far side";
    ASSERT_TRUE(pad.WalkTo({ box->position.x, 0.0f, box->position.z + kJumpingDistance }, 8.0f));
    ASSERT_TRUE(pad.TurnTo(box->position));
    const int32_t health = gamestate_item_get(ITEM_HEALTH);
    ASSERT_TRUE(pad.Push(box->position, kRunningStart));
    ASSERT_TRUE(pad.PoundOnto(box->position)) << "the box's touch stopped the pound";
    bool stomped = actor_state_get(box) == 4;
    bool hurt = false;
    for (int32_t frame = 0; frame < 60 && !hurt && worldtest::PadPlay::State() == kPoundState; frame++) {
        ASSERT_TRUE(world.Step(1));
        stomped = stomped || actor_state_get(box) == 4;
        hurt = worldtest::PadPlay::State() == kHurtState;
    }
    EXPECT_TRUE(stomped) << "knocked back";
    EXPECT_FALSE(hurt) << "the box's touch hurt the player";
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), health);
    EXPECT_EQ(Hits(box), 0) << "a pound stomps without counting";
}

// By the pad: the player rolls into the big box again and again, each time from the
// room's far side where it waits for him. A roll stays on the box for several frames but
// rebounds the player off it, so each counts one blow of five: the fourth beats its 20
// hit points, and it splits into two.
TEST(BayBoxBossTest, WithThePadEachRollCountsOneBlowAndTheFourthSplitsTheBigBox) {
    worldtest::WorldRun world(DrawnRoom(), kBossRoom);
    ActorRecord* box = StartTheFight(world);
    ASSERT_NE(box, nullptr) << "the fight started with the big box";
    EXPECT_EQ(RollUntilBeaten(world, box), 4);
    ASSERT_EQ(actor_state_get(box), 5) << "beaten";
    ASSERT_TRUE(worldtest::PlayUntil(world, [&world] { return SpawnsOf(world, 642) == 2; }, 30 * 3, [](int32_t) {}));
}

// The live box that takes blows (hopping or knocked back) nearest the player: its
// position and state; false when there is none. Read from the game each frame:
// boxes split and fade, and the ones left move in the actor array.
struct Nearest {
    Vec3f at;
    int32_t state;
};

bool NearestBox(Nearest* out) {
    const Vec3f player = worldtest::PadPlay::Position();
    bool found = false;
    for (const ActorRecord* box : Boxes()) {
        const int32_t state = actor_state_get(box);
        if ((state == 3 || state == 4) &&
            (!found || worldtest::FlatDistance(player, box->position) < worldtest::FlatDistance(player, out->at))) {
            *out = { box->position, state };
            found = true;
        }
    }
    return found;
}

// What the pad did to the boxes over a fight.
struct FightByPad {
    int32_t frames = 0;
    int32_t rolls = 0;
    int32_t hurts = 0;
};

// The player fights by the pad alone until piece 86 is there (at most frames frames): he
// runs at the nearest box, steered from its position each frame, and once within reach
// after a running start, while it hops at him (one knocked back is moving away), rolls
// into it with the stick held its way; texts are read away.
bool FightUntilThePiece(worldtest::WorldRun& world, int32_t frames, FightByPad& fight) {
    worldtest::PadPlay pad(world);
    constexpr int32_t kRollState = 49;
    constexpr float kRollReach = 300.0f;
    constexpr int32_t kRollPress = 3;
    int32_t running = 0;
    int32_t rolling = -1;
    bool wasHurt = false;
    for (int32_t frame = 0; frame < frames && !fx_piece_is_spawned(86); frame++) {
        fight.frames++;
        const bool hurt = worldtest::PadPlay::State() == kHurtState;
        fight.hurts += hurt && !wasHurt ? 1 : 0;
        wasHurt = hurt;
        Nearest box {};
        if (dialog_is_open()) {
            world.game.deck->SetPad(0, frame % 6 < 2 ? PAD_BIT_A : 0);
            running = 0;
        } else if (rolling >= 0) {
            const bool pressing = rolling < kRollPress;
            if (!pressing && worldtest::PadPlay::State() != kRollState) {
                rolling = -1;
                running = 0;
                world.game.deck->SetPad(0, 0);
            } else {
                rolling++;
                if (NearestBox(&box)) {
                    pad.SteerAt(box.at, 1.0f, pressing ? PAD_BIT_B : 0);
                } else {
                    world.game.deck->SetPad(0, pressing ? PAD_BIT_B : 0);
                }
            }
        } else if (hurt || !NearestBox(&box)) {
            world.game.deck->SetPad(0, 0);
            running = 0;
        } else {
            running++;
            const bool inReach = worldtest::FlatDistance(worldtest::PadPlay::Position(), box.at) < kRollReach;
            if (running >= kRunningStart && inReach && box.state == 3) {
                rolling = 1;
                fight.rolls++;
                pad.SteerAt(box.at, 1.0f, PAD_BIT_B);
            } else {
                pad.SteerAt(box.at);
            }
        }
        if (!world.Step()) {
            world.game.deck->SetPad(0, 0);
            return false;
        }
    }
    world.game.deck->SetPad(0, 0);
    return fx_piece_is_spawned(86);
}

// By the pad from the introduction to the piece: the player rolls into the nearest box
// again and again, 26 blows of five over the 15 boxes, until the eighth smallest box
// gives piece 86; he reads the box's last words away and walks to the piece.
TEST(BayBoxBossTest, WithThePadEveryBoxIsBeatenAndThePieceCollected) {
    worldtest::WorldRun world(DrawnRoom(), kBossRoom);
    ActorRecord* big = StartTheFight(world);
    ASSERT_NE(big, nullptr) << "the fight started with the big box";
    FightByPad fight;
    const bool piece = FightUntilThePiece(world, 30 * 300, fight);
    ASSERT_TRUE(piece) << fight.frames << " frames, " << fight.rolls << " rolls, " << fight.hurts << " hurts, "
                       << Boxes().size() << " boxes left, health " << gamestate_item_get(ITEM_HEALTH);
    EXPECT_EQ(Pieces(), 1u);
    EXPECT_EQ(SpawnsOf(world, 642), 2u);
    EXPECT_EQ(SpawnsOf(world, 643), 4u);
    EXPECT_EQ(SpawnsOf(world, 644), 8u);
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("sound"), "sound(215)"), 26) << "every blow counted five";
    EXPECT_EQ(world.TraceOf("dialog").back(), "dialog(2975)");

    const PieceListEntry* entry = fx_piece_entry(86);
    ASSERT_NE(entry, nullptr);
    const Vec3f pieceAt = entry->data.position;
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return puzzlepiece_is_collected(86) != 0; }, 30 * 20,
        [&world, &pad, pieceAt](int32_t frame) {
            if (dialog_is_open()) {
                world.game.deck->SetPad(0, frame % 6 < 2 ? PAD_BIT_A : 0);
            } else {
                pad.WalkToward(pieceAt);
            }
        }))
        << "the piece is collected";
}

TEST(BayBoxBossTest, WithThePieceKnownTheRoomStaysEmpty) {
    worldtest::WorldRun world(Room(), kBossRoom);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { puzzlepiece_set(86, 1); });
    ASSERT_TRUE(world.ChangeMap(kBossRoom));
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(Find(kSpawner), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

// The quiz board's challenge: its flags and its countdown's end, which the board keeps,
// are put in place by hand, and the pad rolls into the big box as in
// WithThePadEveryBoxIsBeatenAndThePieceCollected.
TEST(BayBoxBossTest, TheChallengeTimingOutFreezesTheBoxesAndClearsItsFlags) {
    worldtest::WorldRun world(DrawnRoom(), kBossRoom);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { ability_hint_shown_mask_set(0xFFFFFFFFu); });
    worldtest::PutPlayer(world, kOutOfReach);
    world.game.OnGameThread([] {
        flags_global_set(2, 1);
        flags_global_set(5, 1);
    });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(StateOf(kBigBox), 1) << "the challenge waits for its start";
    world.game.OnGameThread([] { flags_global_set(3, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(StateOf(kBigBox), 2);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("item"), "item(0, 4199)"));
    EXPECT_TRUE(world.TraceOf("dialog").empty());
    ASSERT_TRUE(world.Step(static_cast<int32_t>(2.5f * 30)));
    ASSERT_EQ(StateOf(kBigBox), 3) << "the hops start without the introduction";
    ActorRecord* box = Find(kBigBox);
    EXPECT_EQ(RollUntilBeaten(world, box), 4);
    ASSERT_TRUE(world.Step(90));
    ASSERT_EQ(Boxes().size(), 2u) << "the big box split and faded out";
    // The challenge's countdown is the quiz board's to run: its end is put in place.
    world.game.OnGameThread([] { gamestate_item_set(0, 0); });
    ASSERT_TRUE(world.Step(40));
    const std::vector<ActorRecord*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const ActorRecord* split : boxes) {
        EXPECT_EQ(actor_state_get(split), 8);
    }
    EXPECT_FALSE(flags_global_get(3));
    EXPECT_FALSE(flags_global_get(5));
    EXPECT_EQ(Pieces(), 0u);
    const Vec3f frozen = boxes[0]->position;
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(boxes[0]->position.x, frozen.x);
    EXPECT_EQ(boxes[0]->position.z, frozen.z);
    world.game.OnGameThread([] { flags_global_set(2, 0); });
}

} // namespace

}  // namespace bay_box_boss_test
