/*
 * Supplies a SeparatorText for ImGui below version 18900, places a window over the free content
 * area, and answers key and gamepad presses. The key table and gamepad state are shared by the
 * whole process, and presses read whatever the setters stored last.
 */
#include "corran/window/gui/ImGuiCompat.h"

#include <SDL2/SDL_scancode.h>

#if IMGUI_VERSION_NUM < 18900
void ImGui::SeparatorText(const char* label) {
    ImGuiWindow* window = GetCurrentWindow();
    if (window->SkipItems) {
        return;
    }
    AlignTextToFramePadding();
    // A heading wider than its column wraps at the column's end (a wrap position of 0).
    PushTextWrapPos(0.0f);
    TextUnformatted(label);
    PopTextWrapPos();
    // Back on the label's line, the cursor stands just after the text, which is where the rule
    // starts.
    SameLine();
    const ImVec2 start = GetCursorScreenPos();
    const float right = window->WorkRect.Max.x;
    const float y = start.y + GetFrameHeight() * 0.5f;
    // A label that fills the row leaves no room, so no line is drawn.
    if (right > start.x) {
        window->DrawList->AddLine(ImVec2(start.x, y), ImVec2(right, y), GetColorU32(ImGuiCol_Separator));
    }
    NewLine();
}
#endif

namespace ImGuiCompat {

DockArea DockSpace() {
    const ImVec2 position = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::GetContentRegionAvail();
    return { position, ImVec2(size.x > 0.0f ? size.x : 0.0f, size.y > 0.0f ? size.y : 0.0f) };
}

void SetNextWindowDocked(const DockArea& area) {
    ImGui::SetNextWindowPos(area.position, ImGuiCond_Always);
    ImGui::SetNextWindowSize(area.size, ImGuiCond_Always);
}

void KeepCurrentWindowBehind() {
    ImGui::BringWindowToDisplayBack(ImGui::GetCurrentWindow());
}

} // namespace ImGuiCompat

namespace ImGuiCompat {

namespace {

// Indexed by the value of Key, so the entries must follow that enum's order.
int sKeyIndices[] = { SDL_SCANCODE_F1, SDL_SCANCODE_R };

struct GamepadBack {
    bool down = false;
    bool pressed = false;
};
GamepadBack sGamepadBack;

} // namespace

int KeyIndex(Key key) {
    return sKeyIndices[static_cast<int>(key)];
}

void SetKeyIndex(Key key, int index) {
    sKeyIndices[static_cast<int>(key)] = index;
}

bool IsKeyPressed(Key key) {
    const int index = KeyIndex(key);
    // The range is tested first because the index also subscripts KeysDown; a negative index
    // therefore never counts as pressed. The false turns key repeat off.
    return index >= 0 && index < IM_ARRAYSIZE(ImGui::GetIO().KeysDown) && ImGui::IsKeyPressed(index, false);
}

void SetGamepadBackDown(bool down) {
    // Compared before down is overwritten: reports of false, true, true give pressed as false,
    // true, false.
    sGamepadBack.pressed = down && !sGamepadBack.down;
    sGamepadBack.down = down;
}

bool IsGamepadBackPressed() {
    return sGamepadBack.pressed;
}

} // namespace ImGuiCompat
