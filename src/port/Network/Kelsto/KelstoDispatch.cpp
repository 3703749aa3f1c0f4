// The co-op dispatcher: the packet types, their filters and their handlers.
#include "port/Network/Kelsto.h"

#include "KelstoPacketBytes.h"
#include "KelstoPeerRead.h"
#include "port/EngineVersion.h"
#include "port/Network/MessageFraming.h"

#include <spdlog/spdlog.h>

#include <string_view>
#include <utility>
#include <unordered_map>

namespace {

using Handler = void (Kelsto::*)(const nlohmann::json&);

// The two flags are filters and the handler comes last: DispatchPacket checks the sharing rule,
// then the sender's build, then whether to defer, and only then calls the handler.
struct PacketKind {
    // Passes while the room shares no items and flags.
    bool alwaysAllowed;
    // Passes from a client of another build version.
    bool versionExempt;
    // Null: nothing answers the type.
    Handler handler;
};

// Every packet type of the protocol by its wire name.
struct KelstoPacketTable {
    // Built on the first call and shared afterwards. The keys are views of string literals, which
    // live as long as the program; a key made from a temporary string would dangle.
    static const std::unordered_map<std::string_view, PacketKind>& Get() {
        static const std::unordered_map<std::string_view, PacketKind> kinds = {
            { "ALL_CLIENT_STATE", { true, true, &Kelsto::HandlePacket_AllClientState } },
            { "AUTHORITY_STATE", { false, false, &Kelsto::HandlePacket_AuthorityState } },
            { "BREAK_OBJECT", { false, false, &Kelsto::HandlePacket_BreakObject } },
            { "CARRY_THROW", { false, false, &Kelsto::HandlePacket_CarryThrow } },
            { "COLLECT_ITEM", { false, false, &Kelsto::HandlePacket_CollectItem } },
            // Comes from the server; nothing answers it.
            { "DAMAGE_PLAYER", { false, false, nullptr } },
            { "DISABLE_KELSTO", { false, false, &Kelsto::HandlePacket_DisableKelsto } },
            { "DRASP_EAT_REQUEST", { false, false, &Kelsto::HandlePacket_DraspEatRequest } },
            { "DRASP_EAT_RESULT", { false, false, &Kelsto::HandlePacket_DraspEatResult } },
            { "DRASP_GAME_STATE", { false, false, &Kelsto::HandlePacket_DraspGameState } },
            { "DRASP_HOLE_STATE", { false, false, &Kelsto::HandlePacket_DraspHoleState } },
            { "DRASP_UPDATE", { false, false, &Kelsto::HandlePacket_DraspUpdate } },
            { "EGG_TOLL", { false, false, &Kelsto::HandlePacket_EggToll } },
            { "ENTRANCE_DISCOVERED", { false, false, &Kelsto::HandlePacket_EntranceDiscovered } },
            { "FIGHT_EVENT", { false, false, &Kelsto::HandlePacket_FightEvent } },
            { "FIGHT_STATE", { false, false, &Kelsto::HandlePacket_FightState } },
            { "FIGHT_UPDATE", { false, false, &Kelsto::HandlePacket_FightUpdate } },
            { "GAME_COMPLETE", { false, false, &Kelsto::HandlePacket_GameComplete } },
            // Sent only: the server's echo of it is not dispatched.
            { "HANDSHAKE", { true, false, nullptr } },
            { "HONEYCOMB_SPAWN", { false, false, &Kelsto::HandlePacket_HoneycombSpawn } },
            { "HUT_SMASH", { false, false, &Kelsto::HandlePacket_HutSmash } },
            { "ITEM_COUNT", { false, false, &Kelsto::HandlePacket_ItemCount } },
            { "MAP_LOAD", { true, false, &Kelsto::HandlePacket_MapLoad } },
            { "PEDESTAL_OWNER", { false, false, &Kelsto::HandlePacket_PedestalOwner } },
            { "PLAYER_ANIM", { true, true, &Kelsto::OnPlayerAnim } },
            { "PLAYER_SFX", { true, false, nullptr } },
            { "PLAYER_SUBRANGE", { true, true, &Kelsto::OnPlayerSubrange } },
            { "PLAYER_TRANSFORM", { true, true, &Kelsto::OnPlayerTransform } },
            { "PLAYER_UPDATE", { true, true, &Kelsto::OnPlayerUpdate } },
            { "PLAYER_UPDATE_FULL", { true, true, &Kelsto::OnPlayerUpdate } },
            { "PLINKET_CRANE", { false, false, &Kelsto::HandlePacket_PieceCrane } },
            { "PLINKET_SPAWN", { false, false, &Kelsto::HandlePacket_PlinketSpawn } },
            { "PUZZLE_COUNT", { false, false, &Kelsto::HandlePacket_PuzzleCount } },
            { "PUZZLE_STEP", { false, false, &Kelsto::HandlePacket_PuzzleStep } },
            { "REQUEST_SCOPED_STATE", { false, false, &Kelsto::HandlePacket_RequestScopedState } },
            { "REQUEST_TEAM_STATE", { false, false, &Kelsto::HandlePacket_RequestTeamState } },
            { "REQUEST_TELEPORT", { false, false, &Kelsto::HandlePacket_RequestTeleport } },
            { "SCOPED_FLAG", { false, false, &Kelsto::HandlePacket_ScopedFlag } },
            { "SCOPED_STATE", { false, false, &Kelsto::HandlePacket_ScopedState } },
            { "SERVER_MESSAGE", { true, false, &Kelsto::HandlePacket_ServerMessage } },
            { "SET_ABILITY", { false, false, &Kelsto::HandlePacket_SetAbility } },
            { "SET_CHECK_STATUS", { false, false, &Kelsto::HandlePacket_SetCheckStatus } },
            { "SET_FLAG", { false, false, &Kelsto::HandlePacket_SetFlag } },
            { "TELEPORT_TO", { false, false, &Kelsto::HandlePacket_TeleportTo } },
            { "UNSET_FLAG", { false, false, &Kelsto::HandlePacket_UnsetFlag } },
            { "UPDATE_CLIENT_STATE", { true, true, &Kelsto::HandlePacket_UpdateClientState } },
            { "UPDATE_ROOM_STATE", { true, false, &Kelsto::HandlePacket_UpdateRoomState } },
            { "UPDATE_TEAM_STATE", { false, false, &Kelsto::HandlePacket_UpdateTeamState } },
            { "WATER_RISE", { false, false, &Kelsto::HandlePacket_WaterRise } },
        };
        return kinds;
    }
};

} // namespace

// SendJsonToRemote asks this too, so the same flag governs sending and receiving. A type missing
// from the table is not always allowed.
bool Kelsto::IsAlwaysAllowedPacket(const std::string& type) {
    const auto& kinds = KelstoPacketTable::Get();
    const auto found = kinds.find(type);
    return found != kinds.end() && found->second.alwaysAllowed;
}

void Kelsto::ProcessIncomingPacketQueue() {
    // Retries an id save that the rate limit put off, even when no packet has arrived.
    if (isClientIdSavePending) {
        SaveClientId(false);
    }
    std::deque<nlohmann::json> packets;
    {
        std::lock_guard<std::mutex> lock(incomingMutex);
        // The whole queue is taken in one swap, so handlers run without the lock and the receiving
        // side can keep adding. Packets that arrive meanwhile wait for the next call, and the byte
        // count restarts with the empty queue.
        packets.swap(incomingPackets);
        incomingBytes = 0;
    }
    for (const nlohmann::json& packet : packets) {
        DispatchGuarded(packet);
    }
}

// Keeps a malformed packet from stopping the rest of the batch: the readers and handlers throw,
// the error is logged here, and the loop goes on with the next packet.
void Kelsto::DispatchGuarded(const nlohmann::json& packet) {
    try {
        DispatchPacket(packet);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("[Kelsto] Exception while processing incoming packet {}", Message_LogExcerpt(e.what()));
        SPDLOG_ERROR("[Kelsto] Packet: {}", LogText(packet));
    }
}

// Applies the filters in order and hands the packet to its handler. A missing type or one that is
// not a string throws, which DispatchGuarded catches.
void Kelsto::DispatchPacket(const nlohmann::json& packet) {
    const std::string type = packet.at("type").get<std::string>();
    const auto& kinds = KelstoPacketTable::Get();
    const auto found = kinds.find(type);
    const bool alwaysAllowed = found != kinds.end() && found->second.alwaysAllowed;
    const bool versionExempt = found != kinds.end() && found->second.versionExempt;
    // With sharing off or the saves not matching, a SET_FLAG ends here while a PLAYER_UPDATE goes
    // on. Unknown types end here as well.
    if ((GetRoomState().syncItemsAndFlags == 0 || isTeamSaveMismatch.load()) && !alwaysAllowed) {
        return;
    }
    // Drops packets from a client of another build. A packet without a sender, or from one not in
    // the table, passes. UPDATE_CLIENT_STATE has to be exempt, since it is what brings a client's
    // version up to date in the table.
    if (!versionExempt && packet.contains("clientId")) {
        const auto sender = clients.find(KelstoRead::Unsigned(packet, "clientId", 0));
        if (sender != clients.end() && sender->second.clientVersion != EngineVersion_Commit()) {
            return;
        }
    }
    // A newer team state takes the place of the one the player is asked about.
    if (isAwaitingTeamState.load() && !alwaysAllowed && type != "UPDATE_TEAM_STATE") {
        // An empty list means a new wait has begun, so the limit and the byte count start afresh
        // with its first packet.
        if (deferredPackets.empty()) {
            deferredLimit.Rearm();
            deferredBytes = 0;
        }
        const size_t bytes = Kelsto_PacketBytes(packet);
        // Both the number of packets and their total size are limited. A packet over the limit is
        // dropped rather than handled early, ahead of those already waiting.
        if (deferredLimit.AdmitsBytes(deferredPackets.size(), deferredBytes, bytes)) {
            deferredPackets.push_back(packet);
            deferredBytes += bytes;
        }
        return;
    }
    // Unknown types and those with a null handler, such as HANDSHAKE, end here without effect.
    if (found != kinds.end() && found->second.handler != nullptr) {
        (this->*found->second.handler)(packet);
    }
}

void Kelsto::HandlePacket_DisableKelsto(const nlohmann::json& packet) {
    // The room server's request carries no sender; one relayed from a client does.
    if (packet.contains("clientId")) {
        // The refusal holds for each such packet, but the log line is rate limited, so a client
        // that repeats the request cannot fill the log.
        if (refusedSwitchOffLines.Admit(Clock().NowNs())) {
            SPDLOG_WARN("[Kelsto] Refusing a request to switch co-op off that came from a client: only the room "
                        "server sends one");
        }
        return;
    }
    Disable();
}
