// Settings the console or the configuration file set outside the range the menu
// offers: every numeric and enumerated setting of the menu, and those the windows read
// on their own, take each out-of-range value at once, and every window of the port and
// every page of the menu is drawn for a frame without an exception, an assertion or a
// crash.
#include "MenuFixture.h"

#include "corran/window/gui/GuiWindow.h"
#include "port/UI/Notification.h"
#include "port/UI/QuorvaneGui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace settings_bounds_test {

namespace {

// Settings the windows read without a menu entry of their own kind.
const std::vector<const char*> kExtraIntegers = {
    "gSettings.AdvancedResolution.VerticalPixelCount",
    "gSettings.AdvancedResolution.UIComboItem.AspectRatio",
    "gSettings.AdvancedResolution.UIComboItem.PixelCount",
    "gSettings.AdvancedResolution.IntegerScale.Factor",
    "gSettings.AdvancedResolution.IntegerScale.ExceedBoundsBy",
    "gSettings.Menu.Popout",
    "gSettings.Menu.Theme",
    "gSettings.Notifications.Position",
};
const std::vector<const char*> kExtraFloats = {
    "gSettings.AdvancedResolution.AspectRatioX",
    "gSettings.AdvancedResolution.AspectRatioY",
    "gSettings.Menu.PoppedWidth",
    "gSettings.Menu.PoppedHeight",
    "gSettings.Menu.PoppedPos.x",
    "gSettings.Menu.PoppedPos.y",
    "gSettings.Menu.BackgroundOpacity",
    "gSettings.Notifications.Size",
    "gSettings.Notifications.Duration",
    "gSettings.Notifications.BgOpacity",
};

struct OutOfRange {
    const char* name;
    int32_t integer;
    float fraction;
};

class SettingsBoundsTest : public testing::TestWithParam<OutOfRange> {
  protected:
    void SetUp() override {
        mShell.Bind();
        QuorvaneGui::SetupMenu();
        QuorvaneGui::SetupGuiElements();
    }

    void TearDown() override { QuorvaneGui::Destroy(); }

    // The keys of the menu's entries by the kind of value they hold.
    void CollectMenuKeys(std::set<std::string>& integers, std::set<std::string>& floats) {
        for (const auto& [headerName, header] : QuorvaneGui::portMenu->headers) {
            for (const auto& [sidebarName, sidebar] : header.sidebars) {
                for (const auto& column : sidebar.columnWidgets) {
                    for (const WidgetInfo& widget : column) {
                        if (widget.cvar == nullptr) {
                            continue;
                        }
                        if (widget.type == WidgetType::CVarSliderFloat) {
                            floats.insert(widget.cvar);
                        } else if (widget.type == WidgetType::CVarCheckbox || widget.type == WidgetType::CVarCombobox ||
                                   widget.type == WidgetType::CVarSliderInt) {
                            integers.insert(widget.cvar);
                        }
                    }
                }
            }
        }
    }

    // Every page of the menu, one frame each.
    void DrawEveryMenuPage() {
        const auto menu = QuorvaneGui::portMenu;
        for (const std::string& headerName : std::vector<std::string>(menu->headerOrder)) {
            CVarSetString("gSettings.Menu.ActiveHeader", headerName.c_str());
            const MenuHeader& header = menu->headers.at(headerName);
            for (const std::string& sidebar : std::vector<std::string>(header.sidebarOrder)) {
                if (header.sidebarCvar != nullptr) {
                    CVarSetString(header.sidebarCvar, sidebar.c_str());
                }
                mShell.Step();
            }
        }
    }

    qztest::HeadlessShell mShell;
};

TEST_P(SettingsBoundsTest, EveryWindowAndMenuPageDrawsWithTheValue) {
    std::set<std::string> integers(kExtraIntegers.begin(), kExtraIntegers.end());
    std::set<std::string> floats(kExtraFloats.begin(), kExtraFloats.end());
    CollectMenuKeys(integers, floats);
    ASSERT_GT(integers.size(), kExtraIntegers.size());
    for (const std::string& key : integers) {
        CVarSetInteger(key.c_str(), GetParam().integer);
    }
    for (const std::string& key : floats) {
        CVarSetFloat(key.c_str(), GetParam().fraction);
    }
    // Started with the values in place, as from the configuration file.
    QuorvaneGui::Destroy();
    QuorvaneGui::SetupMenu();
    QuorvaneGui::SetupGuiElements();

    for (const char* name : qztest::kPortWindows) {
        const auto window = mShell.Gui().GetGuiWindow(name);
        ASSERT_NE(window, nullptr) << name;
        window->Show();
    }
    QuorvaneGui::portMenu->Show();
    Notification::Emit({ .message = "out of range", .remainingTime = 60.0f });
    mShell.Steps(2);
    DrawEveryMenuPage();
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsBoundsTest,
                         testing::Values(OutOfRange { "Lowest", std::numeric_limits<int32_t>::min(),
                                                      -std::numeric_limits<float>::max() },
                                         OutOfRange { "MinusOne", -1, -1.0f }, OutOfRange { "Zero", 0, 0.0f },
                                         OutOfRange { "Large", 100000, 1.0e9f },
                                         OutOfRange { "Highest", std::numeric_limits<int32_t>::max(),
                                                      std::numeric_limits<float>::infinity() },
                                         OutOfRange { "NotANumber", 30, std::numeric_limits<float>::quiet_NaN() }),
                         [](const testing::TestParamInfo<OutOfRange>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace settings_bounds_test
