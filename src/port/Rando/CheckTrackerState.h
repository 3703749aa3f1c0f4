#pragma once
// What the check tracker's two windows share between frames: the runtime copies of
// its settings, the expand-all toggle and a placement a preset asked for. Main thread.
#include <imgui.h>

namespace Rando::CheckTracker {

struct TrackerState {
    ImVec4 background = ImVec4(0.0f, 0.0f, 0.0f, 0.5f);
    ImVec4 countBackground = ImVec4(0.0f, 0.0f, 0.0f, 0.5f);
    float scale = 1.0f;
    float countScale = 1.0f;
    // The overlay is open (the settings window then shows no list of its own).
    bool poppedOut = false;
    ImGuiWindowFlags windowFlags = ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    // Each press of "Expand/Collapse All Levels" flips expandAll; the list opens or
    // closes every world header once while it differs from appliedExpandAll.
    bool expandAll = true;
    bool appliedExpandAll = true;
    bool placeRequested = false;
    ImVec2 requestedPos;
    ImVec2 requestedSize;
};

TrackerState& Tracker();

} // namespace Rando::CheckTracker
