/*
 * Builds the stems for kept copies of slot files and decides by name alone whether a file is the
 * global save, a slot file or such a copy. The check compares against names made by the same
 * functions and constants, so a changed stem format must be matched by IsCopyStemOf, or copies
 * would no longer be recognised.
 */
#include "Save/SaveFileNames.h"

#include "SaveSlotFile.h"

#include "corran/utils/filesystemtools/DurableFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace {

constexpr const char* kCopyExtension = ".json";
constexpr std::string_view kVersionPart = "_version";

bool IsNumber(std::string_view digits) {
    // The test for empty is needed because all_of is true for an empty range.
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<version>_<seconds>", as the version copy's stem ends.
bool IsVersionAndSeconds(std::string_view rest) {
    // Splitting at the first underscore accepts "2_1700000000" but refuses "2_17_1", whose second
    // part still holds an underscore.
    const size_t underscore = rest.find('_');
    return underscore != std::string_view::npos && IsNumber(rest.substr(0, underscore)) &&
           IsNumber(rest.substr(underscore + 1));
}

bool IsCopyStemOf(const std::string& stem, const std::string& slotStem) {
    if (stem == SaveManager_TeamCopyStem(slotStem)) {
        return true;
    }
    const std::string prefix = slotStem + std::string(kVersionPart);
    return stem.starts_with(prefix) && IsVersionAndSeconds(std::string_view(stem).substr(prefix.size()));
}

} // namespace

std::string SaveManager_VersionCopyStem(const std::string& slotStem, int64_t version, int64_t seconds) {
    return fmt::format("{}{}{}_{}", slotStem, kVersionPart, version, seconds);
}

std::string SaveManager_TeamCopyStem(const std::string& slotStem) {
    return slotStem + "_before_team";
}

bool SaveManager_IsSaveFolderFile(const std::string& name) {
    if (name == kGlobalFileName) {
        return true;
    }
    // One name can yield several possible stems, and a match of any of them with any slot is
    // enough.
    const std::vector<std::string> stems = Corran::StemsOfUnusedName(name, kCopyExtension);
    for (size_t slot = 0; slot < kSlotFileNumbers.size(); slot++) {
        const std::string slotName = SaveManager_SlotFileName(static_cast<int32_t>(slot));
        const std::string slotStem = std::filesystem::path(slotName).stem().string();
        if (name == slotName || std::any_of(stems.begin(), stems.end(),
                                            [&](const std::string& stem) { return IsCopyStemOf(stem, slotStem); })) {
            return true;
        }
    }
    return false;
}
