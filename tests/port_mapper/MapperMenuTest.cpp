// The gamepad mapper's entry in the port menu, read back from the menu's registry.
#include "port/Controller/Mapper/MapperMenu.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/QuorvaneMenu.h"

#include <gtest/gtest.h>

#include <memory>

namespace mapper_menu_test {

namespace {

// Swaps the global port menu for one that holds just an empty Settings header and puts the former
// menu back at the end, so entries added here do not reach other tests.
class MapperMenuTest : public testing::Test {
  protected:
    MapperMenuTest() : mMenu(std::make_shared<QuorvaneGui::QuorvaneMenu>("gOpenWindows.Menu", "Port Menu")) {
        mMenu->AddHeader("Settings", "gSettings.Menu.SettingsSidebarSection");
        mPrevious = QuorvaneGui::portMenu;
        QuorvaneGui::portMenu = mMenu;
    }
    ~MapperMenuTest() override { QuorvaneGui::portMenu = mPrevious; }

    std::shared_ptr<QuorvaneGui::QuorvaneMenu> mMenu;
    std::shared_ptr<QuorvaneGui::QuorvaneMenu> mPrevious;
};

TEST_F(MapperMenuTest, AddsAHeadingAndTheWindowButtonToTheSecondControlsColumn) {
    mMenu->AddSidebarEntry("Settings", "Controls", 2);
    // The column counts from zero, so Scheme becomes entry 0 of the second column. The mapper's
    // heading and button follow as entries 1 and 2, which makes the three expected below.
    WidgetPath first { "Settings", "Controls", 1 };
    mMenu->AddWidget(first, "Scheme", WidgetType::CVarCombobox);

    Mapper::AddMenuEntries();

    const SidebarEntry& controls = mMenu->headers.at("Settings").sidebars.at("Controls");
    ASSERT_EQ(controls.columnWidgets.size(), 2u);
    const auto& column = controls.columnWidgets[1];
    ASSERT_EQ(column.size(), 3u);
    EXPECT_EQ(column[1].name, "Gamepad Mapper");
    EXPECT_EQ(column[1].type, WidgetType::SeparatorText);
    const WidgetInfo& button = column[2];
    EXPECT_EQ(button.name, "Open Gamepad Mapper");
    EXPECT_EQ(button.type, WidgetType::WindowButton);
    EXPECT_STREQ(button.cvar, "gOpenWindows.GamepadMapper");
    EXPECT_STREQ(button.windowName, "Gamepad Mapper");
    // The cast checks nothing at run time; it relies on the widget type compared above.
    const auto* options = static_cast<const UIWidgets::WindowButtonOptions*>(button.options.get());
    ASSERT_NE(options, nullptr);
    EXPECT_STREQ(options->tooltip, "Build an SDL mapping for a gamepad the game does not recognize, or fix one that "
                                   "is mapped wrong. Saves to usergamepadmappings.txt.");
}

TEST_F(MapperMenuTest, WithoutTheControlsEntryOrAMenuNothingIsAdded) {
    Mapper::AddMenuEntries();
    // The missing Controls entry must not be created on the mapper's behalf.
    EXPECT_TRUE(mMenu->headers.at("Settings").sidebars.empty());
    QuorvaneGui::portMenu = nullptr;
    // With a null menu the call has only to return; the destructor restores the global afterwards.
    Mapper::AddMenuEntries();
}

} // namespace

}  // namespace mapper_menu_test
