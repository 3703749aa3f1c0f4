/*
 * Gives the game's parades a changed entry table while the language calls for it. The first such
 * event copies the game's two groups, moves the ghost from the second to the first and keeps the
 * result; later events only pick one of the two tables. When the language does not call for it, or
 * the groups have unexpected lengths, the event's values stay untouched.
 */
#include "LocalizedParade.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/ResourceHelpers.h"

#include <spdlog/spdlog.h>

namespace {

constexpr int32_t kFirstGroupLength = 27;
constexpr int32_t kSecondGroupLength = 58;
// The ghost's place in the ending's parade and in the one after the quiz.
constexpr int32_t kGhostSecondIndex = 39;
constexpr int32_t kGhostFirstIndex = 20;
constexpr ParadeEntry kGhost = { 0x5A051C, "CROMBLE", 0 };
constexpr uint32_t kAddedCreditDialog = 4554;

// Built at the first parade that follows the language, then kept.
ParadeTables sTables;
// Set only after a successful build, so a failed one is tried again, and warned about again, at
// the next event.
bool sBuilt = false;

} // namespace

bool LocalizedParade_Build(const ParadeEntry* first, int32_t firstCount, const ParadeEntry* second, int32_t secondCount,
                           ParadeTables& out) {
    // The fixed positions below are valid only for these lengths, so they are checked before
    // anything is written to out.
    if (first == nullptr || second == nullptr || firstCount != kFirstGroupLength || secondCount != kSecondGroupLength) {
        return false;
    }
    out.first.assign(first, first + firstCount);
    // The game's entries 20 to 26 move up to 21 to 27, which makes 28.
    out.first.insert(out.first.begin() + kGhostFirstIndex, kGhost);
    out.second.assign(second, second + secondCount);
    // Entries 40 to 57 move down by one, which leaves 57.
    out.second.erase(out.second.begin() + kGhostSecondIndex);
    return true;
}

bool LocalizedParade_IsActive() {
    return ResourceHelpers_IsJapaneseTextMode() || ResourceHelpers_IsMultiLanguage() ||
           ResourceHelpers_HasAssetOverride(kAddedCreditDialog);
}

void LocalizedParade_OnLocalizeParade(void* event) {
    auto* args = static_cast<LocalizeParadeArgs*>(event);
    if (args->entries == nullptr || args->entryCount == nullptr || !LocalizedParade_IsActive()) {
        return;
    }
    if (!sBuilt) {
        int32_t firstCount = 0;
        int32_t secondCount = 0;
        const ParadeEntry* first = parade_group_table(0, &firstCount);
        const ParadeEntry* second = parade_group_table(1, &secondCount);
        if (!LocalizedParade_Build(first, firstCount, second, secondCount, sTables)) {
            SPDLOG_WARN("[Lang] The game's parade tables hold {} and {} entries, not {} and {}; the parade stays as "
                        "it is",
                        firstCount, secondCount, kFirstGroupLength, kSecondGroupLength);
            return;
        }
        sBuilt = true;
    }
    // The game receives a pointer into the vector, so the tables must not change after they are
    // built. Their sizes, 28 and 57, fit the 8-bit count.
    const std::vector<ParadeEntry>& table = args->parade != 0 ? sTables.second : sTables.first;
    *args->entries = table.data();
    *args->entryCount = static_cast<uint8_t>(table.size());
}
