// Teleporting to a teammate: the request (REQUEST_TELEPORT), answered with the
// answering player's place (TELEPORT_TO), which moves only the player that asked that
// teammate last. Game thread.
#include "port/Network/Kelsto.h"

#include "ProgressShared.h"
#include "core2/map/gsworld.h"
#include "core2/map/warp.h"
#include "core2/util/heading.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "port/Enhancements/GameServices.h"

#include <spdlog/spdlog.h>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

// The entrance that places the player at the stored arrival pose.
constexpr int32_t kPoseEntrance = 99;

} // namespace

// Decides for both ends of the exchange: the asking player checks the teammate before sending, and
// the answering player checks the requester before giving its place away. Mode 0 refuses everyone,
// mode 1 accepts only a client on the own team, and other modes skip the team test.
bool Kelsto::CanTeleportTo(uint32_t id) const {
    const uint8_t mode = GetRoomState().teleportMode;
    if (mode == 0 || !Kelsto_IsInPlay()) {
        return false;
    }
    const auto found = clients.find(id);
    if (found == clients.end()) {
        return false;
    }
    const KelstoClientState& state = found->second;
    if (state.self || id == clientId.load() || !state.online || !state.isSaveLoaded) {
        return false;
    }
    return mode != 1 || state.teamId == OwnTeam();
}

void Kelsto::SendPacket_RequestTeleport(uint32_t id) {
    if (!CanTeleportTo(id)) {
        return;
    }
    // One slot holds the target, so a newer request replaces an older one. After asking client 5
    // and then client 7, only an answer from 7 is accepted.
    pendingTeleportTarget = id;
    SendJsonToRemote({ { "type", "REQUEST_TELEPORT" }, { "targetClientId", id } });
}

// Checks only that the game is in play; whether the target may have this position is left to the
// caller.
void Kelsto::SendPacket_TeleportTo(uint32_t target) {
    if (!Kelsto_IsInPlay()) {
        return;
    }
    Vec3f at {};
    GameServices_Get()->playerPosition(&at);
    SendJsonToRemote({ { "type", "TELEPORT_TO" },
                       { "targetClientId", target },
                       { "map", CurrentMap() },
                       { "exit", map_current_entrance() },
                       { "pos", { at.x, at.y, at.z } },
                       { "yaw", player_facing_get() } });
}

void Kelsto::HandlePacket_RequestTeleport(const json& packet) {
    if (!Kelsto_IsInPlay()) {
        return;
    }
    const uint32_t requester = static_cast<uint32_t>(Number(packet, "clientId", 0, UINT32_MAX));
    if (!CanTeleportTo(requester)) {
        SPDLOG_DEBUG("[Kelsto] Not answering client {}'s teleport request, which the room does not allow", requester);
        return;
    }
    SendPacket_TeleportTo(requester);
}

void Kelsto::HandlePacket_TeleportTo(const json& packet) {
    if (!Kelsto_IsInPlay()) {
        return;
    }
    const uint32_t sender = static_cast<uint32_t>(NumberOr(packet, "clientId", 0, 0, UINT32_MAX));
    const int32_t map = Number(packet, "map");
    Vec3f at {};
    // The fields are read before the sender is checked, so a short "pos" throws even in an answer
    // nobody asked for.
    if (!Point(packet, "pos", at)) {
        throw std::runtime_error("\"pos\" holds fewer than 3 numbers");
    }
    const float yaw = Float(packet, "yaw");
    const int32_t exit = NumberOr(packet, "exit", 0);
    // 0 means no request is pending, so a sender of 0 must be refused explicitly or it would match
    // the empty slot.
    if (sender == 0 || sender != pendingTeleportTarget) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a teleport from client {}, which this player did not ask for", sender);
        return;
    }
    if (!IsGameMap(map) || map == 30 || map == 31 || map == 145) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a teleport to map {}, which the game does not have", map);
        return;
    }
    // Cleared once the answer is accepted, so a repeated one cannot move the player again. An
    // answer refused above leaves the request pending.
    pendingTeleportTarget = 0;
    if (map == CurrentMap()) {
        heading_set_current(yaw);
        heading_set_target(yaw);
        heading_snap_to_target();
        player_respawn_at(&at);
        return;
    }
    // The pose must be stored before the warp, since kPoseEntrance takes the arrival place from
    // it.
    player_pose_snapshot_set(&at, yaw, exit);
    map_warp(map, kPoseEntrance);
}
