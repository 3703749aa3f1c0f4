#pragma once
// The check tracker's four colour settings: label, console variable base (the colour
// is base + ".Value") and default. Fixed before main runs.
#include "corran/color.h"

#include <imgui.h>

#include <array>

struct CheckTrackerColorRow {
    const char* label;
    const char* base;
    ColorRGBA defaultColor;
};

enum CheckTrackerColorId : int {
    kCheckTrackerLogicColor,
    kCheckTrackerCollectedColor,
    kCheckTrackerSkippedColor,
    kCheckTrackerItemColor,
};

inline constexpr std::array<CheckTrackerColorRow, 4> kCheckTrackerColors = { {
    { "Out of Logic", "gRando.CheckTracker.LogicColor", { 200, 200, 200, 255 } },
    { "Check Collected", "gRando.CheckTracker.CollectedColor", { 100, 255, 100, 255 } },
    { "Check Skipped", "gRando.CheckTracker.SkippedColor", { 255, 100, 255, 255 } },
    { "Obtained Item", "gRando.CheckTracker.ItemColor", { 79, 0, 221, 255 } },
} };

// The colour of the row as set now, else its default.
ImVec4 CheckTracker_Color(CheckTrackerColorId id);
