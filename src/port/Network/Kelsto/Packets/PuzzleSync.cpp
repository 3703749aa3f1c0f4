// The team's puzzle progress: step bits and step hashes of the tracked puzzles and the
// shared counters, per map, merged by OR, by union and by summing what each member
// added (PUZZLE_STEP, PUZZLE_COUNT). Game thread.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "../KelstoStoreLimit.h"
#include "ProgressShared.h"
#include "core2/jqc/beach.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include <spdlog/spdlog.h>

#include <map>
#include <set>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

using PuzzleKey = std::pair<int32_t, int32_t>; // map, puzzle (or counter)

// What peers may fill the tables with at most (the step bits are kept only for the
// tracked puzzles of their maps, a few dozen keys).
KelstoStoreLimit sCounterLimit("team's puzzle counters", 256);
KelstoStoreLimit sStepLimit("step hashes of one puzzle", 1024);

constexpr int32_t kSequenceMap = 7;

// The three tables share the map and puzzle (or counter) key, so EraseLevel can clear any of them
// by map.
std::map<PuzzleKey, int32_t> sBits;
std::map<PuzzleKey, int32_t> sCounters;
std::map<PuzzleKey, std::set<int32_t>> sSteps;

// A puzzle is matched by listed maps, by level, or by both; the rows in Tracked use one of the
// two.
struct TrackedPuzzle {
    std::set<int32_t> maps;
    // Every map of this level, or -1.
    int32_t level;
};

const std::map<int32_t, TrackedPuzzle>& Tracked() {
    static const std::map<int32_t, TrackedPuzzle> kPuzzles = {
        { 1, { { 13 }, -1 } }, { 2, { { 13 }, -1 } }, { 3, { {}, 4 } },      { 4, { { 11 }, -1 } },
        { 5, { { 18 }, -1 } }, { 6, { { 2 }, -1 } },  { 7, { { 7 }, -1 } },   { 8, { { 7 }, -1 } },
        { 9, { { 7 }, -1 } },  { 10, { { 83 }, -1 } }, { 11, { { 39 }, -1 } }, { 12, { { 39 }, -1 } },
        { 13, { { 39 }, -1 } }, { 14, { { 52 }, -1 } }, { 15, { {}, 11 } },
    };
    return kPuzzles;
}

// Puzzle 1 is tracked on map 13 alone, while puzzle 3 lists no maps and is tracked on each map of
// level 4. An unknown puzzle number is never tracked.
bool IsTracked(int32_t map, int32_t puzzle) {
    const auto found = Tracked().find(puzzle);
    if (found == Tracked().end()) {
        return false;
    }
    const TrackedPuzzle& row = found->second;
    // The level is looked up only for map ids the game has, since map may come straight from a
    // packet or a save.
    return row.maps.count(map) != 0 || (row.level >= 0 && IsGameMap(map) && Kelsto_GetLevelOfMap(map) == row.level);
}

bool Syncing() {
    return Kelsto_IsSyncingItemsAndFlags();
}

int32_t StoredBits(int32_t map, int32_t puzzle) {
    // Uses find and not [], so that asking about a puzzle doesn't add an entry that would then be
    // saved.
    const auto found = sBits.find({ map, puzzle });
    return found == sBits.end() ? 0 : found->second;
}

// Adds delta to the counter in wrapping 32-bit arithmetic; false when the table is full.
bool AddToCount(const PuzzleKey& key, int32_t delta, int32_t& result) {
    auto found = sCounters.find(key);
    if (found == sCounters.end()) {
        // The limit applies to new counters only; one already in the table can still be changed
        // when it is full.
        if (!sCounterLimit.Admits(sCounters.size())) {
            return false;
        }
        found = sCounters.emplace(key, 0).first;
    }
    // Unsigned addition wraps where signed overflow would be undefined: INT32_MAX plus 1 gives
    // INT32_MIN.
    found->second = static_cast<int32_t>(static_cast<uint32_t>(found->second) + static_cast<uint32_t>(delta));
    result = found->second;
    return true;
}

// Inserts the hash; true when it is new.
bool InsertStep(const PuzzleKey& key, int32_t hash) {
    std::set<int32_t>& steps = sSteps[key];
    // False means either a known hash or a full set. A caller that must tell them apart has to
    // look at the set's size, as PuzzleStep_HashesFromVector does.
    return sStepLimit.Admits(steps.size(), steps.count(hash) != 0) && steps.insert(hash).second;
}

void PuzzleStep_ClearAll(void*) {
    sBits.clear();
    sCounters.clear();
    sSteps.clear();
    sCounterLimit.Rearm();
    sStepLimit.Rearm();
}

// The beach's step sequence catches up with the team's, one step a frame.
void PuzzleStep_OnFrame(void*) {
    if (CurrentMap() == kSequenceMap && Syncing()) {
        overlay5_puzzle_bits_count();
    }
}

ListenerID sSaveLoad = LISTENER_ID_NONE;
ListenerID sFrame = LISTENER_ID_NONE;


} // namespace

void PuzzleStep_Init() {
    PortFeature_Switch(&sSaveLoad, PortEventIds::OnSaveLoad, PuzzleStep_ClearAll, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sFrame, PortEventIds::GameFrameUpdate, PuzzleStep_OnFrame, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
}

namespace {
RegisterInitFunc sInit(PuzzleStep_Init, {});
} // namespace

std::vector<int32_t> PuzzleStep_BitsToVector() {
    std::vector<int32_t> values;
    for (const auto& [key, bits] : sBits) {
        values.insert(values.end(), { key.first, key.second, bits });
    }
    return values;
}

void PuzzleStep_BitsFromVector(const std::vector<int32_t>& values) {
    sBits.clear();
    for (size_t i = 0; i + 3 <= values.size(); i += 3) {
        // Only tracked puzzles are kept, so the table holds at most one entry for each.
        if (IsTracked(values[i], values[i + 1])) {
            // Assigned, not merged: if a key occurs twice in the list, the later bits win.
            sBits[{ values[i], values[i + 1] }] = values[i + 2];
        }
    }
}

std::vector<int32_t> PuzzleStep_CountsToVector() {
    std::vector<int32_t> values;
    for (const auto& [key, value] : sCounters) {
        values.insert(values.end(), { key.first, key.second, value });
    }
    return values;
}

void PuzzleStep_CountsFromVector(const std::vector<int32_t>& values) {
    sCounters.clear();
    sCounterLimit.Rearm();
    for (size_t i = 0; i + 3 <= values.size(); i += 3) {
        const PuzzleKey key { values[i], values[i + 1] };
        // The second argument tells the limit whether the key is already stored, so a repeated key
        // only overwrites its value.
        if (!sCounterLimit.Admits(sCounters.size(), sCounters.count(key) != 0)) {
            break;
        }
        sCounters[key] = values[i + 2];
    }
}

// Each record carries its own length, as the sets differ in size: hashes 5 and 9 of puzzle 8 on
// map 7 are written as 7, 8, 2, 5, 9.
std::vector<int32_t> PuzzleStep_HashesToVector() {
    std::vector<int32_t> values;
    for (const auto& [key, steps] : sSteps) {
        values.insert(values.end(), { key.first, key.second, static_cast<int32_t>(steps.size()) });
        values.insert(values.end(), steps.begin(), steps.end());
    }
    return values;
}

void PuzzleStep_HashesFromVector(const std::vector<int32_t>& values) {
    sSteps.clear();
    sStepLimit.Rearm();
    for (size_t i = 0; i + 3 <= values.size();) {
        const PuzzleKey key { values[i], values[i + 1] };
        const int32_t count = values[i + 2];
        i += 3;
        // Hashes of an untracked puzzle are still stepped over one by one, so that the next record
        // header is read from the right place.
        const bool tracked = IsTracked(key.first, key.second);
        // A zero or negative count reads no hashes, and a count larger than the remaining list
        // ends with it.
        for (int32_t n = 0; n < count && i < values.size(); n++, i++) {
            // InsertStep also returns false for a duplicate, so the size decides whether the set
            // is really full. A duplicate in a set with room just moves on to the next hash.
            if (tracked && !InsertStep(key, values[i]) && sSteps[key].size() >= sStepLimit.Cap()) {
                // Skips the current hash and the rest of the record: with count 10 and n at 4, i
                // moves by 6 to the next header. The break bypasses the loop's own increment, so
                // nothing is skipped twice.
                i += static_cast<size_t>(count - n);
                break;
            }
        }
    }
}

// The result is always odd and positive, hence never 0, which the packets use for "no hash"; the
// point (0, 0, 0) gives 1. All members must compute the same value, and saved hashes depend on it,
// so changing the formula would lose finished steps.
int32_t PuzzleStep_Hash(int32_t x, int32_t y, int32_t z) {
    const uint32_t mixed = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 83492791u) ^
                           (static_cast<uint32_t>(y) * 19349663u);
    return static_cast<int32_t>((mixed & 0x7FFFFFFEu) | 1u);
}

int32_t PuzzleStep_GetBits(int32_t puzzle) {
    return PuzzleStep_GetBitsForMap(CurrentMap(), puzzle);
}

// Gives 0 when items and flags aren't shared, so callers see no team progress even if bits are
// still stored.
int32_t PuzzleStep_GetBitsForMap(int32_t map, int32_t puzzle) {
    return Syncing() && IsTracked(map, puzzle) ? StoredBits(map, puzzle) : 0;
}

// Combines the bits from all maps of the level: 1 on one map and 4 on another give 5.
int32_t PuzzleStep_GetBitsForLevel(int32_t level, int32_t puzzle) {
    int32_t bits = 0;
    for (const auto& [key, stored] : sBits) {
        if (key.second == puzzle && IsTracked(key.first, puzzle) && Kelsto_GetLevelOfMap(key.first) == level) {
            bits |= stored;
        }
    }
    return bits;
}

void PuzzleStep_AddBits(int32_t puzzle, int32_t bits) {
    const int32_t map = CurrentMap();
    if (!Syncing() || !IsTracked(map, puzzle)) {
        return;
    }
    const int32_t stored = StoredBits(map, puzzle);
    const int32_t merged = stored | bits;
    // Nothing new means nothing sent. With 5 stored, adding 4 stops here, while adding 2 stores
    // and sends 7.
    if (merged == stored) {
        return;
    }
    sBits[{ map, puzzle }] = merged;
    if (Kelsto* client = Kelsto_GetInstance()) {
        // Sends the whole merged mask and not just the new bits. Receivers OR it in, so repeated
        // or reordered packets do no harm.
        client->SendPacket_PuzzleStep(puzzle, merged, map, 0);
    }
}

bool PuzzleStep_IsStepDone(int32_t puzzle, int32_t x, int32_t y, int32_t z) {
    const int32_t map = CurrentMap();
    if (!Syncing() || !IsTracked(map, puzzle)) {
        return false;
    }
    const auto found = sSteps.find({ map, puzzle });
    // Compares hashes and not coordinates, so two points with the same hash count as the same
    // step.
    return found != sSteps.end() && found->second.count(PuzzleStep_Hash(x, y, z)) != 0;
}

void PuzzleStep_MarkStep(int32_t puzzle, int32_t x, int32_t y, int32_t z) {
    const int32_t map = CurrentMap();
    if (!Syncing() || !IsTracked(map, puzzle)) {
        return;
    }
    const int32_t hash = PuzzleStep_Hash(x, y, z);
    // A known step, or one the full set refuses, is not sent.
    if (!InsertStep({ map, puzzle }, hash)) {
        return;
    }
    if (Kelsto* client = Kelsto_GetInstance()) {
        // The nonzero hash makes the receiver take the hash path, where the 0 for bits is never
        // read.
        client->SendPacket_PuzzleStep(puzzle, 0, map, hash);
    }
}

// Returns the team's total, not the caller's: with a local value of 3, a team count of 5 and a
// delta of 1, the result is 6.
int32_t PuzzleStep_AddToCounter(int32_t counter, int32_t localValue, int32_t delta) {
    if (!Syncing()) {
        return static_cast<int32_t>(static_cast<uint32_t>(localValue) + static_cast<uint32_t>(delta));
    }
    const int32_t map = CurrentMap();
    int32_t count = 0;
    if (!AddToCount({ map, counter }, delta, count)) {
        // With no room for the counter, the player goes on counting locally and nothing is sent.
        return static_cast<int32_t>(static_cast<uint32_t>(localValue) + static_cast<uint32_t>(delta));
    }
    if (Kelsto* client = Kelsto_GetInstance()) {
        // Sends the delta, because members add up each other's changes; sending the total would
        // count earlier additions twice.
        client->SendPacket_PuzzleCount(counter, delta, map);
    }
    return count;
}

int32_t PuzzleStep_GetCounter(int32_t counter) {
    if (!Syncing()) {
        return 0;
    }
    const auto found = sCounters.find({ CurrentMap(), counter });
    return found == sCounters.end() ? 0 : found->second;
}

// Clears this player's tables only; no packet is sent.
void PuzzleStep_ClearLevel(int32_t level) {
    EraseLevel(sBits, level);
    EraseLevel(sCounters, level);
    EraseLevel(sSteps, level);
}

void Kelsto::SendPacket_PuzzleStep(int32_t puzzle, int32_t bits, int32_t map, int32_t phash) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    json packet = { { "type", "PUZZLE_STEP" }, { "targetTeamId", OwnTeam() }, { "addToQueue", true },
                    { "puzzle", puzzle },      { "bits", bits },              { "map", map } };
    // The field is left out when there is no hash, and the receiver reads its absence as 0.
    if (phash != 0) {
        packet["phash"] = phash;
    }
    SendJsonToRemote(std::move(packet));
}

void Kelsto::SendPacket_PuzzleCount(int32_t counter, int32_t delta, int32_t map) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    SendJsonToRemote({ { "type", "PUZZLE_COUNT" }, { "targetTeamId", OwnTeam() }, { "addToQueue", true },
                       { "counter", counter }, { "delta", delta }, { "map", map } });
}

void Kelsto::HandlePacket_PuzzleStep(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t puzzle = Number(packet, "puzzle");
    const int32_t map = Number(packet, "map");
    if (!IsTracked(map, puzzle)) {
        SPDLOG_DEBUG("[Kelsto] Ignoring puzzle {} on map {}, which is not shared", puzzle, map);
        return;
    }
    const int32_t hash = NumberOr(packet, "phash", 0);
    // A packet holds either a hash or bits. With a hash present, the bits aren't read at all.
    if (hash != 0) {
        InsertStep({ map, puzzle }, hash);
        return;
    }
    // The upper limit admits masks written as unsigned numbers: 4294967295 passes and keeps all 32
    // bits as -1.
    const int32_t bits = Number(packet, "bits", INT32_MIN, UINT32_MAX);
    // A missing entry starts at 0. Bits are only ever added here, so an older packet can't undo a
    // step.
    sBits[{ map, puzzle }] |= bits;
}

void Kelsto::HandlePacket_PuzzleCount(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t counter = Number(packet, "counter");
    const int32_t delta = Number(packet, "delta");
    const int32_t map = Number(packet, "map");
    // Counter numbers aren't checked against a list as puzzles are; the map check and the table's
    // limit bound what peers can add.
    if (!IsGameMap(map)) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a puzzle counter on map {}, which the game does not have", map);
        return;
    }
    int32_t count = 0;
    // The total isn't needed here, and nothing is sent on, since passing the delta along would
    // make the team count it again.
    AddToCount({ map, counter }, delta, count);
}
