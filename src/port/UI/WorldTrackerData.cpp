// The world tracker's counts: the level layout, the tracked levels, the Wimbit masks
// and the per-frame snapshot the game thread publishes for the windows.
#include "WorldTracker.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/Retention/CreatureRetention.h"
#include "port/GameStatus.h"
#include "port/InitRegistry.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/Romhack/GameConfig.h"

#include "core2/gc/section.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "core2/state/gamestate.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

#include <mutex>

namespace WorldTracker {

namespace {

// Gathers each level's counts from the game into a fresh snapshot and hands it to the windows
// through one shared pointer. The frame listener calls RefreshLevelData while a window that may
// show the tracker is open; this fills levels 1 to 11, adds the totals if they are wanted, and
// only then publishes. A published snapshot is not changed again but replaced by the next one, so
// a reader can keep using the one it holds. Where the Wimbits are read from depends on the loaded
// file, which GetWimbitMask decides.
constexpr int32_t kHubLevel = 6;
constexpr int32_t kStartingLevel = 11;
// The game's counter of the Wimbits collected in the level being played.
constexpr int32_t kWimbitCounterItem = 18;
// The five colour bits together: 1 + 2 + 4 + 8 + 16.
constexpr uint8_t kAllWimbits = 31;

// Guards the pointer alone; the counts behind it need no lock because they are const once
// published.
std::mutex sSnapshotMutex;
std::shared_ptr<const Snapshot> sSnapshot;
// LISTENER_ID_NONE while nothing is registered, which makes a further UnregisterFrameListener do
// nothing.
ListenerID sFrameListener = LISTENER_ID_NONE;

RegisterInitFunc sFrameListenerInit(RegisterFrameListener, {});

// Relies on the Wimbit ids being consecutive from blue to yellow.
bool IsWimbitItem(int32_t itemId) {
    return itemId >= RI_WIMBIT_BLUE && itemId <= RI_WIMBIT_YELLOW;
}

// Goes by the level of the check where the Wimbit was obtained. The colour comes from the item's
// object, and a colour found twice in a level sets the same bit once.
uint8_t ShuffledWimbitMask(int32_t level) {
    uint8_t mask = 0;
    for (const RandoCheckState& entry : Rando_RunState()) {
        if (entry.obtained && IsWimbitItem(entry.itemId) && Rando_GetCheck(entry.checkId).level == level) {
            mask |= CreatureRetention_ColorBit(Rando_GetItem(entry.itemId).objectId);
        }
    }
    return mask;
}

// Without Wimbit shuffle the five are given with the level's first piece.
uint8_t PieceWimbitMask(int32_t level) {
    const RandoCheckId check = Rando_GetWimbitPieceCheck(static_cast<int16_t>(level));
    if (check != RC_UNKNOWN) {
        // Number of the level's first piece, as in the layout: level 1 gives 1 and level 3 gives
        // 21.
        const int32_t piece = 10 * level - 9;
        bool collected = false;
        bool recorded = false;
        for (const RandoCheckState& entry : Rando_RunState()) {
            // Only a shuffled entry decides through its obtained flag, even when that says no.
            // Otherwise the game's own flag for the piece is asked below.
            if (entry.checkId == check && entry.shuffled) {
                recorded = true;
                collected = entry.obtained;
                break;
            }
        }
        if (!recorded) {
            collected = puzzlepiece_is_collected(piece);
        }
        if (collected) {
            return kAllWimbits;
        }
    }
    // Before the piece is collected, the game's counter covers just the level being played, so
    // other levels report none.
    const int32_t current = map_level_of(GameServices_Get()->currentMap());
    return level == current ? static_cast<uint8_t>(GameServices_Get()->itemGet(kWimbitCounterItem) & kAllWimbits) : 0;
}

// Counts the row's tokens in the saved bit field. An empty row, such as level 11, gives 0 without
// a look at the bits.
int32_t TokensCollected(const LevelLayout& row) {
    int32_t size = 0;
    uint8_t* bits = nullptr;
    tokenscore_save_section(&size, &bits);
    int32_t count = 0;
    for (int32_t n = row.firstToken; n < row.firstToken + row.tokenCount; n++) {
        // Byte and bit use different offsets: token 1 is bit 1 of byte 0, token 7 is bit 7, token
        // 8 is bit 0 of that same byte, and token 9 is bit 1 of byte 1. Changing just one of the
        // two expressions would misread every eighth token.
        const int32_t byte = (n - 1) / 8;
        if (n >= 1 && n <= TOKEN_NUMBER_MAX && bits != nullptr && byte < size && ((bits[byte] >> (n % 8)) & 1) != 0) {
            count++;
        }
    }
    return count;
}

// The level must be 1 to 12, as it indexes the layout. The available tokens are filled in even
// where tokens do not count, so look at the flag before the number.
LevelKinds KindsOf(int32_t level, bool romhack) {
    LevelKinds kinds;
    kinds.notes = GameStatus_IsCollectibleCounted(level, 0);
    kinds.plinkets = GameStatus_IsCollectibleCounted(level, 1);
    kinds.honeycombs = GameStatus_IsCollectibleCounted(level, 2);
    kinds.tokens = !romhack && level != kStartingLevel;
    kinds.wimbits = level != kHubLevel && level != kStartingLevel;
    GameStatus_GetLevelTotals(level, &kinds.availableNotes, &kinds.availablePlinkets, &kinds.availableHoneycombs);
    kinds.availableTokens = LevelLayouts()[level - 1].tokenCount;
    kinds.name = GameStatus_GetLevelName(level);
    return kinds;
}

// Needs the levels, kinds and tracked list already filled and the totals at zero. A kind that does
// not count in a level adds neither to the found nor to the available sum.
void AddTotals(Snapshot& snapshot) {
    for (const int32_t level : snapshot.trackedLevels) {
        const LevelData& data = snapshot.levels[level];
        const LevelKinds& kinds = snapshot.kinds[level];
        Totals& totals = snapshot.totals;
        if (kinds.notes) {
            totals.notes += data.notes;
            totals.availableNotes += kinds.availableNotes;
        }
        if (kinds.plinkets) {
            totals.plinkets += data.plinkets;
            totals.availablePlinkets += kinds.availablePlinkets;
        }
        if (kinds.honeycombs) {
            totals.honeycombs += data.honeycombs;
            totals.availableHoneycombs += kinds.availableHoneycombs;
        }
        if (kinds.tokens) {
            totals.tokens += data.tokens;
        }
        if (kinds.wimbits) {
            for (int32_t colour = 0; colour < kWimbitColours; colour++) {
                totals.wimbitsFound[colour] += data.wimbits[colour];
                // Counts the levels that have Wimbits, the figure the found ones are shown
                // against: without a romhack 9 per colour, the 11 levels less the hub and the
                // starting level.
                totals.wimbitLevels[colour]++;
            }
        }
    }
}

// The tracker shows in its own window, in its settings window, or embedded in the
// port menu; while none of them is open the counts are not taken.
bool MayBeShown() {
    return CVarGetInteger("gOpenWindows.WorldTracker", 0) != 0 ||
           CVarGetInteger("gOpenWindows.WorldTrackerSettings", 0) != 0 || CVarGetInteger("gOpenWindows.Menu", 0) != 0;
}

// With the windows closed the last snapshot stays as it was, and the first frame after one opens
// replaces it.
void OnGameFrame(void*) {
    if (MayBeShown()) {
        RefreshLevelData();
    }
}

} // namespace

// Level n is at index n - 1. Token numbers do not follow the level order (level 6 has 81 to 90,
// level 7 has 41 to 50), so each row needs its own start.
const std::array<LevelLayout, 12>& LevelLayouts() {
    static constexpr std::array<LevelLayout, 12> kLayout = { {
        { "L1", 1, 1, 10, 1, 2, 1, 5, false, false },
        { "L2", 2, 11, 10, 3, 2, 6, 10, false, false },
        { "L3", 3, 21, 10, 5, 2, 16, 5, false, false },
        { "L4", 4, 31, 10, 7, 2, 21, 10, false, false },
        { "L5", 5, 41, 10, 9, 2, 31, 10, false, false },
        { "L6", 6, 51, 10, 0, 0, 81, 10, false, false },
        { "L7", 7, 61, 10, 11, 2, 41, 10, false, false },
        { "L8", 8, 71, 10, 13, 2, 91, 25, false, false },
        { "L9", 9, 81, 10, 15, 2, 66, 15, false, false },
        { "L10", 10, 91, 10, 17, 2, 51, 15, false, false },
        { "L11", 11, 0, 0, 19, 6, 0, 0, false, false },
        { "L12", 12, 0, 0, 0, 0, 0, 0, false, false },
    } };
    return kLayout;
}

std::vector<int32_t> GetTrackedLevels() {
    std::vector<int32_t> levels;
    if (!GameConfig_IsRomhackActive()) {
        for (int32_t level = kFirstLevel; level <= kLastTrackedLevel; level++) {
            levels.push_back(level);
        }
        return levels;
    }
    // The list follows the order of the menu rows, which need not be that of the level numbers.
    for (int32_t row = 1; row <= kLastTrackedLevel; row++) {
        const int32_t level = GameStatus_GetRowLevelId(row);
        if (level >= kFirstLevel && level <= kLastTrackedLevel &&
            static_cast<uint16_t>(gamestate_level_time_get(level)) != 0) {
            levels.push_back(level);
        }
    }
    return levels;
}

uint8_t GetWimbitMask(int32_t level) {
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    // The null test has to come before the file type is read from the record. A romhack or an
    // ordinary file uses the retention mask.
    if (GameConfig_IsRomhackActive() || record == nullptr || RandoRecord_GetFileType(*record) != kRandoFileType) {
        return CreatureRetention_GetMask(level);
    }
    if (RandoRecord_GetOption(*record, RO_SHUFFLE_WIMBITS).value != 0) {
        return ShuffledWimbitMask(level);
    }
    return PieceWimbitMask(level);
}

void RefreshLevelData() {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->currentMap = GameServices_Get()->currentMap();
    snapshot->currentLevel = map_level_of(snapshot->currentMap);
    snapshot->romhack = GameConfig_IsRomhackActive();
    snapshot->trackedLevels = GetTrackedLevels();
    // Untracked levels are filled as well, so a reader may index any level from 1 to 11.
    for (int32_t level = kFirstLevel; level <= kLastTrackedLevel; level++) {
        LevelData& data = snapshot->levels[level];
        data.notes = gamestate_level_score_get(level);
        data.plinkets = puzzlepiece_level_count(level);
        data.honeycombs = bonuspiece_level_count(level);
        data.tokens = TokensCollected(LevelLayouts()[level - 1]);
        const uint8_t mask = GetWimbitMask(level);
        // Blue, green, orange, pink, yellow.
        for (int32_t colour = 0; colour < kWimbitColours; colour++) {
            // A mask of 5 (1 + 4) gives 1, 0, 1, 0, 0: blue and orange found.
            data.wimbits[colour] = (mask >> colour) & 1;
        }
        snapshot->kinds[level] = KindsOf(level, snapshot->romhack);
    }
    if (CVarGetInteger("gRando.WorldTracker.ShowTotalCollected", 0) != 0) {
        AddTotals(*snapshot);
    }
    // Taken only for the swap, so a window drawing meanwhile does not wait for the counting.
    std::lock_guard lock(sSnapshotMutex);
    sSnapshot = std::move(snapshot);
}

// The pointer is copied under the lock and keeps its snapshot alive after a newer one is
// published. Take it once per drawing, so that all figures come from the same refresh.
std::shared_ptr<const Snapshot> PublishedSnapshot() {
    std::lock_guard lock(sSnapshotMutex);
    return sSnapshot;
}

void ClearPublishedSnapshot() {
    std::lock_guard lock(sSnapshotMutex);
    sSnapshot.reset();
}

void RegisterFrameListener() {
    // Removing the old listener first keeps repeated calls from leaving two that refresh in the
    // same frame.
    UnregisterFrameListener();
    if (PortEventIds::GameFrameUpdate != EVENT_ID_NONE) {
        sFrameListener = EventSystemRegisterListener(PortEventIds::GameFrameUpdate, OnGameFrame, EVENT_PRIORITY_NORMAL,
                                                     __FILE__, __LINE__);
    }
}

void UnregisterFrameListener() {
    if (sFrameListener != LISTENER_ID_NONE) {
        EventSystemUnregisterListener(PortEventIds::GameFrameUpdate, sFrameListener);
        sFrameListener = LISTENER_ID_NONE;
    }
}

} // namespace WorldTracker
