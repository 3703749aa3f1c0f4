// The picture podiums in use: podium -> the client id using it. The lower client id
// wins a claim made at once by two players. Game thread.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "core2/lair/jigsawpicture.h"

#include <unordered_map>

namespace {

// A podium without an entry is free. Claims and releases of the own player and of teammates both
// land here.
std::unordered_map<int32_t, uint32_t> sOwners;

uint32_t OwnId() {
    const Kelsto* client = Kelsto_GetInstance();
    return client != nullptr ? client->clientId.load() : 0;
}

// An own claim doesn't count as held, so the player may claim the same podium again.
bool HeldByAnother(int32_t podium) {
    const auto found = sOwners.find(podium);
    return found != sOwners.end() && found->second != OwnId();
}

void Announce(int32_t podium, bool claimed) {
    if (Kelsto* client = Kelsto_GetInstance()) {
        client->SendPacket_PedestalOwner(podium, claimed);
    }
}

} // namespace

// Without item and flag sharing every podium is free, whatever the table still holds.
int32_t PodiumSync_IsFree(int32_t podium) {
    return !Kelsto_IsSyncingItemsAndFlags() || !HeldByAnother(podium) ? 1 : 0;
}

int32_t PodiumSync_TryClaim(int32_t podium) {
    if (!Kelsto_IsSyncingItemsAndFlags()) {
        return 1;
    }
    if (HeldByAnother(podium)) {
        return 0;
    }
    // The claim takes effect at once, without waiting for the others. If a lower client id claimed
    // at the same moment, its message replaces this entry in PodiumSync_ApplyOwner.
    sOwners[podium] = OwnId();
    Announce(podium, true);
    return 1;
}

void PodiumSync_Release(int32_t podium) {
    // A completed picture keeps its claim here, so the podium isn't offered to others again.
    if (!Kelsto_IsSyncingItemsAndFlags() || hub_picture_is_complete(podium)) {
        return;
    }
    const auto found = sOwners.find(podium);
    if (found != sOwners.end() && found->second == OwnId()) {
        sOwners.erase(found);
        Announce(podium, false);
    }
}

// With client 5 as owner, a claim by 3 takes over and one by 8 is ignored. A release counts only
// from the recorded owner, so the loser's late release can't free the winner's podium.
void PodiumSync_ApplyOwner(int32_t podium, uint32_t clientId, bool claimed) {
    const auto found = sOwners.find(podium);
    if (claimed) {
        if (found == sOwners.end() || clientId < found->second) {
            sOwners[podium] = clientId;
        }
    } else if (found != sOwners.end() && found->second == clientId) {
        sOwners.erase(found);
    }
}

void PodiumSync_DropClient(uint32_t clientId) {
    std::erase_if(sOwners, [&](const auto& entry) { return entry.second == clientId; });
}

void PodiumSync_ReleaseOwn(void) {
    const uint32_t own = OwnId();
    const Kelsto* client = Kelsto_GetInstance();
    const bool connected = client != nullptr && client->IsConnected();
    for (auto it = sOwners.begin(); it != sOwners.end();) {
        if (it->second != own) {
            ++it;
            continue;
        }
        // Copied before the erase, which invalidates the iterator. The entry is removed even when
        // not connected; only the announcement needs a connection.
        const int32_t podium = it->first;
        it = sOwners.erase(it);
        if (connected) {
            Announce(podium, false);
        }
    }
}

void PodiumSync_Clear(void) {
    sOwners.clear();
}

// When nobody holds the podium, clientId is left unwritten, so check the result first.
bool PodiumSync_GetOwner(int32_t podium, uint32_t* clientId) {
    const auto found = sOwners.find(podium);
    if (found == sOwners.end()) {
        return false;
    }
    *clientId = found->second;
    return true;
}
