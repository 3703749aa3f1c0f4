// The team's world objects: broken objects, smashed huts and egg-toll stages, kept per
// map for the maps the player is not on and applied when it gets there; the piece
// crane's stage and carried-object throws, applied at once. Game thread.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "../KelstoPeerRead.h"
#include "../KelstoStoreLimit.h"
#include "ProgressShared.h"
#include "core2/ch/breakables.h"
#include "core2/ch/levelcollectible.h"
#include "core2/xqb/bay.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include <spdlog/spdlog.h>

#include <map>
#include <set>
#include <tuple>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

using BreakKey = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>; // map, marker, x, y, z
using HutKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;           // map, x, y, z
using TollKey = std::pair<int32_t, int32_t>;                             // map, section

// What peers may fill the stores with at most; more is dropped.
KelstoStoreLimit sBrokenLimit("team's broken objects", 4096);
KelstoStoreLimit sHutLimit("team's smashed huts", 1024);
KelstoStoreLimit sTollLimit("team's egg tolls", 512);

// The three stores share one pattern: the map comes first in the key, local events and packets
// both write to them, and the ToVector and LoadFromVector functions turn them into flat number
// lists and back.
std::set<BreakKey> sBroken;
std::map<HutKey, int32_t> sHuts;
std::map<TollKey, int32_t> sTolls;

bool Syncing() {
    return Kelsto_IsSyncingItemsAndFlags();
}

// Inserts the key; true when it is new.
bool RecordBreak(const BreakKey& key) {
    // The limit is told whether the key is already held. A known key gives false whatever the
    // limit answers, because insert reports no insertion for a duplicate.
    return sBrokenLimit.Admits(sBroken.size(), sBroken.count(key) != 0) && sBroken.insert(key).second;
}

// Stores the stage unless a stage as high is stored; false when the stage is lower
// than the stored one (it is then neither stored nor shown).
bool RecordTollStage(const TollKey& key, int32_t stage) {
    const auto found = sTolls.find(key);
    if (found != sTolls.end()) {
        // Stages go up, not down. With stage 2 stored, an incoming 1 is refused, another 2 returns
        // true and changes nothing, and a 3 replaces it.
        if (stage < found->second) {
            return false;
        }
        found->second = stage;
        return true;
    }
    if (sTollLimit.Admits(sTolls.size())) {
        sTolls[key] = stage;
    }
    // Also reached when the limit turned a new key away. The stage is then not kept, but the
    // caller is still told to show it.
    return true;
}

// Path of a break on this machine: it is recorded under the current map and sent if the key was
// new. A key that is known, or that the limit refuses, is not sent.
void SendBreak(int32_t markerKind, float x, float y, float z, bool replay) {
    if (!Syncing()) {
        return;
    }
    const int32_t map = CurrentMap();
    // Positions are cut to whole numbers because the packet carries integers and both sides must
    // build the same key for the same object.
    const BreakKey key { map, markerKind, Truncate(x), Truncate(y), Truncate(z) };
    if (!RecordBreak(key)) {
        return;
    }
    if (Kelsto* client = Kelsto_GetInstance()) {
        // The coordinates sent are those of the key, not the raw floats, so the receiver stores
        // exactly this key.
        client->SendPacket_BreakObject(markerKind, std::get<2>(key), std::get<3>(key), std::get<4>(key), map, replay);
    }
}

// A map just loaded shows what the team did there: broken objects gone, tolls at
// their stage.
void OnMapLoaded(void* event) {
    // The map is taken from the event, and the tolls below are compared with that number, not with
    // CurrentMap().
    const int32_t map = static_cast<const MapLoadArgs*>(event)->map;
    if (!Syncing()) {
        return;
    }
    object_break_remote(map);
    for (const auto& [key, stage] : sTolls) {
        // Every stored toll is scanned, as the store holds all maps together. Entries of other
        // maps stay for a later load.
        if (key.first == map) {
            overlay8_set_egg_toll_stage(map, key.second, stage);
        }
    }
}

// Empties the stores so that one save's objects do not show up in the next. It runs even when
// nothing is being synced. Anything restored through a LoadFromVector function before this event
// is lost, so restoring has to come after it.
void OnSaveLoad(void*) {
    sBroken.clear();
    sHuts.clear();
    sTolls.clear();
    sBrokenLimit.Rearm();
    sHutLimit.Rearm();
    sTollLimit.Rearm();
}

ListenerID sMapLoaded = LISTENER_ID_NONE;
ListenerID sSaveLoad = LISTENER_ID_NONE;


} // namespace

void ObjectSync_Init() {
    // Both listeners are switched on unconditionally. OnMapLoaded asks Syncing() itself at each
    // event, so a change of that setting needs no new registration.
    PortFeature_Switch(&sMapLoaded, PortEventIds::OnMapLoaded, OnMapLoaded, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sSaveLoad, PortEventIds::OnSaveLoad, OnSaveLoad, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}

namespace {
RegisterInitFunc sInit(ObjectSync_Init, {});
} // namespace

// With replay true, receivers standing on the same map also break the object in their own world.
void BreakObject_OnObjectBroken(int32_t markerKind, float x, float y, float z) {
    SendBreak(markerKind, x, y, z, true);
}

// With replay false, receivers record the key but do not call object_break_at. It still counts as
// broken for them in BreakObject_IsBroken.
void BreakObject_RecordBreak(int32_t markerKind, float x, float y, float z) {
    SendBreak(markerKind, x, y, z, false);
}

// Answers false while syncing is off, even if the key is stored. The position goes through the
// same Truncate as in SendBreak, without which the lookup would miss.
bool BreakObject_IsBroken(int32_t map, int32_t markerKind, float x, float y, float z) {
    return Syncing() && sBroken.count({ map, markerKind, Truncate(x), Truncate(y), Truncate(z) }) != 0;
}

// Takes a level, while the keys hold maps, so the entries of more than one map can go at once.
// This function sends nothing to the team.
void BreakObject_ClearLevel(int32_t level) {
    EraseLevel(sBroken, level);
}

void HutSmash_OnSmash(int32_t x, int32_t y, int32_t z, int32_t loot) {
    if (!Syncing()) {
        return;
    }
    const int32_t map = CurrentMap();
    const HutKey key { map, x, y, z };
    // The first smash decides the loot: a hut already in the store is neither changed nor sent
    // again. The limit is asked last, so a known hut does not reach it.
    if (sHuts.count(key) != 0 || !sHutLimit.Admits(sHuts.size())) {
        return;
    }
    sHuts[key] = loot;
    if (Kelsto* client = Kelsto_GetInstance()) {
        client->SendPacket_HutSmash(x, y, z, loot, map);
    }
}

// Returns the stored loot for a hut on the current map. -1 stands for a hut the team has not
// recorded, and is also the answer while syncing is off.
int32_t HutSmash_GetState(int32_t x, int32_t y, int32_t z) {
    if (!Syncing()) {
        return -1;
    }
    const auto found = sHuts.find({ CurrentMap(), x, y, z });
    return found == sHuts.end() ? -1 : found->second;
}

// While syncing, the team's count replaces the local one. Two stored huts on one map of the level
// and one on another map of it give 3, whatever localCount is. Huts of other levels add nothing.
int32_t HutSmash_CountForLevel(int32_t localCount) {
    if (!Syncing()) {
        return localCount;
    }
    const int32_t level = CurrentLevel();
    int32_t count = 0;
    for (const auto& [key, loot] : sHuts) {
        count += Kelsto_GetLevelOfMap(std::get<0>(key)) == level ? 1 : 0;
    }
    return count;
}

void HutSmash_ClearLevel(int32_t level) {
    EraseLevel(sHuts, level);
}

void EggToll_OnStageChange(int32_t map, int32_t section, int32_t stage) {
    if (!Syncing()) {
        return;
    }
    // The result is not used here: the stage is sent either way, and each receiver compares it
    // with its own stored stage.
    RecordTollStage({ map, section }, stage);
    if (Kelsto* client = Kelsto_GetInstance()) {
        client->SendPacket_EggToll(map, section, stage);
    }
}

// 0 stands for a toll with no stored stage as well as for syncing being off.
int32_t EggToll_GetStage(int32_t map, int32_t section) {
    if (!Syncing()) {
        return 0;
    }
    const auto found = sTolls.find({ map, section });
    return found == sTolls.end() ? 0 : found->second;
}

void EggToll_ClearLevel(int32_t level) {
    EraseLevel(sTolls, level);
}

// Writes five numbers per object, in the order BreakObject_LoadFromVector reads them. Changing the
// order or the count here means changing it there, and lists written earlier would be read
// wrongly.
std::vector<int32_t> BreakObject_ToVector() {
    std::vector<int32_t> values;
    for (const auto& [map, marker, x, y, z] : sBroken) {
        values.insert(values.end(), { map, marker, x, y, z });
    }
    return values;
}

// Replaces the store, it does not merge. The limit is rearmed along with the clearing, and loading
// stops at the first key it refuses.
void BreakObject_LoadFromVector(const std::vector<int32_t>& values) {
    sBroken.clear();
    sBrokenLimit.Rearm();
    // Takes whole groups of five and ignores a short tail. Twelve values give objects at 0 and 5;
    // at 10 the test 15 <= 12 fails and the last two are left out.
    for (size_t i = 0; i + 5 <= values.size(); i += 5) {
        const BreakKey key { values[i], values[i + 1], values[i + 2], values[i + 3], values[i + 4] };
        if (!sBrokenLimit.Admits(sBroken.size(), sBroken.count(key) != 0)) {
            break;
        }
        sBroken.insert(key);
    }
}

std::vector<int32_t> HutSmash_ToVector() {
    std::vector<int32_t> values;
    for (const auto& [key, loot] : sHuts) {
        // The loot goes last, after the four numbers of the key; HutSmash_LoadFromVector picks it
        // up at offset 4.
        values.insert(values.end(), { std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), loot });
    }
    return values;
}

void HutSmash_LoadFromVector(const std::vector<int32_t>& values) {
    sHuts.clear();
    sHutLimit.Rearm();
    for (size_t i = 0; i + 5 <= values.size(); i += 5) {
        const HutKey key { values[i], values[i + 1], values[i + 2], values[i + 3] };
        if (!sHutLimit.Admits(sHuts.size(), sHuts.count(key) != 0)) {
            break;
        }
        // Should the list name a hut twice, the later loot replaces the earlier one, unlike a
        // smash during play.
        sHuts[key] = values[i + 4];
    }
}

std::vector<int32_t> EggToll_ToVector() {
    std::vector<int32_t> values;
    for (const auto& [key, stage] : sTolls) {
        values.insert(values.end(), { key.first, key.second, stage });
    }
    return values;
}

void EggToll_LoadFromVector(const std::vector<int32_t>& values) {
    sTolls.clear();
    sTollLimit.Rearm();
    // Groups are three long here: map, section, stage. Seven values give two tolls and the last
    // value is ignored.
    for (size_t i = 0; i + 3 <= values.size(); i += 3) {
        const TollKey key { values[i], values[i + 1] };
        if (!sTollLimit.Admits(sTolls.size(), sTolls.count(key) != 0)) {
            break;
        }
        sTolls[key] = values[i + 2];
    }
}

// Asks neither Syncing() nor for a connection. The tests are in SendPacket_PieceCrane, which also
// wants another player on the map.
void PieceCrane_OnStage(int32_t stage) {
    if (Kelsto* client = Kelsto_GetInstance()) {
        client->SendPacket_PieceCrane(stage);
    }
}

void CarryThrow_OnThrow(int32_t markerKind, const Vec3f* start, const Vec3f* target) {
    // Works on copies, with a null pointer read as the zero point. The event arguments point at
    // these locals, so listeners must not keep the pointers after the call.
    Vec3f from = start != nullptr ? *start : Vec3f {};
    Vec3f to = target != nullptr ? *target : Vec3f {};
    CarryThrowArgs args = { false, markerKind, &from, &to };
    EventSystemCallEvent(PortEventIds::OnCarryThrow, &args, __FILE__, __LINE__, PORT_EVENT_HERE);
    Kelsto* client = Kelsto_GetInstance();
    // The event above is raised with or without a connection; just the packet depends on it. The
    // packet is built after the event, so it carries the points as the listeners left them.
    if (client != nullptr && client->IsConnected()) {
        const float startPoint[3] = { from.x, from.y, from.z };
        const float targetPoint[3] = { to.x, to.y, to.z };
        client->SendPacket_CarryThrow(markerKind, startPoint, targetPoint);
    }
}

void Kelsto::SendPacket_BreakObject(int32_t marker, int32_t x, int32_t y, int32_t z, int32_t map, bool replay) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    SendJsonToRemote({ { "type", "BREAK_OBJECT" }, { "targetTeamId", OwnTeam() }, { "addToQueue", true },
                       { "marker", marker }, { "x", x }, { "y", y }, { "z", z }, { "map", map }, { "replay", replay } });
}

// Fields are read and the map is checked before anything is stored. A packet without the replay
// key is treated as one to replay.
void Kelsto::HandlePacket_BreakObject(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t marker = Number(packet, "marker", 0, UINT16_MAX);
    const int32_t x = Number(packet, "x");
    const int32_t y = Number(packet, "y");
    const int32_t z = Number(packet, "z");
    const int32_t map = Number(packet, "map");
    const bool replay = KelstoRead::Bool(packet, "replay", true);
    if (!IsGameMap(map)) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a broken object on map {}, which the game does not have", map);
        return;
    }
    // Kept for any valid map, so that a break elsewhere is there when the player arrives. It must
    // stay ahead of object_break_at, whose report would otherwise find a new key and send the
    // break back to the team.
    RecordBreak({ map, marker, x, y, z });
    if (replay && map == CurrentMap()) {
        // The break reports itself, and finds the key recorded: nothing echoes back.
        object_break_at(marker, x, y, z);
    }
}

void Kelsto::SendPacket_HutSmash(int32_t x, int32_t y, int32_t z, int32_t loot, int32_t map) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    SendJsonToRemote({ { "type", "HUT_SMASH" }, { "targetTeamId", OwnTeam() }, { "addToQueue", true }, { "x", x },
                       { "y", y }, { "z", z }, { "loot", loot }, { "map", map } });
}

void Kelsto::HandlePacket_HutSmash(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t x = Number(packet, "x");
    const int32_t y = Number(packet, "y");
    const int32_t z = Number(packet, "z");
    const int32_t loot = Number(packet, "loot");
    const int32_t map = Number(packet, "map");
    if (!IsGameMap(map)) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a hut smashed on map {}, which the game does not have", map);
        return;
    }
    const HutKey key { map, x, y, z };
    // Nothing in the world is touched here; the loot waits in the store until HutSmash_GetState is
    // asked. A hut already recorded keeps its first loot.
    if (sHuts.count(key) == 0 && sHutLimit.Admits(sHuts.size())) {
        sHuts[key] = loot;
    }
}

void Kelsto::SendPacket_EggToll(int32_t map, int32_t section, int32_t stage) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    SendJsonToRemote({ { "type", "EGG_TOLL" }, { "targetTeamId", OwnTeam() }, { "addToQueue", true },
                       { "sec", section }, { "stage", stage }, { "map", map } });
}

void Kelsto::HandlePacket_EggToll(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    // The range runs from -32768 to 65535, so a 16-bit section number fits whether it was written
    // as signed or unsigned.
    const int32_t section = Number(packet, "sec", INT16_MIN, UINT16_MAX);
    const int32_t stage = Number(packet, "stage");
    const int32_t map = Number(packet, "map");
    if (!IsGameMap(map)) {
        SPDLOG_DEBUG("[Kelsto] Ignoring an egg toll on map {}, which the game does not have", map);
        return;
    }
    if (!RecordTollStage({ map, section }, stage)) {
        SPDLOG_DEBUG("[Kelsto] Ignoring egg toll {} stage {}, lower than the team's", section, stage);
        return;
    }
    // A toll on another map is stored already and gets shown by OnMapLoaded.
    if (map == CurrentMap()) {
        overlay8_set_egg_toll_stage(map, section, stage);
    }
}

void Kelsto::SendPacket_PieceCrane(int32_t stage) {
    if (!InPlayAndSharing(*this) || !HasRemotePlayerOnMap()) {
        return;
    }
    SendToPlayersOnMap({ { "type", "PLINKET_CRANE" }, { "stage", stage } });
}

void Kelsto::HandlePacket_PieceCrane(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    // The crane's stage is handed straight to the overlay and not stored, which is why it goes to
    // players on the map and has no entry in the saved lists.
    overlay8_set_crane_stage(Number(packet, "stage"));
}

// Asks for play alone, not for item sharing, so throws are also seen by players who do not share
// progress.
void Kelsto::SendPacket_CarryThrow(int32_t marker, const float start[3], const float target[3]) {
    if (!Kelsto_IsInPlay()) {
        return;
    }
    SendToPlayersOnMap({ { "type", "CARRY_THROW" },
                         { "marker", marker },
                         { "start", { start[0], start[1], start[2] } },
                         { "target", { target[0], target[1], target[2] } } });
}

void Kelsto::HandlePacket_CarryThrow(const json& packet) {
    if (!Kelsto_IsInPlay()) {
        return;
    }
    const uint32_t thrower = static_cast<uint32_t>(NumberOr(packet, "clientId", 0, 0, UINT32_MAX));
    const int32_t marker = NumberOr(packet, "marker", 0);
    Vec3f start {};
    Vec3f target {};
    const bool hasStart = Point(packet, "start", start);
    const bool hasTarget = Point(packet, "target", target);
    // Both points are needed. A throw with one of them missing is dropped without a message.
    if (hasStart && hasTarget) {
        levelcollectible_remote_carry(thrower, marker, &start, &target);
    }
}

void Kelsto::HandlePacket_EntranceDiscovered(const json& packet) {
    if (InPlayAndSharing(*this)) {
        Number(packet, "entranceIndex");
    }
}
