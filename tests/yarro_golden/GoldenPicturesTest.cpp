// Display lists turned into pictures, sampled at chosen points.
#include "GoldenFixture.h"

#include "yarro/interpreter_handlers.h"

namespace qztest {
namespace {

constexpr int32_t kUcode = Yarro::UCODE_Y3DEX2;

TEST_F(GoldenTest, AnEmptyListGivesAPictureClearedToOpaqueBlack) {
    DisplayList list;
    list.End(kUcode);
    Draw(list);
    for (const auto& [x, y] : { std::pair { 0, 0 }, { 319, 0 }, { 0, 239 }, { 319, 239 }, { 160, 120 } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_PIXEL_NEAR(Pixel(x, y), 0, 0, 0);
        EXPECT_EQ(Pixel(x, y).a, 255);
    }
}

} // namespace
} // namespace qztest
