#include "SizedScreen.h"

#include <cstdlib>

namespace qztest {

std::string ScreenSizeName(const testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

void SizedDisplayHarness::SetUp() {
    ProgramHarness::SetUp();
    if (IsSkipped()) {
        return;
    }
    mPrivate.emplace(Size().width, Size().height);
    ASSERT_FALSE(mPrivate->Name().empty()) << "no Xvfb of the test's own could start";
    mDisplayName = mPrivate->Name();
    mScreen.Reconnect(mDisplayName);
    ASSERT_TRUE(mScreen.IsOpen());
}

void SizedDisplayHarness::TearDown() {
    ProgramHarness::TearDown();
    // The harness lets go of the private display before it ends.
    const char* shared = std::getenv("DISPLAY");
    mScreen.Reconnect(shared != nullptr ? shared : "");
    mPrivate.reset();
}

std::string SizedDisplayHarness::WindowMember() const {
    return R"("Window": {"Width": )" + std::to_string(Size().width) + R"(, "Height": )" +
           std::to_string(Size().height) + "}";
}

} // namespace qztest
