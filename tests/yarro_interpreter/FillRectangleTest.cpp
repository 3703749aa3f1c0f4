// Fill rectangles on the depth image: a depth clear of the region they cover.
#include "InterpreterFixture.h"

#include <gmock/gmock.h>

namespace qztest {
namespace fill_rectangle_test {

namespace {

using testing::ElementsAre;

constexpr uint8_t kFillWideRect = 0x38;

class FillRectangleTest : public InterpreterTest {
  protected:
    FillRectangleTest() { Open(); }

    // G_FILLWIDERECT: the lower right corner in the first slot, the upper left in the
    // second, 24-bit signed quarter pixels each.
    std::vector<std::string> DepthClears(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry) {
        DisplayList list;
        list.Op(kFillWideRect, static_cast<uint32_t>(lrx) & 0xFFFFFF, static_cast<uint32_t>(lry) & 0xFFFFFF)
            .Raw(static_cast<uint32_t>(ulx) & 0xFFFFFF, static_cast<uint32_t>(uly) & 0xFFFFFF)
            .End(UCODE_Y3DEX2_END);
        RunFrame(list);
        return gfx.log.Calls({ "ClearDepthRegion" });
    }

    static constexpr int32_t UCODE_Y3DEX2_END = 4;
};

// The second number of a recorded region: its (adjusted) top.
std::string RegionTop(const std::string& call) {
    const size_t first = call.find(", ");
    return call.substr(first + 2, call.find(", ", first + 2) - first - 2);
}

TEST_F(FillRectangleTest, AWideFillFarBelowTheScreenIsHeldAtTheLowestRow) {
    // A bottom edge two million pixels down lies at the last 16-bit row, as one placed
    // there; it does not wrap around to some row on the screen.
    const auto far = DepthClears(0, 8, 0x400, 0x7FFFFF);
    gfx.log.Clear();
    const auto held = DepthClears(0, 8, 0x400, 4 * 32767 - 4);
    ASSERT_EQ(far.size(), 1u);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(RegionTop(far[0]), RegionTop(held[0])) << far[0] << " " << held[0];
}

} // namespace

}  // namespace fill_rectangle_test
} // namespace qztest
