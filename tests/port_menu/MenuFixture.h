#pragma once
// The port menu installed in a headless GUI shell the way the engine installs it,
// with a header of the test's own ("Test") that the menu shows: the test fills its
// sidebar entries and steps frames.
#include "support/HeadlessGui.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/QuorvaneMenu.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace qztest {

// The name of every window the port's GUI set-up registers.
inline constexpr std::array kPortWindows = { "Modal Window",
                                             "Configure Controller",
                                             "Gamepad Mapper",
                                             "Mod Menu",
                                             "Romhack Menu",
                                             "Save Editor",
                                             "Gameplay Tools",
                                             "Cosmetics Editor",
                                             "Display Overlay",
                                             "Notifications Window",
                                             "Check Tracker",
                                             "Check Tracker Settings",
                                             "World Tracker",
                                             "World Tracker Settings",
                                             "Crosshair",
                                             "Input Viewer",
                                             "Input Viewer Settings",
                                             "Event Debugger",
                                             "Occlusion Debugger",
                                             "Kelsto Room" };

class MenuFixture : public testing::Test {
  protected:
    explicit MenuFixture(ImVec2 displaySize = { 1280.0f, 720.0f }) : mShell(displaySize) {}

    void SetUp() override {
        mShell.Bind();
        QuorvaneGui::SetupMenu();
        mMenu = QuorvaneGui::portMenu;
        mMenu->AddHeader("Test", "gSettings.Menu.TestSidebarSection");
        CVarSetString("gSettings.Menu.ActiveHeader", "Test");
        mMenu->Show();
    }

    void TearDown() override { QuorvaneGui::Destroy(); }

    // Adds a sidebar entry to the test header.
    void AddSidebar(const std::string& name, int32_t columns = 1) { mMenu->AddSidebarEntry("Test", name, columns); }

    WidgetInfo& AddWidget(const std::string& sidebar, const std::string& name, WidgetType type, uint8_t column = 0) {
        WidgetPath path { "Test", sidebar, column };
        return mMenu->AddWidget(path, name, type);
    }

    // The GUI library window whose name ends with the child name the menu gave it.
    static ImGuiWindow* ChildWindow(const std::string& childName) {
        for (ImGuiWindow* window : GImGui->Windows) {
            const std::string name = window->Name;
            if (name.find("/" + childName + "_") != std::string::npos && window->Active) {
                return window;
            }
        }
        return nullptr;
    }

    HeadlessShell mShell;
    std::shared_ptr<QuorvaneGui::QuorvaneMenu> mMenu;
};

// The text a drawing call renders, read from the GUI library's log inside a frame of
// its own.
inline std::string RenderedText(const std::function<void()>& draw) {
    ImGui::NewFrame();
    ImGui::Begin("Probe");
    ImGui::LogToBuffer();
    draw();
    std::string text = GImGui->LogBuffer.c_str();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::EndFrame();
    return text;
}

} // namespace qztest
