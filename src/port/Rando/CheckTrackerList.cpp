// The check tracker's list: counts, filters, row colours and texts, and the skipped
// toggles shown before the game thread applies them.
#include "port/Rando/CheckTrackerList.h"

#include "port/GameShims.h"
#include "port/GameStatus.h"
#include "port/Rando/CheckTrackerColors.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoPublished.h"
#include "port/StartupTables.h"
#include "port/UI/UIWidgets.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <array>
#include <map>
#include <memory>

namespace {

// A console variable that was never set reads as off.
bool IsOn(const char* key) {
    return CVarGetInteger(key, 0) != 0;
}

// An entry both obtained and skipped is done once, so the counts add 1 for it, not 2.
bool IsDone(const RandoCheckState& entry) {
    return entry.obtained || entry.skipped;
}

ImVec4 Theme(int id) {
    return UIWidgets::ThemeColors().at(id);
}

// Check id -> the skipped mark the player chose and the game thread has not applied yet.
std::map<int32_t, bool>& Toggles() {
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static std::map<int32_t, bool> toggles;
    return toggles;
}

// Raised when a toggle is made or all are cleared. CheckTracker_Entries does not raise it when it
// drops an applied toggle, because the list it returns is the same with or without that toggle.
uint64_t sTogglesVersion = 0;

} // namespace

ImVec4 CheckTracker_Color(CheckTrackerColorId id) {
    const CheckTrackerColorRow& row = kCheckTrackerColors.at(id);
    // The joined key is a temporary that lives until the call has returned, so its c_str() must
    // not be kept beyond this statement.
    const ColorRGBA color = CVarGetColor((std::string(row.base) + ".Value").c_str(), row.defaultColor);
    return ImVec4(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

CheckTrackerFilter CheckTracker_ReadFilter(int32_t currentLevel) {
    CheckTrackerFilter filter;
    filter.showCurrentLevel = IsOn("gRando.CheckTracker.ShowCurrentLevel");
    filter.showLogic = IsOn("gRando.CheckTracker.ShowLogic");
    filter.hideCompletedWorld = IsOn("gRando.CheckTracker.HideCompletedWorld");
    filter.hideCollected = IsOn("gRando.CheckTracker.HideCollected");
    filter.hideSkipped = IsOn("gRando.CheckTracker.HideSkipped");
    filter.showWorldChecks = IsOn("gRando.CheckTracker.ShowWorldChecks");
    filter.currentLevel = currentLevel;
    return filter;
}

int32_t CheckTracker_WorldOf(const RandoCheckState& entry) {
    return Rando_GetCheck(entry.checkId).level;
}

CheckTrackerCount CheckTracker_Count(std::span<const RandoCheckState> run) {
    CheckTrackerCount count;
    for (const RandoCheckState& entry : run) {
        count.done += IsDone(entry) ? 1 : 0;
        count.shuffled += entry.shuffled ? 1 : 0;
    }
    return count;
}

CheckTrackerCount CheckTracker_WorldCount(std::span<const RandoCheckState> run, int32_t world) {
    CheckTrackerCount count;
    for (const RandoCheckState& entry : run) {
        if (CheckTracker_WorldOf(entry) == world) {
            count.done += IsDone(entry) ? 1 : 0;
            count.shuffled += entry.shuffled ? 1 : 0;
        }
    }
    return count;
}

std::string CheckTracker_TotalText(const CheckTrackerCount& count) {
    return "Checks: " + std::to_string(count.done) + " of " + std::to_string(count.shuffled);
}

std::string CheckTracker_WorldHeader(const CheckTrackerFilter& filter, int32_t world, const CheckTrackerCount& count) {
    std::string header = GameStatus_GetLevelName(world);
    if (filter.showWorldChecks) {
        header += " " + std::to_string(count.done) + " / " + std::to_string(count.shuffled);
    }
    return header;
}

bool CheckTracker_WorldShown(const CheckTrackerFilter& filter, int32_t world, const CheckTrackerCount& count) {
    // Both filters apply: the current world is hidden too once it is completed and completed
    // worlds are hidden.
    if (filter.showCurrentLevel && world != filter.currentLevel) {
        return false;
    }
    // A world without any done or shuffled entries compares 0 with 0 and so counts as completed.
    return !(filter.hideCompletedWorld && count.done == count.shuffled);
}

bool CheckTracker_RowShown(const CheckTrackerFilter& filter, const RandoCheckState& entry) {
    // An entry both obtained and skipped disappears as soon as either filter is on.
    return !(filter.hideCollected && entry.obtained) && !(filter.hideSkipped && entry.skipped);
}

CheckTrackerPalette CheckTracker_ReadPalette(void) {
    CheckTrackerPalette palette;
    palette.white = Theme(ThemeColorId::White);
    palette.indigo = Theme(ThemeColorId::Indigo);
    palette.collected = CheckTracker_Color(kCheckTrackerCollectedColor);
    palette.item = CheckTracker_Color(kCheckTrackerItemColor);
    palette.skipped = CheckTracker_Color(kCheckTrackerSkippedColor);
    palette.logic = CheckTracker_Color(kCheckTrackerLogicColor);
    return palette;
}

CheckTrackerRowColors CheckTracker_RowColors(const CheckTrackerPalette& palette, const CheckTrackerFilter& filter,
                                             const RandoCheckState& entry, bool reachable) {
    CheckTrackerRowColors colors;
    colors.name = entry.obtained ? palette.collected : palette.white;
    colors.item = entry.obtained ? palette.item : palette.indigo;
    // The order of these steps sets the priority: skipped replaces both colours of an obtained
    // entry, then the logic setting replaces the name colour alone. A skipped, unobtained and
    // unreachable check with showLogic on thus has its name in the logic colour and its item text
    // in the skipped colour.
    if (entry.skipped) {
        colors.name = colors.item = palette.skipped;
    }
    if (!entry.obtained && filter.showLogic) {
        colors.name = reachable ? palette.white : palette.logic;
    }
    return colors;
}

const std::string& CheckTracker_RowName(int32_t checkId) {
    static std::array<std::unique_ptr<std::string>, kRandoCheckCount> names;
    // An id outside the table takes the name of check 0, which keeps the array access in range.
    // The strings are never replaced once made, so the returned reference stays valid.
    const int32_t index = checkId >= 0 && checkId < kRandoCheckCount ? checkId : 0;
    if (names[index] == nullptr) {
        names[index] = std::make_unique<std::string>(port_humanizeIdentifier(Rando_GetCheck(index).name));
    }
    return *names[index];
}

std::string CheckTracker_RowItemText(const RandoCheckState& entry) {
    if (entry.obtained) {
        const auto& moves = StartupTables::kMoveNames;
        const bool molehill = Rando_GetCheck(entry.checkId).kind == RIK_MOLEHILL;
        // sourceSubId indexes the move names for molehills only; one outside the table falls
        // through to the item's display name.
        if (molehill && entry.sourceSubId >= 0 && entry.sourceSubId < static_cast<int32_t>(moves.size())) {
            return "(" + moves[entry.sourceSubId] + ")";
        }
        return std::string("(") + Rando_GetItem(entry.itemId).displayName + ")";
    }
    // Reached only by entries not obtained, so an entry that is both shows its item and not
    // "(Skipped)".
    return entry.skipped ? "(Skipped)" : "";
}

std::vector<RandoCheckState> CheckTracker_Entries(void) {
    // A copy, so the toggles laid over it below leave the published run state untouched.
    std::vector<RandoCheckState> entries = *Rando_PublishedRunState();
    auto& toggles = Toggles();
    for (RandoCheckState& entry : entries) {
        const auto toggle = toggles.find(entry.checkId);
        if (toggle == toggles.end()) {
            continue;
        }
        // Example: the player skips a check published as not skipped. The toggle holds true
        // against false, so the copy is shown as skipped; once the published state says true as
        // well, the toggle has done its work and is erased. The loop walks the entries and not the
        // map, so erasing here disturbs no iteration.
        if (entry.skipped == toggle->second) {
            toggles.erase(toggle);
        } else {
            entry.skipped = toggle->second;
        }
    }
    return entries;
}

void CheckTracker_ToggleSkipped(const RandoCheckState& entry) {
    // The new mark is the opposite of the entry passed in, so that entry should come from
    // CheckTracker_Entries, where pending toggles are included. A second click then turns a
    // pending true back to false, where an entry from the published state would give true again.
    Toggles()[entry.checkId] = !entry.skipped;
    sTogglesVersion++;
    // Posts the same value as the toggle, since the toggle is dropped only when the published mark
    // equals it.
    Rando_PostSkipped(entry.checkId, !entry.skipped);
}

void CheckTracker_ClearToggles(void) {
    Toggles().clear();
    // The version keeps rising and is not reset, so a copy made before the clear cannot match it
    // by chance.
    sTogglesVersion++;
}

uint64_t CheckTracker_TogglesVersion(void) {
    return sTogglesVersion;
}
