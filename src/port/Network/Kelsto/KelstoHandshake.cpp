// The handshake that opens every connection, and the two states a client publishes: its
// own and, as the room's owner, the room settings. Built from the local game the game
// thread published, so any thread may build them.
#include "port/Network/Kelsto.h"
#include "port/Network/Kelsto/KelstoColors.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "port/EngineVersion.h"


#include <cstring>

namespace {

// Goes in front of the room id in the handshake only: a player who enters "abc" joins "ZQVabc",
// while Kelsto_IsGlobalRoom still compares the bare "abc".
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

// Building the state also records its colours in lastSentColors, which ResendChangedColors
// compares with the current ones. Call it only for a state that is then sent: a build that goes
// nowhere would make a colour change look sent already.
nlohmann::json Kelsto::BuildClientState() {
    const KelstoLocalGame game = GetLocalGame();
    PlayerColorBlock local;
    PlayerColors_GetLocalColors(&local);
    const PlayerColorSet sent = Kelsto_ColorSet(local);
    nlohmann::json colors = nlohmann::json::array();
    for (const PlayerColor& color : sent) {
        colors.push_back({ { "on", color.on }, { "r", color.r }, { "g", color.g }, { "b", color.b } });
    }
    {
        std::lock_guard<std::mutex> lock(colorsMutex);
        lastSentColors = sent;
    }
    // Out of play the seed, map and exit go out as 0, -1 and 0, whatever the published game holds.
    return {
        { "name", CVarGetString("gRemote.Kelsto.Name", "") },
        { "clientVersion", EngineVersion_Commit() },
        { "teamId", CVarGetString("gRemote.Kelsto.TeamId", "default") },
        { "online", true },
        { "colors", std::move(colors) },
        { "seed", game.inPlay ? game.seed : 0u },
        { "isSaveLoaded", game.inPlay },
        { "isGameComplete", false },
        { "map", game.inPlay ? game.map : -1 },
        { "exit", game.inPlay ? game.exit : 0 },
    };
}

nlohmann::json Kelsto::BuildRoomState() const {
    const uint32_t ownId = clientId.load();
    // The public room gets fixed settings with every mode and sync off, so what a player has
    // configured for private rooms never reaches it.
    if (Kelsto_IsGlobalRoom()) {
        return {
            { "ownerClientId", ownId }, { "pvpMode", 0 },
            { "showLocationsMode", 0 }, { "teleportMode", 0 },
            { "syncItemsAndFlags", 0 }, { "shareConsumables", 0 },
            { "isRomHack", false },     { "romhackName", "" },
            { "isRando", false },       { "seed", 0 },
        };
    }
    const KelstoLocalGame game = GetLocalGame();
    const KelstoRoomState room = GetRoomState();
    // With no slot selected, isRando and seed repeat what the room already has, so an owner who
    // has not picked a save leaves them as they are. If the room holds seed 1234, that owner sends
    // 1234 again; once a slot that is not randomized is selected, false and 0 go out.
    return {
        { "ownerClientId", ownId },
        { "pvpMode", CVarGetInteger("gRemote.Kelsto.RoomSettings.PvpMode", 1) },
        { "showLocationsMode", CVarGetInteger("gRemote.Kelsto.RoomSettings.ShowLocationsMode", 1) },
        { "teleportMode", CVarGetInteger("gRemote.Kelsto.RoomSettings.TeleportMode", 1) },
        { "syncItemsAndFlags", CVarGetInteger("gRemote.Kelsto.RoomSettings.SyncItemsAndFlags", 1) },
        { "shareConsumables", CVarGetInteger("gRemote.Kelsto.RoomSettings.ShareConsumables", 0) },
        { "isRomHack", game.isRomHack },
        { "romhackName", game.gameName },
        { "isRando", game.slotSelected ? game.isRando : room.isRando },
        { "seed", game.slotSelected ? game.seed : room.seed },
    };
}

void Kelsto::SendPacket_UpdateClientState() {
    SendJsonToRemote({ { "type", "UPDATE_CLIENT_STATE" }, { "state", BuildClientState() } });
}

// Both sides are compared as colour blocks, so the sent set is turned back into one first.
void Kelsto::ResendChangedColors() {
    PlayerColorBlock local;
    PlayerColors_GetLocalColors(&local);
    PlayerColorBlock sent;
    {
        // The lock ends with this block, before the send: BuildClientState takes colorsMutex
        // again, and locking a std::mutex twice on one thread would deadlock.
        std::lock_guard<std::mutex> lock(colorsMutex);
        sent = Kelsto_ColorBlock(lastSentColors);
    }
    if (std::memcmp(&local, &sent, sizeof(local)) != 0) {
        SendPacket_UpdateClientState();
    }
}

void Kelsto::SendPacket_UpdateRoomState() {
    // Nothing is lost by returning here, as the handshake of the next connection carries the room
    // state too.
    if (!IsConnected()) {
        return;
    }
    SendJsonToRemote({ { "type", "UPDATE_ROOM_STATE" }, { "state", BuildRoomState() } });
}
