// The camera in the running game: the world kit's map carries a camera section in its
// setup data, and the world is drawn through the camera's view.
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qztest {
namespace world_kit_camera_test {

namespace {

using testing::HasSubstr;

TEST(WorldKitCameraTest, AStaticSetupFromTheMapsSetupDataHoldsTheView) {
    auto map = std::make_shared<WorldKitMap>(WorldKitMap::Flat());
    map->StaticCamera(7, { 100.0f, 250.0f, -300.0f }, { 10.0f, 180.0f, 0.0f });
    WorldKitScript script;
    script.frames = 3;
    script.actorIds = { 0 };
    script.camera = true;
    script.cameraSetup = 7;
    std::ostringstream out;
    ASSERT_TRUE(RunWorldKit(map, script, out)) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("frame 1 pad 0x0000 | camera mode 3 pos (100.0, 250.0, -300.0)"));
    EXPECT_THAT(out.str(), HasSubstr("frame 3 pad 0x0000 | camera mode 3 pos (100.0, 250.0, -300.0)"));
}

TEST(WorldKitCameraTest, ASetupFarOutsideTheMapIsRefusedAtLoadAndTheViewStaysUsable) {
    // The flat map's cubes span -2000..2000 across: 3e9 lies far outside its range. (The
    // refusal's line is read in the camera setups' own tests: the booted game logs
    // through its own logger.)
    auto map = std::make_shared<WorldKitMap>(WorldKitMap::Flat());
    map->StaticCamera(7, { 3e9f, 250.0f, -300.0f }, { 10.0f, 180.0f, 0.0f });
    map->StaticCamera(8, { 100.0f, 250.0f, -300.0f }, { std::nanf(""), 180.0f, 0.0f });
    WorldKitScript script;
    script.frames = 2;
    script.actorIds = { 0 };
    script.camera = true;
    script.cameraSetup = 7;
    std::ostringstream out;
    ASSERT_TRUE(RunWorldKit(map, script, out)) << out.str();
    // Switching to the refused setup shows the static camera's empty view, not 3e9.
    EXPECT_THAT(out.str(), HasSubstr("frame 2 pad 0x0000 | camera mode 3 pos (0.0, 0.0, 0.0)"));
}

TEST(WorldKitCameraTest, WithoutASetupTheCameraFollowsThePlayer) {
    auto map = std::make_shared<WorldKitMap>(WorldKitMap::Flat());
    WorldKitScript script;
    script.frames = 1;
    script.actorIds = { 0 };
    script.camera = true;
    std::ostringstream out;
    ASSERT_TRUE(RunWorldKit(map, script, out)) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("frame 1 pad 0x0000 | camera mode 2 pos"));
}

// A corridor 600 wide that turns right: north along x = 0 from z = -1500, then east
// along z = 0. The inside of the corner is a solid block (x > 300, z < -300).
WorldKitMap CornerCorridor() {
    WorldKitMap map = WorldKitMap::Flat();
    map.Wall(300, -2000, 300, -300, -100, 1000);
    map.Wall(300, -300, 2000, -300, -100, 1000);
    map.Wall(-300, 300, -300, -2000, -100, 1000);
    map.Wall(2000, 300, -300, 300, -100, 1000);
    return map;
}

// The player walks the corridor at 300 units a second (10 a frame).
std::vector<WorldKitPlayerStep> CornerWalk() {
    std::vector<WorldKitPlayerStep> steps;
    for (int i = 0; i <= 150; i++) {
        steps.push_back({ { 0.0f, 0.0f, -1500.0f + 10.0f * static_cast<float>(i) }, 0.0f });
    }
    for (int i = 1; i <= 150; i++) {
        steps.push_back({ { 10.0f * static_cast<float>(i), 0.0f, 0.0f }, 90.0f });
    }
    return steps;
}

TEST(WorldKitCameraTest, TheFollowCameraTakesAScriptedPlayerRoundACornerWithoutEnteringTheWalls) {
    auto map = std::make_shared<WorldKitMap>(CornerCorridor());
    WorldKitScript script;
    script.player = CornerWalk();
    script.frames = static_cast<int32_t>(script.player.size()) + 60;
    script.actorIds = { 0 };
    script.camera = true;
    script.cameraController = 11;
    std::ostringstream out;
    ASSERT_TRUE(RunWorldKit(map, script, out)) << out.str();

    std::istringstream lines(out.str());
    std::string line;
    int frames = 0;
    Vec3f camera = {};
    while (std::getline(lines, line)) {
        const size_t at = line.find("camera mode 2 pos (");
        if (at == std::string::npos) {
            continue;
        }
        ASSERT_EQ(std::sscanf(line.c_str() + at, "camera mode 2 pos (%f, %f, %f)", &camera.x, &camera.y, &camera.z), 3)
            << line;
        frames++;
        const WorldKitPlayerStep& player = script.player[std::min<size_t>(frames - 1, script.player.size() - 1)];
        SCOPED_TRACE(line);
        EXPECT_GT(camera.x, -300.0f) << "west of the corridor";
        EXPECT_LT(camera.z, 300.0f) << "north of the corridor";
        EXPECT_FALSE(camera.x > 300.0f && camera.z < -300.0f) << "inside the corner's block";
        EXPECT_LT(std::hypot(camera.x - player.position.x, camera.z - player.position.z), 900.0f)
            << "it keeps up with the player";
    }
    EXPECT_EQ(frames, script.frames);
    // At the end of the walk it looks east along the corridor from behind the player.
    EXPECT_LT(camera.x, 1500.0f - 300.0f);
    EXPECT_GT(camera.z, -300.0f);
}

} // namespace

}  // namespace world_kit_camera_test
} // namespace qztest
