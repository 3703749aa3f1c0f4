// Phase 4 played by the pad: the corner pillars rise after the witch's second volley,
// the player breaks one with eggs, and the statue that climbs out flies into her.
#include "FightPad.h"

#include "core1/math_trig.h"
#include "core2/actor/actor_array.h"
#include "core2/fight/pillar_shared.h"
#include "core2/gc/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace fight_pillar_pad_test {

namespace {

using fighttest::Fields;
using worldtest::PadPlay;

constexpr int32_t kFirstStatue = 933;
constexpr int32_t kBroken = 3;
constexpr int32_t kHurt = 14;
constexpr int32_t kStatueHitFlag = 209;

int32_t Spawned(const std::vector<std::string>& spawns, int32_t id) {
    const std::string prefix = "spawn(" + std::to_string(id) + ",";
    return static_cast<int32_t>(std::count_if(spawns.begin(), spawns.end(),
                                              [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

TEST(FightPillarPadTest, EggsBreakACornerPillarWhoseStatueFliesIntoHer) {
    worldtest::WorldRun world(fighttest::PadBattlements(), fighttest::kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::ReadyThePlayer(world);
    fighttest::StartPhase(world, 4);
    PadPlay pad(world);
    world.ClearTrace();
    ASSERT_TRUE(fighttest::BreakCornerPillars(world, pad, [] { return Fields().hitCount >= 1; }));
    int32_t broken = 0;
    for (int32_t slot = 0; slot < 4; slot++) {
        ActorMarker* marker = fight::TheArena().slots[slot];
        broken += marker != nullptr && actor_state_get(marker_get_actor(marker)) == kBroken ? 1 : 0;
    }
    EXPECT_GE(broken, 1) << "a pillar broken by eggs";
    EXPECT_EQ(Fields().hitCount, 1) << "the statue knocked her about once";
    EXPECT_EQ(Fields().phase, 4);
    const std::vector<std::string> spawns = world.TraceOf("spawn");
    int32_t statues = 0;
    for (int32_t statue = kFirstStatue; statue < kFirstStatue + 4; statue++) {
        statues += Spawned(spawns, statue);
    }
    EXPECT_GE(statues, 1) << "a statue climbed out of the broken pillar";
    EXPECT_TRUE(flags_progress_get(kStatueHitFlag)) << "the first statue to strike her is saved";
    EXPECT_GT(gamestate_item_get(ITEM_HEALTH), 0);
}

// The unbroken corner pillar standing farthest from her (she hovers near the corners,
// and touching her hurts), or null.
ActorMarker* StandingPillar() {
    const std::vector<ActorRecord*> standing = fighttest::StandingPillars();
    const Vec3f her = fighttest::Witch()->position;
    const auto farthest = std::max_element(standing.begin(), standing.end(), [&her](const auto* a, const auto* b) {
        return worldtest::FlatDistance(a->position, her) < worldtest::FlatDistance(b->position, her);
    });
    return farthest != standing.end() ? (*farthest)->marker : nullptr;
}

// The player free to answer the pad, not hurt, and none of her lobs coming at him.
bool Quiet() {
    return fighttest::PlayerFree() && PadPlay::State() != kHurt && !fighttest::LobComing();
}

// Waits, reading her words away with A as they open and running out of the way of a lob
// coming at him, until a corner pillar stands and all is quiet; false when that never
// came.
bool AwaitQuiet(worldtest::WorldRun& world, PadPlay& pad) {
    for (int32_t frame = 0; frame < 1200; frame++) {
        if (StandingPillar() != nullptr && Quiet()) {
            return true;
        }
        if (dialog_is_open()) {
            if (!worldtest::ReadAway(world)) {
                return false;
            }
        } else if (fighttest::LobComing()) {
            // Out of its way first, whichever way the run then heads (across the middle).
            const Vec3f at = PadPlay::Position();
            fighttest::RunAmongLobs(world, pad, { -at.x, 0.0f, 1000.0f - at.z }, 20.0f, 30);
        } else if (!world.Step()) {
            return false;
        }
    }
    return false;
}

// A station round a corner pillar: the distance from its foot and the angle round it
// (degrees) from its side toward the arena's middle.
struct Station {
    float distance;
    float round;
};

// What one try at a station came to: whether the player stood there aimed at the
// pillar, whether he pressed C-up, whether an egg left him, whether he was hurt in the
// shot, the pillar's touches, his aim off the pillar (degrees) and his movement states
// through the crouch and the shot.
struct Shot {
    bool aimed = false;
    bool pressed = false;
    bool left = false;
    bool hurt = false;
    int32_t touches = 0;
    float aimOff = 0.0f;
    std::string states;
};

float AimOff(const Vec3f& point) {
    const Vec3f from = PadPlay::Position();
    return std::remainder(PadPlay::Facing() - vec3f_yaw_to(&from, &point), 360.0f);
}

// Runs to the station round the pillar (among her lobs) and turns to it;
// false when he did not come to stand there aimed at it.
bool StandAt(worldtest::WorldRun& world, PadPlay& pad, const Vec3f& pillar, const Station& station) {
    constexpr float kAimed = 5.0f;
    const float round = std::atan2(-pillar.z, -pillar.x) + station.round * float(M_PI) / 180.0f;
    const Vec3f spot = { pillar.x + station.distance * std::cos(round), 0.0f,
                         pillar.z + station.distance * std::sin(round) };
    if (!fighttest::RunAmongLobs(world, pad, spot, 20.0f, 600) || !pad.Idle(2) ||
        worldtest::FlatDistance(PadPlay::Position(), spot) > 30.0f) {
        return false;
    }
    for (int32_t push = 0; push < 4 && std::fabs(AimOff(pillar)) > kAimed; push++) {
        if (!pad.Face(pillar)) {
            return false;
        }
    }
    return std::fabs(AimOff(pillar)) <= kAimed;
}

// From the station, one egg (crouched, one press of C-up; broken off before the press
// when a lob comes at him), watched long enough for it to cross the distance (it flies
// at 800 a second).
Shot ShootFrom(worldtest::WorldRun& world, PadPlay& pad, ActorMarker* marker, const Station& station) {
    constexpr int32_t kShotFrames = 20;
    constexpr int32_t kPressEnds = 10;
    constexpr int32_t kFlightFrames = 60;
    Shot shot;
    const Vec3f at = marker_get_actor(marker)->position;
    shot.aimed = StandAt(world, pad, at, station);
    shot.aimOff = AimOff(at);
    if (!shot.aimed) {
        return shot;
    }
    const int32_t eggs = gamestate_item_get(ITEM_EGGS);
    const int32_t touches = fight::PillarOf(marker_get_actor(marker)).hits;
    for (int32_t frame = 0; frame < kShotFrames + kFlightFrames; frame++) {
        if (frame < kPressEnds && !shot.pressed && fighttest::LobComing()) {
            return shot;
        }
        if (frame < kShotFrames) {
            shot.states += std::to_string(PadPlay::State()) + " ";
        }
        const uint16_t buttons = frame < kPressEnds    ? worldtest::EggVolleyButtons(frame)
                                 : frame < kShotFrames ? PAD_BIT_Z
                                                       : 0;
        shot.pressed = shot.pressed || (buttons & PAD_BIT_C_UP) != 0;
        if (!pad.Hold(buttons, 1)) {
            return shot;
        }
        shot.hurt = shot.hurt || (frame < kShotFrames && PadPlay::State() == kHurt);
    }
    shot.left = gamestate_item_get(ITEM_EGGS) < eggs;
    shot.touches = fight::PillarOf(marker_get_actor(marker)).hits - touches;
    return shot;
}

// Every egg that leaves the player at a corner pillar strikes it, from near and from
// afar and on every side: the egg flies flat, 80 above his feet and 4 degrees right of
// his facing, at 800 a second for two seconds, and the pillar's touch meets it all along
// that flight (30 round the egg, the pillar's radius round its foot). A press of C-up
// that sends no egg is one a blow took back: her lob strikes him (he is hurt) in the
// crouch or the shot, and the egg count stays. Three touches break a pillar: the table's
// nine stations break three, one after another.
TEST(FightPillarPadTest, EveryEggThatLeavesThePlayerStrikesTheCornerPillarAtEveryRangeAndSide) {
    constexpr int32_t kTries = 10;
    constexpr Station kStations[] = {
        { 200.0f, 0.0f },   { 270.0f, 0.0f },   { 340.0f, 0.0f },  { 420.0f, 90.0f },  { 200.0f, 90.0f },
        { 270.0f, -90.0f }, { 420.0f, -90.0f }, { 280.0f, 45.0f }, { 260.0f, -45.0f },
    };
    worldtest::WorldRun world(fighttest::PadBattlements(), fighttest::kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::ReadyThePlayer(world);
    fighttest::StartPhase(world, 4);
    PadPlay pad(world);
    for (const Station& station : kStations) {
        std::ostringstream record;
        record << "from " << station.distance << " at " << station.round << " degrees round:";
        bool left = false;
        for (int32_t attempt = 0; attempt < kTries && !left; attempt++) {
            ASSERT_TRUE(AwaitQuiet(world, pad))
                << "no corner pillar stands, or the player was never left alone (state " << PadPlay::State()
                << ", health " << gamestate_item_get(ITEM_HEALTH) << "; " << record.str() << ")";
            const Shot shot = ShootFrom(world, pad, StandingPillar(), station);
            record << " [aimed " << shot.aimed << ", off " << shot.aimOff << ", pressed " << shot.pressed << ", left "
                   << shot.left << ", hurt " << shot.hurt << ", touches " << shot.touches << ", states " << shot.states
                   << "]";
            left = shot.left;
            if (left) {
                EXPECT_EQ(shot.touches, 1) << "an egg that left struck the pillar once: " << record.str();
            } else {
                EXPECT_EQ(shot.touches, 0) << record.str();
                EXPECT_TRUE(!shot.pressed || shot.hurt) << "a press that sent no egg, unhurt: " << record.str();
            }
        }
        EXPECT_TRUE(left) << "no egg left the player in " << kTries << " tries: " << record.str();
    }
}

} // namespace

}  // namespace fight_pillar_pad_test
