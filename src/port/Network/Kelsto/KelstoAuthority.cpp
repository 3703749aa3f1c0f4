// The activity slots: who of the team runs the crocodile minigame, the final battle, the
// Flinsies minigame and the move tutorial. A claim received from a lower client id
// takes the slot from a higher holder, so two claims in one frame end alike everywhere.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "KelstoActivities.h"
#include "KelstoPeerRead.h"

#include <array>

namespace {

// The map each slot's activity lives on.
constexpr std::array<int32_t, kAuthoritySlots> kSlotMaps = { 16, 144, 39, 1 };

// holder means something only while held is true: 0 can also be a real value here, since OwnId
// gives 0 when there is no client.
struct Slot {
    bool held = false;
    uint32_t holder = 0;
};

std::array<Slot, kAuthoritySlots> sSlots;

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < kAuthoritySlots;
}

bool Syncing() {
    return Kelsto_IsSyncingItemsAndFlags();
}

uint32_t OwnId() {
    const Kelsto* client = Kelsto_GetInstance();
    return client != nullptr ? client->clientId.load() : 0;
}

// Runs after the table has changed, so a routine that asks for the holder sees the new one. Slots
// 2 and 3 have no stream to restart.
void RunChangeRoutine(int32_t slot) {
    if (slot == 0) {
        DraspGame_OnAuthorityChanged();
    } else if (slot == 1) {
        FightSync_OnAuthorityChanged();
    }
}

void Hold(int32_t slot, uint32_t holder) {
    sSlots[slot] = { true, holder };
    RunChangeRoutine(slot);
}

void Free(int32_t slot) {
    sSlots[slot] = {};
    RunChangeRoutine(slot);
}

void Tell(int32_t slot, bool claimed) {
    if (Kelsto* client = Kelsto_GetInstance()) {
        client->SendPacket_AuthorityState(slot, claimed);
    }
}

bool HeldBy(int32_t slot, uint32_t clientId) {
    return sSlots[slot].held && sSlots[slot].holder == clientId;
}

} // namespace

// Answers true for a free slot, for a number that is no slot and while nothing is synced, so an
// activity is held back only by another client's claim.
bool Authority_MayAct(int32_t slot) {
    return !(Syncing() && IsSlot(slot) && sSlots[slot].held && sSlots[slot].holder != OwnId());
}

bool Authority_IsClaimed(int32_t slot) {
    return Syncing() && IsSlot(slot) && sSlots[slot].held;
}

// Reads the table without asking whether items and flags are synced. clientId may be null when the
// caller only wants to know whether the slot is held.
bool Authority_GetHolder(int32_t slot, uint32_t* clientId) {
    if (!IsSlot(slot) || !sSlots[slot].held) {
        return false;
    }
    if (clientId != nullptr) {
        *clientId = sSlots[slot].holder;
    }
    return true;
}

// A repeated claim by the holder is sent again but does not run the change routine, so a running
// sequence is not restarted.
void Authority_Claim(int32_t slot) {
    if (!Syncing() || !IsSlot(slot)) {
        return;
    }
    if (!sSlots[slot].held) {
        Hold(slot, OwnId());
    } else if (sSlots[slot].holder != OwnId()) {
        return;
    }
    Tell(slot, true);
}

void Authority_ReleaseSlot(int32_t slot) {
    if (!Syncing() || !IsSlot(slot) || !HeldBy(slot, OwnId())) {
        return;
    }
    Free(slot);
    Tell(slot, false);
}

void Authority_Reset(void) {
    PodiumSync_Clear();
    for (int32_t slot = 0; slot < kAuthoritySlots; slot++) {
        if (sSlots[slot].held) {
            Free(slot);
        }
    }
}

void Authority_OnClientState(uint32_t clientId, bool online, int32_t map) {
    if (!online) {
        PodiumSync_DropClient(clientId);
    }
    for (int32_t slot = 0; slot < kAuthoritySlots; slot++) {
        if (HeldBy(slot, clientId) && (!online || map != kSlotMaps[slot])) {
            Free(slot);
        }
    }
}

// Going from map 16 to map 144 frees an own slot 0 and keeps an own slot 1.
void Authority_OnOwnMapLoad(int32_t map) {
    PodiumSync_ReleaseOwn();
    for (int32_t slot = 0; slot < kAuthoritySlots; slot++) {
        if (kSlotMaps[slot] != map && Syncing() && HeldBy(slot, OwnId())) {
            Free(slot);
            Tell(slot, false);
        }
    }
}

void Authority_OnClientMapLoad(uint32_t clientId, int32_t map) {
    PodiumSync_DropClient(clientId);
    for (int32_t slot = 0; slot < kAuthoritySlots; slot++) {
        if (!sSlots[slot].held) {
            continue;
        }
        if (sSlots[slot].holder == clientId && map != kSlotMaps[slot]) {
            Free(slot);
        } else if (sSlots[slot].holder == OwnId() && map == kSlotMaps[slot]) {
            // The claim goes to the whole team, not just the newcomer. Clients that already know
            // this holder ignore it, because an equal id does not pass the lower-id test in
            // HandlePacket_AuthorityState.
            Tell(slot, true);
            if (slot == 1) {
                FightSync_SendFightState(clientId);
            }
        }
    }
}

void Kelsto::SendPacket_AuthorityState(int32_t slot, bool claimed) {
    SendJsonToRemote({ { "type", "AUTHORITY_STATE" }, { "activity", static_cast<uint32_t>(slot) }, { "claimed", claimed } });
}

void Kelsto::HandlePacket_AuthorityState(const nlohmann::json& packet) {
    // Every key is read before a slot changes.
    KelstoRead::Required(packet, "clientId");
    const uint32_t sender = KelstoRead::Unsigned(packet, "clientId", 0);
    const int32_t slot = KelstoRead::Signed(packet, "activity", -1);
    const bool claimed = KelstoRead::Bool(packet, "claimed", false);
    // A packet without an activity reads as -1 and ends here, before the number is used as an
    // index.
    if (!IsSlot(slot)) {
        return;
    }
    Slot& held = sSlots[slot];
    if (claimed) {
        // With holder 7, a claim from 3 takes the slot, one from 9 is ignored, and a repeat from 7
        // changes nothing.
        if (!held.held || sender < held.holder) {
            Hold(slot, sender);
        }
    } else if (HeldBy(slot, sender)) {
        // A release counts only from the current holder, so a late one from a client that lost the
        // slot leaves the new holder in place.
        Free(slot);
    }
}
