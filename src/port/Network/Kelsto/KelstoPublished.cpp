// The copies the game thread publishes for the other threads: the local game as the
// handshake and the state builders describe it, and the client table.
#include "port/Network/Kelsto.h"

#include "core2/map/gsworld.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/ResourceHelpers.h"
#include "port/Romhack/GameConfig.h"

void Kelsto::PublishLocalGame() {
    KelstoLocalGame game;
    game.inPlay = Kelsto_IsInPlay();
    game.map = game.inPlay ? map_current_id() : -1;
    game.exit = game.inPlay ? map_current_entrance() : 0;
    game.slotSelected = Rando_GetCurrentSlot() >= 0;
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    game.isRando = record != nullptr && Rando_IsRandomizedSlot();
    game.seed = game.isRando ? static_cast<uint32_t>(RandoRecord_GetSeedId(*record)) : 0;
    game.isRomHack = GameConfig_IsRomhackActive();
    game.gameName = port_getLoadedGameName();
    std::lock_guard<std::mutex> lock(publishedMutex);
    publishedGame = std::move(game);
}

KelstoLocalGame Kelsto::GetLocalGame() const {
    std::lock_guard<std::mutex> lock(publishedMutex);
    return publishedGame;
}

void Kelsto::PublishClients() {
    std::lock_guard<std::mutex> lock(publishedMutex);
    publishedClients = clients;
}

std::map<uint32_t, KelstoClientState> Kelsto::GetPublishedClients() const {
    std::lock_guard<std::mutex> lock(publishedMutex);
    return publishedClients;
}
