// A romhack identified at start-up plays its behaviour in the running game: with the
// digest of a test configuration given to Blackbrine, the translucent model of a kit
// map 27 turns its island's vertices while the game loop runs.
#include "../game_world/CollisionMeshBuilder.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/HackShared.h"
#include "port/Romhack/KnownHacks.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/ZipFixture.h"

#include "corran/Context.h"
#include "factories/qz64/GameConfig.h"
#include "libquillon/bridge/eventbridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace romhack_island_test {

namespace {

constexpr int32_t kIslandMap = 27;
// The highest index is 454, so the mesh ends exactly with the last vertex that is expected to
// turn.
constexpr int32_t kVertices = 455;
constexpr float kCentreX = 3563.0f;
constexpr float kCentreZ = 8751.0f;
// The same twenty bytes as the 0x5C fill of customCodeSha1 in the test, written as hex text; the
// two must change together.
constexpr const char* kDigest = "5c5c5c5c5c5c5c5c5c5c5c5c5c5c5c5c5c5c5c5c";

// Frames of the game on map 27 with its translucent model loaded.
std::atomic<int> sIslandFrames { 0 };

// Counts a frame only while the map and its translucent model are both present, so the total can
// be turned into an angle.
void CountIslandFrame(void*) {
    if (map_current_id() == kIslandMap && mapmodel_get(1) != nullptr) {
        sIslandFrames++;
    }
}

// Used both to build the mesh and to check it. Vertex 423 starts at (4086, 3, 8701): 523 along x
// and -50 along z from the centre.
Vec3f Start(int32_t i) {
    return { kCentreX + 100.0f + static_cast<float>(i), static_cast<float>(i % 7), kCentreZ - 50.0f };
}

TEST(RomhackIslandTest, BlackbrinesIslandTurnsVertices423To454) {
    qztest::GameLoopHarness game;
    const qztest::TempDir dir;
    QZ64::GameConfigData config;
    config.hasCustomCode = true;
    config.customCodeSha1.fill(0x5C);
    config.customCodeKind = 2;
    const auto blob = QZ64::WriteGameConfig(config);
    qztest::WriteZip(dir.Path() / "hack.v2k", { { "assets/aGameConfig", std::string(blob.begin(), blob.end()) } });
    ASSERT_TRUE(
        Corran::Context::GetInstance()->InitResourceManager({ (dir.Path() / "hack.v2k").string() }, {}, 100000, true));
    // The digest is set before the configuration is loaded, and the name is checked before the
    // hack is registered.
    ASSERT_TRUE(KnownHacks_SetDigest("Blackbrine", kDigest));
    LoadGameConfig();
    ASSERT_STREQ(GameConfig_GetKnownHackName(), "Blackbrine");
    HackShared_RegisterKnownHack();
    EventSystemRegisterListener(PortEventIds::GameFrameUpdate, CountIslandFrame, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);

    const MapModelDesc* desc = mapmodel_desc_find(kIslandMap);
    ASSERT_NE(desc, nullptr);
    auto island = std::make_shared<qztest::CollisionMeshBuilder>(0);
    for (int32_t i = 0; i < kVertices; i++) {
        const Vec3f at = Start(i);
        island->Vertex(at.x, at.y, at.z);
    }
    island->Tri(0, 1, 2);
    island->Build();
    // The test keeps its own pointer to this mesh, because the turned positions are read back from
    // it after the run.
    qztest::Seams().meshModels[desc->translucentAsset] = island;
    qztest::Seams().kitMaps[kIslandMap] = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    qztest::Seams().firstMap = kIslandMap;
    game.Boot();
    ASSERT_EQ(map_current_id(), kIslandMap);
    ASSERT_TRUE(game.RunTurns(60));

    int frames = 0;
    // No turns run between this read and the vertex checks, so the count matches the positions.
    game.OnGameThread([&] { frames = sIslandFrames.load(); });
    ASSERT_GE(frames, 60);
    // A whole turn would leave the island where it started.
    ASSERT_NE(frames % 180, 0) << frames;
    // Two degrees a frame: 225 frames give 450, which wraps to 90 degrees.
    const float turned = std::fmod(2.0f * static_cast<float>(frames), 360.0f) * 3.14159265f / 180.0f;
    const QZVertex* vertices = island->Vertices();
    for (int32_t i = 0; i < kVertices; i++) {
        const Vec3f start = Start(i);
        const QZVertex& v = vertices[i];
        EXPECT_EQ(v.y, start.y) << i;
        // Vertices below 423 must keep their exact coordinates, with no tolerance.
        if (i < 423) {
            EXPECT_EQ(v.x, start.x) << i;
            EXPECT_EQ(v.z, start.z) << i;
            continue;
        }
        const float dx = start.x - kCentreX;
        const float dz = start.z - kCentreZ;
        // At 90 degrees vertex 423 lands at x 3613, z 9274. One frame too many or too few would
        // shift it by about 18 units, far past the 0.5 allowed.
        EXPECT_NEAR(v.x, std::cos(turned) * dx + kCentreX - std::sin(turned) * dz, 0.5f) << i;
        EXPECT_NEAR(v.z, std::sin(turned) * dx + kCentreZ + std::cos(turned) * dz, 0.5f) << i;
    }
    // The digest and the configuration are held outside the harness, so they are reset here for
    // later tests in the same process.
    KnownHacks_SetDigest("Blackbrine", "");
    GameConfig_Reset();
}

} // namespace

}  // namespace romhack_island_test
