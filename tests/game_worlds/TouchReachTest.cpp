// Every actor kind a world files answers the player: a kind whose marker carries a hit
// callback (1) or a defeat callback (2) must be reachable by a row of the touch table
// whose cells name that part, by the egg's own case of its kind, by the player's own
// touch reaction to a kind without a row, or, for the defeat callback of a kind without
// a row, by the area hit of a pound or a rush. Left aside: a callback that is the touch
// callback itself and the breakables' touch callback on kinds it does nothing for.
#include "FiledKinds.h"
#include "WorldRun.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/ch/touchtable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// The marker kinds the egg's flight strikes by a case of their own.
const std::set<int32_t> kEggCases = { 51, 52, 76, 77, 171, 174, 187, 252, 386, 430 };

// Kinds without a row whose hit (1) or defeat (2) callback the player's own touch
// reaction runs.
const std::set<std::pair<int32_t, int32_t>> kPlayerReactions = {
    { 151, 1 }, { 186, 1 }, { 243, 1 }, { 293, 1 }, { 294, 1 }, { 433, 1 }, { 158, 2 }, { 161, 2 }, { 430, 2 },
};

// Whether the player reaches the kind's callback. With a row, through a cell of it: a
// word on part 1 runs the hit callback, a word on part 2 the defeat callback (and the
// hit callback at a blow that leaves part 2 standing). Without one, the area hits of the
// pound and the rush run the defeat callback, and the player's own reaction what it
// names.
bool Reaches(int32_t kind, int32_t callback) {
    if (kEggCases.count(kind) != 0) {
        return true;
    }
    const TouchInteraction* row = actor_touch_row(kind);
    if (row == nullptr) {
        return callback == 2 || kPlayerReactions.count({ kind, callback }) != 0;
    }
    for (uint16_t cell : row->cell) {
        const int32_t part = touchattr_bits_10_11(&cell);
        const int32_t divisor = touchattr_bits_2_4(&cell);
        if (cell == 0 || divisor == 0) {
            continue;
        }
        if (part == callback || (callback == 1 && part == 2 && divisor > 1)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<qztest::WorldKitMap> Ground() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

struct Callbacks {
    int32_t kind;
    bool hit;
    bool defeat;
};

// The breakables' touch callback answers only the two props with a jingle; on any other
// kind it does nothing.
bool Idle(ActorMarker* marker) {
    const int32_t kind = marker_kind_get(marker);
    return marker->collision1 == object_touched && kind != 548 && kind != 549;
}

class TouchReachTest : public testing::TestWithParam<int32_t> {};

TEST_P(TouchReachTest, EveryHitAndDefeatCallbackOfTheWorldsKindsIsReached) {
    const int32_t map = GetParam();
    worldtest::WorldRun world(Ground(), map);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    std::set<uint32_t> ids;
    for (const auto& filed : worldtest::FiledKinds()) {
        ids.insert(filed[1]);
    }
    std::map<int32_t, std::set<uint32_t>> unreached;
    for (uint32_t id : ids) {
        ActorMarker* marker = nullptr;
        world.game.OnGameThread([&] {
            const Vec3i at = { 300, 0, 300 };
            if (ActorRecord* actor = spawnable_spawn(static_cast<int32_t>(id), &at, 0)) {
                marker = actor->marker;
            }
        });
        if (marker == nullptr) {
            continue;
        }
        ASSERT_TRUE(world.Step(3));
        Callbacks seen = { -1, false, false };
        world.game.OnGameThread([&] {
            for (int32_t slot = 0; slot < actor_array_count(); slot++) {
                ActorRecord* actor = actor_array_at(slot);
                if (actor->marker == marker && !actor_removal_pending(actor)) {
                    // A callback that is the touch callback itself is run by the touch.
                    const auto own = [marker](MarkerCollisionFn callback) {
                        return callback != nullptr && callback != marker->collision0;
                    };
                    seen = { marker_kind_get(marker), own(marker->collision1) && !Idle(marker),
                             own(marker->collision2) };
                    actor_remove(marker);
                }
            }
        });
        ASSERT_TRUE(world.Step());
        for (int32_t callback : { 1, 2 }) {
            const bool set = callback == 1 ? seen.hit : seen.defeat;
            if (!set || Reaches(seen.kind, callback)) {
                continue;
            }
            unreached[seen.kind * 10 + callback].insert(id);
        }
    }
    for (const auto& [key, actors] : unreached) {
        std::string list;
        for (uint32_t id : actors) {
            list += " " + std::to_string(id);
        }
        ADD_FAILURE() << "kind " << key / 10 << ": nothing reaches callback " << key % 10 << " (actors" << list << ")";
    }
}

// One map of each world, the hub, a cutscene's, the quiz board's, the final battle's and the
// game select's.
INSTANTIATE_TEST_SUITE_P(Worlds, TouchReachTest,
                         testing::Values(1, 2, 7, 11, 13, 18, 27, 30, 39, 49, 64, 105, 142, 144, 145),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return "Map" + std::to_string(info.param);
                         });

} // namespace
