/*
 * Checks the colour and opacity the camera draws when it is under a surface. TintAt sets the map,
 * puts the viewport at a chosen depth, updates the camera and decodes the tint from the commands
 * it draws. The cases compare that result across depths, maps, a listener's override and the
 * situations where nothing is drawn.
 */
#include "CameraFixture.h"

#include "core1/viewport.h"
#include "core2/nc/camera.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace qztest {
namespace camera_fog_test {

namespace {

struct Tint {
    int r, g, b, a;
    bool operator==(const Tint&) const = default;
};

class CameraFogTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        // TintAt places the viewport by hand before updating, so no camera mode may move it away
        // from the chosen depth.
        camera_set_mode(CAMERA_MODE_NONE);
    }

    // The camera `depth` below a surface of map `map`, and the tint it draws; none when
    // it draws nothing.
    static std::optional<Tint> TintAt(int32_t map, float depth) {
        Seams().currentMap = map;
        camera_fog_init();
        Seams().ceilingHeight = 1000.0f;
        viewport_position_set_xyz(0.0f, 1000.0f - depth, 0.0f);
        Update();
        std::array<Gfx, 16> list {};
        Gfx* cursor = list.data();
        camera_fog_draw_hook(&cursor, nullptr, nullptr);
        // The hook advances the cursor past what it writes, so an unmoved cursor means no
        // commands.
        if (cursor == list.data()) {
            return std::nullopt;
        }
        // The second command sets the fade's colour and opacity.
        const uint32_t rgba = static_cast<uint32_t>(list[1].w1);
        // Red sits in the top byte and opacity in the lowest: 0x00D0BF50 gives 0, 208, 191, 80.
        return Tint { static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF),
                      static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF) };
    }
};

TEST_F(CameraFogTest, TheTintDarkensAndThickensWithDepthUpTo3000) {
    EXPECT_EQ(TintAt(3, 0.0f), (Tint { 0, 208, 191, 80 }));
    // Halfway to 3000 the channels are halfway too: 208 to 124 gives 166, and 191 to 114 gives
    // 152.5, cut to 152.
    EXPECT_EQ(TintAt(3, 1500.0f), (Tint { 0, 166, 152, 120 }));
    EXPECT_EQ(TintAt(3, 3000.0f), (Tint { 0, 124, 114, 160 }));
    EXPECT_EQ(TintAt(3, 9000.0f), (Tint { 0, 124, 114, 160 }));
}

TEST_F(CameraFogTest, MapsNotListedUseTheLastRow) {
    EXPECT_EQ(TintAt(77, 0.0f), (Tint { 52, 110, 239, 90 }));
    EXPECT_EQ(TintAt(139, 0.0f), (Tint { 50, 50, 50, 160 }));
}

void ToMap11(void* record) {
    *static_cast<MapUnderwaterTintArgs*>(record)->tintMap = 11;
}

TEST_F(CameraFogTest, AListenerMayLendAnotherMapsColour) {
    EventSystemRegisterListener(PortEventIds::MapUnderwaterTint, ToMap11, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    EXPECT_EQ(TintAt(3, 0.0f), (Tint { 120, 109, 57, 80 }));
}

TEST_F(CameraFogTest, NothingIsDrawnWithoutASurfaceAboveOrInLevel13) {
    // A depth of -10 puts the camera at 1010, above the surface at 1000.
    EXPECT_EQ(TintAt(3, -10.0f), std::nullopt);
    EXPECT_FALSE(camera_is_under_surface());
    Seams().currentLevel = 13;
    // At 100 below the surface map 3 would be tinted, so the level alone suppresses it here.
    EXPECT_EQ(TintAt(3, 100.0f), std::nullopt);
}

} // namespace

}  // namespace camera_fog_test
} // namespace qztest
