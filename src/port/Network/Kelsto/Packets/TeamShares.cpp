// The flag and item changes the local game shares with its team. Game thread.
#include "port/Network/Kelsto.h"

#include "ProgressShared.h"

#include "core2/gc/section.h"
#include "core2/map/gsworld.h"

namespace {

using nlohmann::json;
using KelstoProgress::OwnTeam;

// Builds the common body of both flag packets, which differ only in type. The space goes out
// unsigned, so a negative one appears as its 32-bit pattern: -1 is sent as 4294967295.
json FlagPacket(const char* type, int32_t space, int32_t flag) {
    return { { "type", type },
             { "targetTeamId", OwnTeam() },
             { "addToQueue", true },
             { "flagSpace", static_cast<uint32_t>(space) },
             { "flag", flag } };
}

} // namespace

void Kelsto::SendPacket_SetFlag(int32_t space, int32_t flag) {
    SendJsonToRemote(FlagPacket("SET_FLAG", space, flag));
}

void Kelsto::SendPacket_UnsetFlag(int32_t space, int32_t flag) {
    SendJsonToRemote(FlagPacket("UNSET_FLAG", space, flag));
}

void Kelsto::SendPacket_ScopedFlag(int32_t space, int32_t index, bool value) {
    // Read once, so that the context and the choice of receivers rest on the same map.
    const int32_t map = map_current_id();
    const json packet = { { "type", "SCOPED_FLAG" },
                          { "targetTeamId", OwnTeam() },
                          { "space", static_cast<uint32_t>(space) },
                          { "index", index },
                          { "value", value ? 1u : 0u },
                          { "ctx", space == 2 ? Kelsto_GetLevelOfMap(map) : map } };
    // The receivers match the context: space 2 carries a level and goes to the players in it,
    // while other spaces carry the map and go to the players there.
    if (space == 2) {
        SendToPlayersInLevel(packet);
    } else {
        SendToPlayersOnMap(packet);
    }
}

void Kelsto::SendPacket_RequestScopedState(int32_t map) {
    SendJsonToRemote(
        { { "type", "REQUEST_SCOPED_STATE" }, { "targetTeamId", OwnTeam() }, { "level", map_level_of(map) }, { "map", map } });
}

// Carries the count itself and not a change, so a repeated packet does not add up.
void Kelsto::SendPacket_ItemCount(int32_t item, int32_t count) {
    SendJsonToRemote(
        { { "type", "ITEM_COUNT" }, { "targetTeamId", OwnTeam() }, { "quiet", true }, { "item", item }, { "count", count } });
}

void Kelsto::SendPacket_SetAbility(int32_t ability, int32_t value) {
    // The value is reduced to 0 or 1, so 5 is sent as 1. The ability number travels under the key
    // "move", which receivers must read.
    SendJsonToRemote({ { "type", "SET_ABILITY" },
                       { "targetTeamId", OwnTeam() },
                       { "quiet", true },
                       { "move", ability },
                       { "value", value != 0 ? 1u : 0u } });
}
