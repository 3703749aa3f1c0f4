// The port menu's registry: headers, sidebar entries, entries and their defaults.
#include "port/Controller/Mapper/MapperMenu.h"
#include "port/Network/Kelsto.h"
#include "port/Patches/PresetsWidget.h"
#include "port/Romhack/ModMenu.h"
#include "port/UI/QuorvaneMenu.h"
#include "port/UI/ResolutionEditor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

namespace menu_registry_test {

namespace {

// The smallest menu the tests can add widgets to. Header comes before sidebar entry because
// AddSidebarEntry throws for an unknown header.
QuorvaneGui::QuorvaneMenu MenuWithOneEntry() {
    QuorvaneGui::QuorvaneMenu menu("gOpenWindows.Menu", "Port Menu");
    menu.AddHeader("Settings", "gSettings.Menu.SettingsSidebarSection");
    menu.AddSidebarEntry("Settings", "General", 1);
    return menu;
}

// Column 2 is the third, so the two before it must appear as empty lists for the index to be
// valid. The declared count stays 1: adding a widget does not raise it.
TEST(MenuRegistry, AWidgetInALaterColumnCreatesTheColumnsBefore) {
    QuorvaneGui::QuorvaneMenu menu = MenuWithOneEntry();
    WidgetPath path{ "Settings", "General", 2 };
    WidgetInfo& widget = menu.AddWidget(path, "VSync", WidgetType::CVarCheckbox);
    widget.cvar = "gVsyncEnabled";

    const SidebarEntry& entry = menu.headers.at("Settings").sidebars.at("General");
    EXPECT_EQ(entry.columnCount, 1u);
    ASSERT_EQ(entry.columnWidgets.size(), 3u);
    EXPECT_TRUE(entry.columnWidgets[0].empty());
    EXPECT_TRUE(entry.columnWidgets[1].empty());
    ASSERT_EQ(entry.columnWidgets[2].size(), 1u);
    EXPECT_STREQ(entry.columnWidgets[2][0].cvar, "gVsyncEnabled");
}

// Callers set only what differs from these values, so changing one affects each entry that relies
// on it.
TEST(MenuRegistry, ANewEntryCarriesTheDefaultsOfItsKind) {
    QuorvaneGui::QuorvaneMenu menu = MenuWithOneEntry();
    WidgetPath path{ "Settings", "General", 0 };
    const WidgetInfo& widget = menu.AddWidget(path, "Scale", WidgetType::CVarSliderFloat);

    EXPECT_EQ(widget.cvar, nullptr);
    EXPECT_TRUE(widget.raceLockout);
    EXPECT_FALSE(widget.hidden);
    EXPECT_FALSE(widget.sameLine);
    EXPECT_FALSE(widget.excludeFromSearch);
    EXPECT_STREQ(widget.windowName, "");
    // std::get throws if the variant holds another type, so this also checks that a float slider
    // starts out with a null bool pointer.
    EXPECT_EQ(std::get<bool*>(widget.valuePointer), nullptr);
    auto* options = static_cast<UIWidgets::FloatSliderOptions*>(widget.options.get());
    // Stops here on null, since the next line dereferences the options.
    ASSERT_NE(options, nullptr);
    EXPECT_STREQ(options->format, "%f");
}

// A second registration does not overwrite: column count 1 stays although 3 is passed, and the
// first key stays too. The order lists still grow, so code that walks them meets the name twice.
TEST(MenuRegistry, RepeatedHeadersAndSidebarsKeepTheFirstRecordAndListTheNameAgain) {
    QuorvaneGui::QuorvaneMenu menu = MenuWithOneEntry();
    menu.AddHeader("Settings", "gSettings.Other");
    menu.AddSidebarEntry("Settings", "General", 3);

    EXPECT_STREQ(menu.headers.at("Settings").sidebarCvar, "gSettings.Menu.SettingsSidebarSection");
    EXPECT_EQ(menu.headerOrder, (std::vector<std::string>{ "Settings", "Settings" }));
    EXPECT_EQ(menu.headers.at("Settings").sidebars.at("General").columnCount, 1u);
    EXPECT_EQ(menu.headers.at("Settings").sidebarOrder, (std::vector<std::string>{ "General", "General" }));
}

// Nothing is created on demand; both the header and the sidebar entry must be registered before a
// widget is added.
TEST(MenuRegistry, UnknownHeadersAndSidebarsThrow) {
    QuorvaneGui::QuorvaneMenu menu = MenuWithOneEntry();
    WidgetPath noHeader{ "Cheats", "General", 0 };
    WidgetPath noSidebar{ "Settings", "Audio", 0 };
    EXPECT_THROW(menu.AddSidebarEntry("Cheats", "General", 1), std::out_of_range);
    EXPECT_THROW(menu.AddWidget(noHeader, "A", WidgetType::Button), std::out_of_range);
    EXPECT_THROW(menu.AddWidget(noSidebar, "A", WidgetType::Button), std::out_of_range);
}

TEST(MenuRegistry, OptionsMustMatchTheKind) {
    QuorvaneGui::QuorvaneMenu menu = MenuWithOneEntry();
    WidgetPath path{ "Settings", "General", 0 };
    WidgetInfo& widget = menu.AddWidget(path, "Volume", WidgetType::CVarSliderInt);
    UIWidgets::IntSliderOptions slider;
    slider.max = 100;
    widget.Options(slider);
    EXPECT_EQ(static_cast<UIWidgets::IntSliderOptions&>(*widget.options).max, 100);
    // The entry is an int slider, so checkbox options are refused with an exception instead of
    // being stored under the wrong type.
    EXPECT_THROW(widget.Options(UIWidgets::CheckboxOptions{}), std::bad_variant_access);
}

TEST(MenuRegistry, TheSearchSidebarEntryIsReadyMade) {
    QuorvaneGui::QuorvaneMenu menu("gOpenWindows.Menu", "Port Menu");
    ASSERT_EQ(menu.searchSidebarEntry.columnWidgets.size(), 1u);
    const WidgetInfo& search = menu.searchSidebarEntry.columnWidgets[0].at(0);
    EXPECT_EQ(search.name, "Sidebar Search");
    EXPECT_EQ(search.type, WidgetType::Search);
    EXPECT_STREQ(search.options->tooltip, "Searches all menus for the given text, including tooltips.");
    EXPECT_EQ(menu.defaultThemeIndex, ThemeColorId::LightBlue);
    EXPECT_TRUE(menu.allowPopout);
}

// Order counts here: the registered functions are compared with the list position by position.
TEST(MenuRegistry, FeatureModulesRegisterTheirMenuFunctionsInTheFixedOrder) {
    using Function = void (*)();
    const Function expected[] = { Mapper::AddMenuEntries, RegisterPresetsWidget, RegisterModMenuWidgets,
                                  QuorvaneGui::RegisterResolutionWidgets, RegisterKelstoMenuWidgets };
    const auto& registered = MenuInitFunctions();
    ASSERT_EQ(registered.size(), std::size(expected));
    for (size_t i = 0; i < registered.size(); ++i) {
        // target() gives null unless the std::function holds a plain function pointer of exactly
        // this type. A module that registers a lambda therefore fails the next check, even if the
        // lambda calls the right function.
        const Function* target = registered[i].target<Function>();
        ASSERT_NE(target, nullptr) << i;
        EXPECT_EQ(*target, expected[i]) << i;
    }
    EXPECT_EQ(MenuUpdateFunctions().at("Settings").at("Graphics").size(), 1u);
}

} // namespace

}  // namespace menu_registry_test
