/*
 * Turns a screen size into text, for test names and for the program's JSON configuration.
 */
#include "SizedScreen.h"

namespace qztest {

std::string ScreenSizeName(const testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

std::string SizedDisplayHarness::WindowMember(ScreenSize size) {
    // No enclosing braces: callers add them, as in "{" + WindowMember() + "}".
    return R"("Window": {"Width": )" + std::to_string(size.width) + R"(, "Height": )" + std::to_string(size.height) +
           R"(, "PositionX": 0, "PositionY": 0})";
}

} // namespace qztest
