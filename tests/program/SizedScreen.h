#pragma once
// Program cases at the window sizes a player meets, each on a private display of that
// size: 640 by 480 (the program's default), 1280 by 720 and 1920 by 1080.
#include "PrivateDisplay.h"
#include "ProgramHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qztest {

inline constexpr ScreenSize kPlayerScreenSizes[] = { { 640, 480 }, { 1280, 720 }, { 1920, 1080 } };

// "640x480".
std::string ScreenSizeName(const testing::TestParamInfo<ScreenSize>& info);

// The program on a private display of the size the case names.
class SizedDisplayHarness : public ProgramHarness {
  protected:
    virtual ScreenSize Size() const = 0;
    ScreenSize DisplaySize() const override { return Size(); }

    // The configuration's "Window" member that opens the window at the size (or at the
    // one given) in the display's top left corner, so that a window resized up to the
    // display's size still shows whole.
    std::string WindowMember() const { return WindowMember(Size()); }
    static std::string WindowMember(ScreenSize size);
};

// A case run once at each size it is instantiated with.
class SizedScreenHarness : public SizedDisplayHarness, public testing::WithParamInterface<ScreenSize> {
  protected:
    ScreenSize Size() const override { return GetParam(); }
};

} // namespace qztest
