// Pieces that appeared in a teammate's game (PLINKET_SPAWN): kept per map and put into
// the world while the player is on that map, until the piece is collected. Game thread.
#include "port/Network/Kelsto.h"

#include "../KelstoStoreLimit.h"
#include "ProgressShared.h"
#include "core2/fx/piecelist.h"
#include "core2/hud/plinketscore.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include <spdlog/spdlog.h>

#include <map>
#include <vector>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

// Sender, receiver and loader all hold ids to 1 to 100, so the narrowing to int16_t in Record
// loses nothing.
constexpr int32_t kFirstPiece = 1;
constexpr int32_t kLastPiece = 100;
// Entries kept at most over all maps; more are dropped.
KelstoStoreLimit sSpawnLimit("team's spawned pieces", 512);

// One piece on one map. The position is the newest one recorded, since Record overwrites it when
// the same id comes again for that map.
struct SpawnedPlinket {
    int16_t id;
    Vec3f position;
    // Spawned by this table during the current visit of the map.
    uint8_t spawned;
};

// Keyed by map id. Entries are added only through Record, so a piece appears at most once in a
// map's list, though it may be listed under several maps.
std::map<int32_t, std::vector<SpawnedPlinket>> sSpawned;

size_t EntryCount() {
    size_t count = 0;
    for (const auto& [map, entries] : sSpawned) {
        count += entries.size();
    }
    return count;
}

// The entry of the piece on the map, moved to the position or added; null when full.
SpawnedPlinket* Record(int32_t map, int32_t id, const Vec3f& position) {
    // The lookup creates an empty list for a new map even if the limit then refuses the piece. An
    // empty list adds nothing to the count or to the saved values.
    std::vector<SpawnedPlinket>& entries = sSpawned[map];
    for (SpawnedPlinket& entry : entries) {
        if (entry.id == id) {
            entry.position = position;
            return &entry;
        }
    }
    // Reached only for a piece not yet on this map, so a full table still lets known pieces move.
    // The count spans all maps, so one crowded map uses up room for the others.
    if (!sSpawnLimit.Admits(EntryCount())) {
        return nullptr;
    }
    entries.push_back({ static_cast<int16_t>(id), position, 0 });
    // Points into the vector: a later push_back or erase on the same map may invalidate it, so use
    // it at once and don't store it.
    return &entries.back();
}

// Requests a spawn once, then waits. With the piece absent and spawned at 0, it spawns and sets 1;
// further calls do nothing until the piece is seen in the world, which sets 0 again. If the piece
// later vanishes uncollected, the next call therefore spawns it anew.
void SpawnIfNeeded(SpawnedPlinket& entry) {
    if (puzzlepiece_is_collected(entry.id)) {
        return;
    }
    if (fx_piece_is_spawned(entry.id)) {
        entry.spawned = 0;
    } else if (entry.spawned == 0) {
        fx_piece_spawn_remote(entry.id, &entry.position, 0);
        entry.spawned = 1;
    }
}

void PlinketSpawn_ClearAll(void*) {
    sSpawned.clear();
    sSpawnLimit.Rearm();
}

// A flag left at 1 from the earlier visit would keep SpawnIfNeeded from spawning the piece after
// the load, so the flags of every map are reset.
void PlinketSpawn_OnMapLoad(void*) {
    for (auto& [map, entries] : sSpawned) {
        for (SpawnedPlinket& entry : entries) {
            entry.spawned = 0;
        }
    }
}

ListenerID sSaveLoad = LISTENER_ID_NONE;
ListenerID sMapLoad = LISTENER_ID_NONE;


} // namespace

void PlinketSpawn_Init() {
    PortFeature_Switch(&sSaveLoad, PortEventIds::OnSaveLoad, PlinketSpawn_ClearAll, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sMapLoad, PortEventIds::OnMapLoad, PlinketSpawn_OnMapLoad, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
}

namespace {
RegisterInitFunc sInit(PlinketSpawn_Init, {});
} // namespace

// Writes five numbers per entry and drops the fraction of the position: piece 42 on map 7 at
// (10.9, -3.5, 200) becomes 7, 42, 10, -3, 200. The spawned flag is not saved; Record starts it at
// 0 again.
std::vector<int32_t> PlinketSpawn_ToVector() {
    std::vector<int32_t> values;
    for (const auto& [map, entries] : sSpawned) {
        for (const SpawnedPlinket& entry : entries) {
            values.insert(values.end(), { map, entry.id, Truncate(entry.position.x), Truncate(entry.position.y),
                                          Truncate(entry.position.z) });
        }
    }
    return values;
}

void PlinketSpawn_FromVector(const std::vector<int32_t>& values) {
    sSpawned.clear();
    sSpawnLimit.Rearm();
    // Only whole groups of five are read: 12 values give the groups at 0 and 5, and the last two
    // values are ignored.
    for (size_t i = 0; i + 5 <= values.size(); i += 5) {
        const int32_t id = values[i + 1];
        if (id < kFirstPiece || id > kLastPiece) {
            // A bad id costs only its own group, whereas a full table below ends the loading and
            // keeps what was read so far.
            continue;
        }
        const Vec3f at = { static_cast<float>(values[i + 2]), static_cast<float>(values[i + 3]),
                           static_cast<float>(values[i + 4]) };
        if (Record(values[i], id, at) == nullptr) {
            break;
        }
    }
}

void Kelsto::SendPacket_PlinketSpawn(int32_t piece, float x, float y, float z) {
    if (!InPlayAndSharing(*this) || piece < kFirstPiece || piece > kLastPiece) {
        return;
    }
    // Read once, so that the local entry and the packet name the same map.
    const int32_t map = CurrentMap();
    Record(map, piece, { x, y, z });
    SendJsonToRemote({ { "type", "PLINKET_SPAWN" }, { "targetTeamId", OwnTeam() }, { "addToQueue", true },
                       { "plinketId", piece }, { "x", x }, { "y", y }, { "z", z }, { "map", map } });
}

void Kelsto::HandlePacket_PlinketSpawn(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t piece = Number(packet, "plinketId");
    const int32_t map = Number(packet, "map");
    // All reads that can throw come before Record, so a malformed packet leaves the table as it
    // was.
    const Vec3f at = { Float(packet, "x"), Float(packet, "y"), Float(packet, "z") };
    if (piece < kFirstPiece || piece > kLastPiece || !IsGameMap(map)) {
        SPDLOG_DEBUG("[Kelsto] Ignoring piece {} on map {}, which the game does not have", piece, map);
        return;
    }
    SpawnedPlinket* entry = Record(map, piece, at);
    // A piece for another map is only stored; PlinketSpawn_Update spawns it once the player is
    // there.
    if (entry != nullptr && map == CurrentMap()) {
        SpawnIfNeeded(*entry);
    }
}

void Kelsto::PlinketSpawn_Update() {
    const auto found = sSpawned.find(CurrentMap());
    if (found == sSpawned.end()) {
        return;
    }
    std::vector<SpawnedPlinket>& entries = found->second;
    // Collected pieces leave the list of the current map only. Entries on other maps stay until
    // the player visits them, which is why IsPlinketSpawnedForTeam asks about collection before it
    // searches.
    std::erase_if(entries, [](const SpawnedPlinket& entry) { return puzzlepiece_is_collected(entry.id); });
    for (SpawnedPlinket& entry : entries) {
        SpawnIfNeeded(entry);
    }
}

bool Kelsto::IsPlinketSpawnedForTeam(int32_t piece) const {
    if (puzzlepiece_is_collected(piece)) {
        return false;
    }
    for (const auto& [map, entries] : sSpawned) {
        for (const SpawnedPlinket& entry : entries) {
            if (entry.id == piece) {
                return true;
            }
        }
    }
    return false;
}

// Searches every map, because the same piece may have been recorded on more than one.
void Kelsto::RemoveSpawnedPlinket(int32_t piece) {
    for (auto& [map, entries] : sSpawned) {
        std::erase_if(entries, [piece](const SpawnedPlinket& entry) { return entry.id == piece; });
    }
}
