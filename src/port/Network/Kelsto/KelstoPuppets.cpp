// The other players' puppets: one per client record, placed in the world while its
// player is on the local map, stepped every frame and drawn in the player's pass with
// its name tag. Game thread.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "DummyPlayer.h"
#include "KelstoColors.h"
#include "core2/map/gsworld.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Nametag/Nametag.h"

#include <cstdint>
#include <vector>

namespace {

constexpr float kNametagRise = 155.0f;
constexpr float kNametagDistance = 3000.0f;
// The interpolation scope of every puppet, told apart by client id.
constexpr const char* kPuppetScope = "DummyPlayer";

} // namespace

// Brings the puppets in line with the client table. The puppets map owns the objects, while
// activePuppets holds bare pointers to those placed in the world. A new puppet is not placed yet;
// RefreshPuppet does that.
void Kelsto::SyncPuppetsWithClients() {
    for (auto it = puppets.begin(); it != puppets.end();) {
        const auto client = clients.find(it->first);
        if (client == clients.end() || client->second.self) {
            // The bare pointer must go before its owner, or UpdatePuppets and DrawPuppets would
            // follow a dangling one.
            activePuppets.erase(it->first);
            it = puppets.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [id, state] : clients) {
        if (!state.self && puppets.count(id) == 0) {
            puppets[id] = std::make_unique<DummyPlayer>();
        }
    }
}

// Places or removes one puppet according to its client's record, so it has to run again whenever
// that record or the local map changes. An id without a record or a puppet is ignored.
void Kelsto::RefreshPuppet(uint32_t id) {
    const auto client = clients.find(id);
    const auto puppet = puppets.find(id);
    if (client == clients.end() || puppet == puppets.end()) {
        return;
    }
    const KelstoClientState& state = client->second;
    if (Kelsto_IsInPlay() && state.online && !state.self && state.map == map_current_id()) {
        // Reset runs only on entering the world; refreshing a puppet that is already placed leaves
        // its motion alone.
        if (activePuppets.count(id) == 0) {
            puppet->second->Reset();
            activePuppets[id] = puppet->second.get();
        }
    } else if (activePuppets.count(id) != 0) {
        RemovePuppetFromWorld(id);
    }
}

// Only adds candidates: puppets of players on other maps are not looked at, so they are not
// removed here.
void Kelsto::AddPuppetsForMap(int32_t map) {
    for (const auto& [id, state] : clients) {
        if (state.map == map) {
            RefreshPuppet(id);
        }
    }
}

void Kelsto::ClearWorldPuppets() {
    // The objects stay in puppets, and the next RefreshPuppet that places one resets it first.
    activePuppets.clear();
}

void Kelsto::RemovePuppetFromWorld(uint32_t id) {
    activePuppets.erase(id);
}

// Null means the client has no puppet in the world, even if its record exists.
DummyPlayer* Kelsto::GetWorldPuppet(uint32_t id) const {
    const auto found = activePuppets.find(id);
    return found != activePuppets.end() ? found->second : nullptr;
}

void Kelsto::UpdatePuppets() {
    for (const auto& [id, puppet] : activePuppets) {
        puppet->Update();
    }
}

void Kelsto::DrawPuppets(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (!IsConnected()) {
        return;
    }
    const bool tags = CVarGetInteger("gRemote.Kelsto.Nametags", 1) != 0;
    // The tag scale also stretches the range: at 2.0 the limit given to the fade is 6000 instead
    // of 3000.
    const float limit = kNametagDistance * CVarGetFloat("gRemote.Kelsto.NametagScale", 1.0f);
    for (const auto& [id, puppet] : activePuppets) {
        const auto client = clients.find(id);
        // A client can leave the table before SyncPuppetsWithClients has removed its puppet.
        if (client == clients.end()) {
            continue;
        }
        // Each puppet's draw pairs with its own draw of the previous game frame.
        FrameInterpolation_RecordOpenChild(kPuppetScope, id);
        puppet->ownerId = id;
        // Taken from the record on every draw, so a teammate's new colours show without placing
        // the puppet again.
        puppet->colors = Kelsto_ColorBlock(client->second.colors);
        puppet->Draw(gfx, mtx, vtx);
        FrameInterpolation_RecordCloseChild();
        // The tag tests come after the scope is closed, so skipping a tag never leaves an
        // interpolation child open.
        if (!tags || !puppet->active) {
            continue;
        }
        const std::string text = GetNametagText(id);
        if (text.empty()) {
            continue;
        }
        // The tag floats 155 units above the puppet's position.
        const Vec3f at = { puppet->position.x, puppet->position.y + kNametagRise, puppet->position.z };
        Nametag_Queue(static_cast<int32_t>(id), at.x, at.y, at.z, text.c_str(),
                      Nametag_FadeFactor(at.x, at.y, at.z, limit));
    }
}

void Kelsto_ClearPuppets() {
    if (Kelsto* client = Kelsto_GetInstance()) {
        client->ClearWorldPuppets();
    }
}

// On false, position and yaw are left untouched, so the caller must check the result before using
// them. That covers a missing client as well as a teammate who is not placed on this map.
bool Kelsto_GetClientPosition(uint32_t clientId, Vec3f* position, float* yaw) {
    const Kelsto* client = Kelsto_GetInstance();
    const DummyPlayer* puppet = client != nullptr ? client->GetWorldPuppet(clientId) : nullptr;
    if (puppet == nullptr) {
        return false;
    }
    *position = puppet->position;
    *yaw = puppet->yaw;
    return true;
}
