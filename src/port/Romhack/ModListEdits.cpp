/*
 * Applies the mod windows' edits to the two in-memory lists and re-sorts the disabled list
 * afterwards. A drag waits in two shared indices until ModMenu_ApplyPendingDrag consumes it.
 */
#include "ModListEdits.h"
#include "ModManagerState.h"

#include <algorithm>

using namespace ModManager;

int ModMenuDragSource = -1;
int ModMenuDragTarget = -1;

namespace {

bool IsModIndex(int index) {
    return index >= 0 && static_cast<size_t>(index) < EnabledMods.size();
}

} // namespace

void ModMenu_MoveAcross(const std::string& name, bool fromEnabled) {
    std::vector<std::string>& from = fromEnabled ? EnabledMods : DisabledMods;
    std::vector<std::string>& to = fromEnabled ? DisabledMods : EnabledMods;
    const auto it = std::find(from.begin(), from.end(), name);
    if (it == from.end()) {
        return;
    }
    from.erase(it);
    // In the disabled list the sort below undoes the front position, except among names that
    // differ only in case.
    to.insert(to.begin(), name);
    ModManager_SortDisabled();
}

void ModMenu_SwapEnabled(int first, int second) {
    if (first != second && IsModIndex(first) && IsModIndex(second)) {
        std::swap(EnabledMods[first], EnabledMods[second]);
    }
    ModManager_SortDisabled();
}

void ModMenu_ApplyPendingDrag() {
    if (ModMenuDragTarget == -1) {
        return;
    }
    const int source = ModMenuDragSource;
    const int target = ModMenuDragTarget;
    // Cleared before the range check, so an invalid drag is dropped rather than tried again.
    ModMenuDragSource = -1;
    ModMenuDragTarget = -1;
    if (!IsModIndex(source) || !IsModIndex(target)) {
        return;
    }
    const std::string name = EnabledMods[source];
    EnabledMods.erase(EnabledMods.begin() + source);
    // With A, B, C, D, source 0 and target 2, the erase leaves B, C, D and the insert gives B, C,
    // A, D. A target of 3 is the shortened list's end, still a valid insert position.
    EnabledMods.insert(EnabledMods.begin() + target, name);
    ModManager_SortDisabled();
}

void ModMenu_ClearList(const std::function<bool(const std::string&)>& filter) {
    std::vector<std::string> kept;
    for (const std::string& name : EnabledMods) {
        if (filter(name)) {
            DisabledMods.push_back(name);
        } else {
            kept.push_back(name);
        }
    }
    EnabledMods = std::move(kept);
    ModManager_SortDisabled();
}
