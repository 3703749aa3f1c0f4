// The hub's season doors and switches: each knows its season from its marker kind, a
// door rises 60 units a second by 250 on its season's open request, a pressed switch
// plays the scene that asks for it, and an open season's door stands raised unless
// the port keeps it shut.
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core2/level/levelspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zzw/wood.h"

#include <gtest/gtest.h>

namespace wood_season_door_test {

namespace {

using woodtest::kHub;
using woodtest::kSpring;

// Ties a door and its switch to one season number. The tests derive everything else from index:
// the place of both actors, the number season_of_marker must return and the level flag that asks
// for the door.
struct Season {
    int32_t door;
    int32_t sw;
    // The open request is level flag 7 + index, so spring (0) uses 7 and summer (1) uses 8. The
    // progress flags set below, 139 for index 0 and 141 for index 2, mark a season as open.
    int32_t index;
};

const Season kSeasons[] = { { 483, 482, 0 }, { 365, 364, 1 }, { 363, 362, 2 }, { 361, 360, 3 } };

// Doors stand 2000 units apart along x, at -3000, -1000, 1000 and 3000. Each switch shares its
// door's x and lies 3000 units away in z, so pressing one cannot touch another.
Vec3i DoorAt(int32_t index) {
    return { -3000 + 2000 * index, 0, -3000 };
}

Vec3i SwitchAt(int32_t index) {
    return { -3000 + 2000 * index, 0, 0 };
}

// Without an entrance the kit keeps whatever Wide does by default. The pad test passes one so that
// the player starts near the switch.
std::shared_ptr<qztest::WorldKitMap> HubMap(std::optional<Vec3i> entrance = std::nullopt) {
    auto kit = woodtest::Wide(entrance);
    for (const Season& s : kSeasons) {
        kit->Spawn(s.door, DoorAt(s.index));
        kit->Spawn(s.sw, SwitchAt(s.index));
    }
    return kit;
}

// Boots on the spring map, sets the progress flags and enters the hub.
bool EnterHub(worldtest::WorldRun& world, std::initializer_list<int32_t> open = {}) {
    qztest::Seams().kitMaps[kHub] = HubMap();
    if (!world.Boot()) {
        return false;
    }
    // The flags are set after the boot and before the map change, so the doors and switches
    // already find them when they are set up in the hub.
    world.game.OnGameThread([open] {
        for (const int32_t flag : open) {
            flags_progress_set(flag, 1);
        }
    });
    return world.ChangeMap(kHub);
}

TEST(WoodSeasonDoorTest, EachDoorAndSwitchKnowsItsSeasonFromItsMarkerKind) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(EnterHub(world));
    for (const Season& s : kSeasons) {
        for (const int32_t id : { s.door, s.sw }) {
            ActorRecord* actor = actor_find_by_id(id);
            ASSERT_NE(actor, nullptr) << id;
            EXPECT_EQ(season_of_marker(actor), s.index) << id;
            // The season is also kept in four bits of the state word, bits 19 to 22, and must
            // agree with the marker kind.
            EXPECT_EQ((actor->stateWord >> 19) & 0xFu, static_cast<uint32_t>(s.index)) << id;
        }
    }
}

class WoodDoorRiseTest : public testing::TestWithParam<Season> {};

TEST_P(WoodDoorRiseTest, TheOpenRequestRaisesTheDoor250At60ASecondAndIsThenCleared) {
    const Season& s = GetParam();
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(EnterHub(world));
    // Kept as a plain number because the door's own position changes as it rises, and the checks
    // below measure the difference.
    const float start = actor_find_by_id(s.door)->position.y;
    world.game.OnGameThread([&] { flags_level_set(7 + s.index, 1); });
    // At 30 steps a second the door gains 2 units a step, so 60 steps make 120 units, with one
    // step over. The tolerance of 4 allows two steps either way.
    ASSERT_TRUE(world.Step(61));
    const ActorRecord* door = actor_find_by_id(s.door);
    EXPECT_EQ(actor_state_get(door), 2);
    EXPECT_NEAR(door->position.y - start, 120.0f, 4.0f) << "two seconds of rising";
    EXPECT_NE(door->idWord & ACTOR_SOUND_SLOT_MASK, 0u) << "the rising sound holds a slot";
    for (const Season& other : kSeasons) {
        if (other.door != s.door) {
            EXPECT_EQ(worldtest::StateOf(other.door), 1) << other.door;
        }
    }
    // Now 136 steps in all. The full 250 units take 125 steps, so the door has arrived, and the
    // exact height check shows it stops there instead of running on to 272.
    ASSERT_TRUE(world.Step(75));
    EXPECT_EQ(actor_state_get(door), 3);
    EXPECT_FLOAT_EQ(door->position.y - start, 250.0f);
    EXPECT_FALSE(flags_level_get(7 + s.index));
    EXPECT_EQ(door->idWord & ACTOR_SOUND_SLOT_MASK, 0u) << "stopped after four seconds";
}

INSTANTIATE_TEST_SUITE_P(Seasons, WoodDoorRiseTest, testing::ValuesIn(kSeasons));

TEST(WoodSeasonDoorTest, AnOpenSeasonsDoorStandsRaisedAndItsSwitchLiesPressed) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(EnterHub(world, { 141 }));
    EXPECT_EQ(worldtest::StateOf(363), 3);
    EXPECT_FLOAT_EQ(actor_find_by_id(363)->position.y, 250.0f);
    EXPECT_EQ(worldtest::StateOf(362), 4);
    EXPECT_EQ(actor_find_by_id(362)->marker->slotWord & MARKER_COLLIDABLE, 0u);
    EXPECT_EQ(worldtest::StateOf(483), 1) << "spring is still shut";
    EXPECT_EQ(worldtest::StateOf(482), 5);
    // Level flag 9 is 7 + 2, the request for this same door. Were it obeyed, the door would climb
    // above 250 within the five steps.
    world.game.OnGameThread([] { flags_level_set(9, 1); });
    ASSERT_TRUE(world.Step(5));
    EXPECT_FLOAT_EQ(actor_find_by_id(363)->position.y, 250.0f) << "an open door ignores the request";
}

TEST(WoodSeasonDoorTest, WithBehaviour116AnsweringFalseTheDoorStaysShutBesideItsPressedSwitch) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    // Put in place before the hub is entered, so the answer already holds when the door is set up.
    worldtest::BehaviourAnswers answers({ { 116, false } });
    ASSERT_TRUE(EnterHub(world, { 139 }));
    EXPECT_EQ(worldtest::StateOf(483), 1);
    EXPECT_FLOAT_EQ(actor_find_by_id(483)->position.y, 0.0f);
    EXPECT_EQ(worldtest::StateOf(482), 4);
}

// The player walks to the summer switch and pounds it: the switch lies pressed, the
// scene asks for the summer door and the door rises.
TEST(WoodSeasonDoorTest, APoundedSwitchPlaysTheSceneThatRaisesItsDoor) {
    const Season& summer = kSeasons[1];
    // Boots straight into the hub without EnterHub, so no season is open. The player enters at x
    // -1000, z 600, in line with the summer switch at z 0.
    worldtest::WorldRun world(HubMap(Vec3i { SwitchAt(summer.index).x, 0, 600 }), kHub);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(5));
    const Vec3i sw = SwitchAt(summer.index);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ static_cast<float>(sw.x), 0.0f, static_cast<float>(sw.z) + 60.0f }, 30.0f, 900));
    ASSERT_TRUE(pad.Idle(15));
    EXPECT_EQ(worldtest::StateOf(summer.sw), 5) << "walking up to it does not press it";
    // Cleared after the walk, so the sound and flag entries checked below can only come from the
    // pound or what follows it.
    world.ClearTrace();
    ASSERT_TRUE(pad.Pound());
    EXPECT_EQ(worldtest::StateOf(summer.sw), 4);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("sound"), "sound(144)"));
    // Allows 360 steps, twelve seconds. The rise alone needs about 125, and the rest is for the
    // scene, whose texts are read away during the wait.
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [&] { return worldtest::StateOf(summer.door) == 3; }, 30 * 12, worldtest::ReadingTexts(world)))
        << "the summer door never rose";
    // The 8 is summer's open request, 7 + 1, here raised by the scene where the other tests set
    // the flag themselves.
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("flag"), "flag(2, 8, 1)"));
    EXPECT_EQ(worldtest::StateOf(483), 1) << "the spring door stays shut";
    EXPECT_EQ(worldtest::StateOf(482), 5) << "the spring switch stays up";
}

} // namespace

}  // namespace wood_season_door_test
