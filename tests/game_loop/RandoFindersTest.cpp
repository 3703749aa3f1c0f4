// Shuffled checks found in the running game by what the game knows of their objects:
// a kit map places each kind of collectible as the game's maps do, at a place the check
// table does not hold, with the number the game gives it there (the zone a plinket,
// honeycomb or token stands in, a secret egg's record parameter, the key's own object,
// a wimbit's world and colour). Entering the map brings the placed item's object in
// its stead, and touching that collects the check.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/gc/section.h"
#include "core2/zv/marker.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "support/GameLoopHarness.h"
#include "support/RandoBoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace rando_finders_test {

namespace {

constexpr int32_t kZoneCKind = 10;
constexpr int32_t kZoneRadius = 150;
constexpr int32_t kEntrance = 1;
// Where the object stands on the kit map: away from the player's arrival.
constexpr Vec3i kObjectAt = { 777, 0, 888 };
// Maps whose objects the finders leave to the game: the honeycomb map numbers its two
// by height, and two maps keep excluded places.
constexpr int32_t kAvoidedMaps[] = { 2, 11, 67 };

struct FinderCase {
    const char* name;
    RandoCheckId check;
    // The object the game's map places there.
    int32_t actorId;
    // The zone it stands in (the game's number of the object), none when negative.
    int32_t zone;
    // Its spawn record's parameter.
    int32_t parameter;
};

int32_t MapOfLevel(int32_t level) {
    for (int32_t map = 1; map < 256; map++) {
        if (map_level_of(map) == level && std::find(std::begin(kAvoidedMaps), std::end(kAvoidedMaps), map) ==
                                              std::end(kAvoidedMaps)) {
            return map;
        }
    }
    return 0;
}

std::shared_ptr<qztest::WorldKitMap> KitFor(const FinderCase& c) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(kEntrance, { 0, 0, -1200 }));
    NodeProp object = qztest::KitSpawn(c.actorId, kObjectAt);
    object.flags = static_cast<uint16_t>((object.flags & ~0x1FFu) | static_cast<uint32_t>(c.parameter));
    kit->Node(object);
    if (c.zone >= 0) {
        kit->Node(qztest::KitNode(kZoneCKind, c.zone, kObjectAt, kZoneRadius));
    }
    return kit;
}

// The live actor standing for check; null when none.
ActorRecord* ObjectOf(int32_t check) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor->marker != nullptr && actor->marker->checkId == check) {
            return actor;
        }
    }
    return nullptr;
}

class RandoFindersTest : public testing::TestWithParam<FinderCase> {};

TEST_P(RandoFindersTest, TheObjectTheMapPlacesComesAsThePlacedItemAndTouchingItCollectsTheCheck) {
    const FinderCase& c = GetParam();
    const RandoCheck& row = Rando_GetCheck(c.check);
    ASSERT_EQ(Rando_GetCheckForPosition(kObjectAt.x, kObjectAt.y, kObjectAt.z), RC_UNKNOWN)
        << "the check table holds the kit's place";
    qztest::GameLoopHarness game;
    qztest::Seams().gameLevels = true;
    const int32_t map = MapOfLevel(row.level);
    ASSERT_NE(map, 0);
    qztest::Seams().firstMap = map;
    qztest::Seams().kitMaps[map] = KitFor(c);
    qztest::RandoBootPrepare("12345");
    game.Boot();
    int32_t placedObject = 0;
    bool shuffled = false;
    game.OnGameThread([&] {
        qztest::RandoStartFile();
        for (const RandoCheckState& state : Rando_RunState()) {
            if (state.checkId == c.check && state.shuffled) {
                shuffled = true;
                placedObject = Rando_GetItem(state.itemId).objectId;
            }
        }
    });
    ASSERT_TRUE(shuffled) << row.name << " is not in the seed";
    ASSERT_TRUE(game.EnterMap(map));

    int32_t objectKind = -1;
    Vec3f at = {};
    bool obtainedBefore = true;
    bool obtainedAfter = false;
    game.OnGameThread([&] {
        ActorRecord* object = ObjectOf(c.check);
        if (object == nullptr) {
            return;
        }
        objectKind = actor_id_of(object);
        at = object->position;
        obtainedBefore = RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), c.check).obtained;
        player_marker_collide(object->marker->prop);
        obtainedAfter = RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), c.check).obtained;
    });
    ASSERT_TRUE(game.RunTurns(3));
    ASSERT_NE(objectKind, -1) << "the game's object did not come as " << row.name << "'s";
    EXPECT_EQ(objectKind, placedObject);
    EXPECT_EQ(at.x, static_cast<float>(kObjectAt.x));
    EXPECT_EQ(at.z, static_cast<float>(kObjectAt.z));
    EXPECT_FALSE(obtainedBefore);
    EXPECT_TRUE(obtainedAfter);

    game.Shutdown();
    qztest::RandoShutDown();
}

// The zone numbers the game reads: a plinket's zone is its number less one, an empty
// honeycomb's its number plus 99, a token's its number plus 199.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RandoFindersTest,
    testing::Values(FinderCase { "Plinket", RC_ZM_PLINKET_WUBU, 70, 4 - 1, 0 },
                    FinderCase { "Honeycomb", RC_VQS_EMPTY_HONEYCOMB_ZORBLES, 71, 7 + 99, 0 },
                    FinderCase { "Token", RC_VQS_ZORBLE_TOKEN_BEHIND_YELLOW_WIMBIT, 45, 24 + 199, 0 },
                    FinderCase { "Egg", RC_JQC_SNJ_PINK_EGG, 606, -1, 5 },
                    FinderCase { "Key", RC_ZP_SNJ_ICE_KEY, 605, -1, 0 },
                    FinderCase { "Wimbit", RC_VQS_WIMBIT_PINK, 97, -1, 0 }),
    [](const testing::TestParamInfo<FinderCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace rando_finders_test
