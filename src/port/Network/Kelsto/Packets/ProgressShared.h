#pragma once
// What the team-progress packets share: the gate of their senders and receivers, the
// own team, the current map and level as the game services tell them, and strict reads
// of what peers send. A required key that is absent fails as the JSON library words it
// ("key 'bits' not found"); a value of another JSON type fails with "type must be
// number, but is " or "type must be array, but is " and the type's name; a number
// outside its field's range fails naming the key. Every read of a handler comes before
// its first change, so a packet that fails changes nothing. Game thread.
#include "core1/vec3.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

class Kelsto;
int32_t Kelsto_GetLevelOfMap(int32_t mapId);

namespace KelstoProgress {

// In play and the room shares items and flags: the gate of the senders and receivers.
bool InPlayAndSharing(const Kelsto& client);
// "gRemote.Kelsto.TeamId", "default" when unset.
std::string OwnTeam();
int32_t CurrentMap();
// The level of the current map, 0 when it has none.
int32_t CurrentLevel();
// A map id the game has (1 to 153).
bool IsGameMap(int32_t map);

// The whole number under key, which must be present and lie in [low, high].
int32_t Number(const nlohmann::json& packet, const char* key, int64_t low = INT32_MIN, int64_t high = INT32_MAX);
// The same with a fallback for an absent key.
int32_t NumberOr(const nlohmann::json& packet, const char* key, int32_t fallback, int64_t low = INT32_MIN,
                 int64_t high = INT32_MAX);
// The same for one element of an array under key.
int32_t Element(const nlohmann::json& value, const char* key, int64_t low, int64_t high);
// A finite number (whole or not) under key, which must be present.
float Float(const nlohmann::json& packet, const char* key);
// The first three numbers of the array under key, which must be present, an array of
// numbers and hold at least three; false when it holds fewer (nothing is refused).
bool Point(const nlohmann::json& packet, const char* key, Vec3f& out);

// Erases the entries of a store keyed by map first whose map lies in the level.
template <typename Store> void EraseLevel(Store& store, int32_t level) {
    for (auto it = store.begin(); it != store.end();) {
        int32_t map = 0;
        if constexpr (requires { it->second; }) {
            map = std::get<0>(it->first);
        } else {
            map = std::get<0>(*it);
        }
        it = Kelsto_GetLevelOfMap(map) == level ? store.erase(it) : std::next(it);
    }
}

// A float position truncated toward zero to a whole number, held within 32 bits.
int32_t Truncate(float value);

} // namespace KelstoProgress

// The team's stores in the team save: flat lists of whole numbers in the store's key
// order; loading empties the store first, ignores a trailing incomplete group and stops,
// with one warning, at the store's limit. Broken objects: map, marker, x, y, z. Huts:
// map, x, y, z, loot (a key met twice keeps the later loot). Egg tolls: map, section,
// stage (the later stage). Puzzle bits: map, puzzle, bits (untracked ones skipped).
// Puzzle counters: map, counter, value. Puzzle steps: records map, puzzle, n, then n
// hashes (kept for tracked puzzles). Spawned pieces: map, piece, x, y, z.
std::vector<int32_t> BreakObject_ToVector();
void BreakObject_LoadFromVector(const std::vector<int32_t>& values);
std::vector<int32_t> HutSmash_ToVector();
void HutSmash_LoadFromVector(const std::vector<int32_t>& values);
std::vector<int32_t> EggToll_ToVector();
void EggToll_LoadFromVector(const std::vector<int32_t>& values);
std::vector<int32_t> PuzzleStep_BitsToVector();
void PuzzleStep_BitsFromVector(const std::vector<int32_t>& values);
std::vector<int32_t> PuzzleStep_CountsToVector();
void PuzzleStep_CountsFromVector(const std::vector<int32_t>& values);
std::vector<int32_t> PuzzleStep_HashesToVector();
void PuzzleStep_HashesFromVector(const std::vector<int32_t>& values);
std::vector<int32_t> PlinketSpawn_ToVector();
void PlinketSpawn_FromVector(const std::vector<int32_t>& values);

// The listeners of the team's stores, registered at start-up; a repeated call leaves one
// registration of each. Objects: the map loaded shows the team's broken objects and egg
// tolls, a save load forgets the stores. Puzzles: a save load forgets them; each frame
// the beach's sequence catches up. Scoped flags: the game's own change of a map flag, or
// a map load, ends it counting as a teammate's. Spawned pieces: a save load forgets them,
// a map load lets them spawn again.
void ObjectSync_Init();
void PuzzleStep_Init();
void ScopedFlags_Init();
void PlinketSpawn_Init();
