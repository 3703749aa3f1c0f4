#pragma once
// What the check tracker lists, as plain functions over a run state: the totals, the
// worlds shown with their header text, the rows shown with their colours and texts,
// and the skipped marks the player toggles. Main thread: the run state read is the
// published copy (RandoPublished.h) with the player's not yet applied toggles on top.
#include "port/Rando/RandoSave.h"

#include <imgui.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The tracker's list settings ("gRando.CheckTracker.*"), read once per draw.
struct CheckTrackerFilter {
    bool showCurrentLevel = false;
    bool showLogic = false;
    bool hideCompletedWorld = false;
    bool hideCollected = false;
    bool hideSkipped = false;
    bool showWorldChecks = false;
    // The world of the current map.
    int32_t currentLevel = 0;

    bool operator==(const CheckTrackerFilter&) const = default;
};

CheckTrackerFilter CheckTracker_ReadFilter(int32_t currentLevel);

// done: entries obtained or skipped; shuffled: entries taking part in the seed.
struct CheckTrackerCount {
    int32_t done = 0;
    int32_t shuffled = 0;
};

// The worlds the list walks, in order.
constexpr int32_t kCheckTrackerFirstWorld = 1;
constexpr int32_t kCheckTrackerLastWorld = 11;

// The world (level id) of an entry's location.
int32_t CheckTracker_WorldOf(const RandoCheckState& entry);
// The count over the whole run, or over one world's entries.
CheckTrackerCount CheckTracker_Count(std::span<const RandoCheckState> run);
CheckTrackerCount CheckTracker_WorldCount(std::span<const RandoCheckState> run, int32_t world);
// "Checks: <done> of <shuffled>".
std::string CheckTracker_TotalText(const CheckTrackerCount& count);
// The world's name, with " <done> / <shuffled>" when the filter asks for it.
std::string CheckTracker_WorldHeader(const CheckTrackerFilter& filter, int32_t world, const CheckTrackerCount& count);
// Whether the world is listed: its own when only the current level shows, and not a
// completed one while completed worlds are hidden.
bool CheckTracker_WorldShown(const CheckTrackerFilter& filter, int32_t world, const CheckTrackerCount& count);
// Whether an entry of a listed world gets a row.
bool CheckTracker_RowShown(const CheckTrackerFilter& filter, const RandoCheckState& entry);

struct CheckTrackerRowColors {
    ImVec4 name;
    ImVec4 item;
};
// The colours rows take: the theme's and the four colour settings as set now, read
// once per draw.
struct CheckTrackerPalette {
    ImVec4 white;
    ImVec4 indigo;
    ImVec4 collected;
    ImVec4 item;
    ImVec4 skipped;
    ImVec4 logic;
};
CheckTrackerPalette CheckTracker_ReadPalette(void);
// The row's colours from the state, the palette and, for an entry not obtained while
// out-of-logic checks are dimmed, whether it is reachable.
CheckTrackerRowColors CheckTracker_RowColors(const CheckTrackerPalette& palette, const CheckTrackerFilter& filter,
                                             const RandoCheckState& entry, bool reachable);
// The check's name made readable; computed once per check.
const std::string& CheckTracker_RowName(int32_t checkId);
// What follows the name: "(<ability>)" for an obtained molehill, "(<item>)" for
// another obtained check, "(Skipped)" for a skipped one, else nothing.
std::string CheckTracker_RowItemText(const RandoCheckState& entry);

// The published run state with the toggles not yet applied on top; toggles the game
// thread has applied are dropped.
std::vector<RandoCheckState> CheckTracker_Entries(void);
// Flips the entry's skipped mark: shown at once, applied on the game thread's next turn.
void CheckTracker_ToggleSkipped(const RandoCheckState& entry);
// Forgets every toggle not yet applied (a new run state).
void CheckTracker_ClearToggles(void);
// A number that changes whenever a toggle is made or forgotten, so that a copy of
// CheckTracker_Entries can tell when it is out of date.
uint64_t CheckTracker_TogglesVersion(void);
