// The starting area (level code 11) played on a kit map served as map 1.
#include "WorldRun.h"

#include "core1/overlayid.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/map/gsworld.h"
#include "core2/map/world_reset.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using worldtest::WorldRun;

constexpr int32_t kStartMap = 1;

TEST(StartAreaProbe, Probe) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    NodeProp teacher = qztest::KitSpawn(299, { 200, 0, 0 });
    teacher.flags |= 2;
    kit->Node(teacher);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    WorldRun world(kit, kStartMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    Vec3f p;
    player_pos_get(&p);
    std::printf("level %d unit %d player %f %f %f state %d\n", map_current_level(), overlay_current_id(), p.x, p.y, p.z,
                movestate_current());
    ActorRecord* t = actor_find_by_id(299);
    ASSERT_NE(t, nullptr);
    std::printf("teacher state %d hill %p\n", actor_state_get(t), (void*)actor_find_by_id(300));
    qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 1, 0, 0, 0, 0 };
    ASSERT_TRUE(world.Step(1));
    qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 2, 0, 0, 0, 0 };
    ASSERT_TRUE(world.Step(1));
    qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 1, 0, 0, 0, 0 };
    ASSERT_TRUE(world.Step(1));
    qztest::Seams().faceButtons = std::array<int32_t, 6> {};
    ASSERT_TRUE(world.Step(150));
    std::printf("teacher state %d\n", actor_state_get(t));
    for (auto& l : world.Trace()) std::printf("  %s\n", l.c_str());
}

} // namespace
