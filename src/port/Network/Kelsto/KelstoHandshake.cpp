// The handshake that opens every connection: the room to join, the room settings this
// client would publish as owner, and its own client state.
#include "port/Network/Kelsto.h"

#include "core2/map/gsworld.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/EngineVersion.h"
#include "port/ResourceHelpers.h"
#include "port/Romhack/GameConfig.h"

namespace {

constexpr const char* kRoomPrefix = "ZQV";

} // namespace

void Kelsto::SendPacket_Handshake() {
    nlohmann::json packet = {
        { "type", "HANDSHAKE" },
        { "roomId", std::string(kRoomPrefix) + CVarGetString("gRemote.Kelsto.RoomId", "") },
        { "roomState", BuildRoomState() },
        { "clientState", BuildClientState() },
    };
    SendJsonToRemote(std::move(packet));
}

nlohmann::json Kelsto::BuildClientState() {
    const bool inPlay = Kelsto_IsInPlay();
    nlohmann::json colors = nlohmann::json::array();
    for (const PlayerColor& color : lastSentColors) {
        colors.push_back({ { "on", color.on }, { "r", color.r }, { "g", color.g }, { "b", color.b } });
    }
    return {
        { "name", CVarGetString("gRemote.Kelsto.Name", "") },
        { "clientVersion", EngineVersion_Commit() },
        { "teamId", CVarGetString("gRemote.Kelsto.TeamId", "default") },
        { "online", true },
        { "colors", std::move(colors) },
        { "seed", 0u },
        { "isSaveLoaded", inPlay },
        { "isGameComplete", false },
        { "map", inPlay ? map_current_id() : -1 },
        { "exit", inPlay ? map_current_entrance() : 0 },
    };
}

nlohmann::json Kelsto::BuildRoomState() const {
    const KelstoRoomState room = GetRoomState();
    const uint32_t ownId = clientId.load();
    if (Kelsto_IsGlobalRoom()) {
        return {
            { "ownerClientId", ownId }, { "pvpMode", 0 },
            { "showLocationsMode", 0 }, { "teleportMode", 0 },
            { "syncItemsAndFlags", 0 }, { "shareConsumables", 0 },
            { "isRomHack", false },     { "romhackName", "" },
            { "isRando", false },       { "seed", 0 },
        };
    }
    return {
        { "ownerClientId", ownId },
        { "pvpMode", CVarGetInteger("gRemote.Kelsto.RoomSettings.PvpMode", 1) },
        { "showLocationsMode", CVarGetInteger("gRemote.Kelsto.RoomSettings.ShowLocationsMode", 1) },
        { "teleportMode", CVarGetInteger("gRemote.Kelsto.RoomSettings.TeleportMode", 1) },
        { "syncItemsAndFlags", CVarGetInteger("gRemote.Kelsto.RoomSettings.SyncItemsAndFlags", 1) },
        { "shareConsumables", CVarGetInteger("gRemote.Kelsto.RoomSettings.ShareConsumables", 0) },
        { "isRomHack", GameConfig_IsRomhackActive() },
        { "romhackName", port_getLoadedGameName() },
        { "isRando", room.isRando },
        { "seed", room.seed },
    };
}
