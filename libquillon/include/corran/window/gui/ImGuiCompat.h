#pragma once
// What the GUI uses of newer Dear ImGui releases than the one the system builds
// with: a full-area window stands in for the dock space, and the missing calls are
// small functions of ours. Each piece falls away with a release that has its own.
#include <imgui.h>
#include <imgui_internal.h>

#if IMGUI_VERSION_NUM < 18900
namespace ImGui {
// A label followed by a horizontal line to the end of the content region.
void SeparatorText(const char* label);
} // namespace ImGui
#endif

namespace ImGuiCompat {

// The area the full-screen dock window leaves for the game view, in screen
// coordinates; the "Main Game" window fills it every frame.
struct DockArea {
    ImVec2 position = { 0.0f, 0.0f };
    ImVec2 size = { 0.0f, 0.0f };
};

// The flags a docking release would add; none of them exist here.
constexpr ImGuiConfigFlags ConfigFlags_DockingEnable = 0;
constexpr ImGuiWindowFlags WindowFlags_NoDocking = 0;

// Takes the current window's content area as the dock area (the dock space).
DockArea DockSpace();
// Places and sizes the next window over the dock area, as a docked window would be.
void SetNextWindowDocked(const DockArea& area);
// Keeps the current window behind every other, as the dock node keeps its window.
void KeepCurrentWindowBehind();

// Keys this release has no named entry for; the index is the platform back-end's
// key code (SDL scancodes unless a back-end sets its own).
enum class Key { F1, R };
int KeyIndex(Key key);
void SetKeyIndex(Key key, int index);
bool IsKeyPressed(Key key);

// The gamepad's Back button, which this release's navigation inputs leave out: the
// platform back-end reports its state every frame and the shell asks for presses.
void SetGamepadBackDown(bool down);
bool IsGamepadBackPressed();

} // namespace ImGuiCompat
