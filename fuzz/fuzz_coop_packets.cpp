// What a room server sends the co-op client: the bytes arrive in reads of a size the
// first byte picks, are framed at their NULs and handed to the transport's message
// handler (parse, log, receive queue), and the queue goes through the dispatcher, with a known client of another build
// and one of this build on the local map (whose puppet stands in the world, a teammate
// the room lets teleport) in the client table and the room sharing items and flags;
// then the placed puppets take a frame's step. The second byte picks the map the game
// services report (any, the crocodile minigame's or the final battle's), so that the
// handlers gated by a map run too.
// fuzz-links: qzgame quillon_bridge
#include "GameFuzzing.h"
#include "core2/map/gsworld.h"
#include "port/Enhancements/GameServices.h"
#include "port/EngineVersion.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"
#include "port/Network/MessageFraming.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

class FuzzClient : public Kelsto {
  public:
    using Network::HandleRemoteJson;
};

constexpr int32_t kGatedMaps[] = { 7, 16, 144 };
int32_t sMap = 7;

// The game's own services, but for the current map.
void UseMap(int32_t map) {
    static GameServices services = *GameServices_Get();
    services.currentMap = [] { return sMap; };
    sMap = map;
    GameServices_Use(&services);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzClient* client = [] {
        auto* made = new FuzzClient();
        KelstoRoomState room;
        room.syncItemsAndFlags = 1;
        room.teleportMode = 2;
        made->SetRoomState(room);
        return made;
    }();
    client->clients[7].clientVersion = "another build";
    KelstoClientState& near = client->clients[8];
    near.clientVersion = EngineVersion_Commit();
    near.online = true;
    near.isSaveLoaded = true;
    near.map = map_current_id();
    near.teamId = "default";
    client->SyncPuppetsWithClients();
    client->RefreshPuppet(8);
    qzfuzz::FuzzInput in(data, size);
    const size_t readSize = std::max<size_t>(1, in.Take<uint8_t>());
    UseMap(kGatedMaps[in.Take<uint8_t>() % std::size(kGatedMaps)]);
    const std::vector<uint8_t> bytes = in.Rest();

    MessageFramer framer;
    std::string message;
    for (size_t at = 0; at < bytes.size(); at += readSize) {
        if (!framer.Append(bytes.data() + at, std::min(readSize, bytes.size() - at))) {
            break;
        }
        while (framer.Next(message)) {
            client->HandleRemoteJson(message);
        }
    }
    client->ProcessIncomingPacketQueue();
    client->UpdatePuppets();
    // What the handlers posted to the game thread.
    Game_DrainGameThreadTasks();
    return 0;
}
