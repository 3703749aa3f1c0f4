// Where each player is (MAP_LOAD) and which picture podium each uses (PEDESTAL_OWNER).
// Game thread.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "../KelstoActivities.h"
#include "../KelstoPeerRead.h"
#include "core2/gc/pendingwarp.h"
#include "core2/map/gsworld.h"
#include "core2/zv/player.h"

#include <spdlog/spdlog.h>

namespace {

using nlohmann::json;

// The hub's pictures are numbered 1 to 11; a podium is its picture's number.
constexpr int32_t kFirstPodium = 1;
constexpr int32_t kLastPodium = 11;

// A player on one of these maps counts as having no save loaded. HandlePacket_MapLoad stores the
// opposite of this answer in isSaveLoaded, and the loops that send player packets pass over
// clients without it.
bool IsOutsideTheGame(int32_t map) {
    return map == 30 || map == 31 || map == 145;
}

} // namespace

void Kelsto::SendPacket_MapLoad(int32_t map, int32_t exit) {
    SendJsonToRemote({ { "type", "MAP_LOAD" }, { "map", map }, { "exit", exit }, { "returnMap", warp_source_map() } });
}

// A sender that is not in clients is dropped before its map is read. The three map numbers are
// read before the state changes, so a read that throws leaves the old state whole.
void Kelsto::HandlePacket_MapLoad(const json& packet) {
    KelstoRead::Required(packet, "clientId");
    const uint32_t id = KelstoRead::Unsigned(packet, "clientId", 0);
    const auto found = clients.find(id);
    if (found == clients.end()) {
        return;
    }
    KelstoRead::Required(packet, "map");
    KelstoRead::Required(packet, "exit");
    const int32_t map = KelstoRead::Signed(packet, "map", 0);
    const int32_t exit = KelstoRead::Signed(packet, "exit", 0);
    const int32_t returnMap = KelstoRead::Signed(packet, "returnMap", 0);
    KelstoClientState& state = found->second;
    state.map = map;
    state.exit = exit;
    state.returnMap = returnMap;
    state.isSaveLoaded = !IsOutsideTheGame(map);
    // The new state has to be stored by now: these calls get the id, a map number or nothing, not
    // the values just read.
    PublishClients();
    RefreshPuppet(id);
    Authority_OnClientMapLoad(id, map);
    ClearUnoccupiedLevels(map_current_id());
    // The sender has come to the local player's map, so it is sent the transformation and a full
    // update, which carries the animation id and mode that a plain PLAYER_UPDATE leaves out.
    if (Kelsto_IsInPlay() && !state.self && map == map_current_id()) {
        SendPlayerTransform(player_transform_get_fwd(), id);
        SendPlayerUpdate(true, id);
    }
}

void Kelsto::SendPacket_PedestalOwner(int32_t podium, bool claimed) {
    SendJsonToRemote({ { "type", "PEDESTAL_OWNER" }, { "id", podium }, { "claimed", claimed } });
}

void Kelsto::HandlePacket_PedestalOwner(const json& packet) {
    KelstoRead::Required(packet, "clientId");
    KelstoRead::Required(packet, "id");
    const uint32_t id = KelstoRead::Unsigned(packet, "clientId", 0);
    const int32_t podium = KelstoRead::Signed(packet, "id", 0);
    const bool claimed = KelstoRead::Bool(packet, "claimed", false);
    // Both ends are valid: 1 and 11 pass, 0 and 12 are dropped before they reach the podium state.
    if (podium < kFirstPodium || podium > kLastPodium) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a claim of podium {}, which does not exist", podium);
        return;
    }
    PodiumSync_ApplyOwner(podium, id, claimed);
}
