// The camera in the running game: the world kit's map carries a camera section in its
// setup data, and the world is drawn through the camera's view.
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace qztest {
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

} // namespace
} // namespace qztest
