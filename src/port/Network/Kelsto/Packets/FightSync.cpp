// The final battle shared by a team: the holder of activity slot 1 runs the witch and
// streams her state (FIGHT_UPDATE), its events (FIGHT_EVENT) and, to a client that
// arrives late, a snapshot of the arena (FIGHT_STATE); every other client on the map
// follows. From the start of the witch's defeat nothing is sent or applied: every game
// plays the ending on its own. Game thread.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "../KelstoActivities.h"
#include "ProgressShared.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/fight/final_battle.h"
#include "core2/state/gameloop.h"
#include "port/Enhancements/GameServices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

constexpr int32_t kFightSlot = 1;
constexpr int32_t kFightMap = 144;
constexpr int32_t kPadActor = 927;
constexpr int32_t kBarActor = 939;
constexpr int32_t kStatueBefore = 932;
constexpr int32_t kFifthGuardian = 5;
constexpr int32_t kPauseMode = 4;
constexpr uint8_t kAbsent = 255;
constexpr uint8_t kFinished = 3;

// Snapshot offsets.
constexpr size_t kPad = 0;
constexpr size_t kBar = 1;
constexpr size_t kSt = 2;
constexpr size_t kJg = 6;
constexpr size_t kJb = 10;
constexpr size_t kJp = 11;

struct FightState {
    bool stopped = false;
    bool updateApplied = false;
    uint8_t flags = 0;
    FightSnapshot pending {};
    bool hasPending = false;
    bool padSpawned = false;
    bool barSpawned = false;
    std::array<bool, 6> spawnRequested {};
    uint32_t sendSeq = 0;
    uint32_t lastSeq = 0;
};

FightState sFight;

bool OnFightMap() {
    return CurrentMap() == kFightMap;
}

bool IsFollower() {
    return Authority_IsClaimed(kFightSlot) && !Authority_MayAct(kFightSlot);
}

bool IsAuthority() {
    return Authority_IsClaimed(kFightSlot) && Authority_MayAct(kFightSlot);
}

bool ActorPresent(int32_t id) {
    const ActorRecord* actor = actor_find_by_id(id);
    return actor != nullptr && !actor_removal_pending(actor);
}

bool BossPresent() {
    FightBossSync boss {};
    return finalbattle_read_boss_sync(&boss);
}

json Vector(const Vec3f& v) {
    return json::array({ v.x, v.y, v.z });
}

// A fight packet reaches the other clients on the fight's map, one copy each.
void SendToFight(const json& packet) {
    Kelsto* client = Kelsto_GetInstance();
    if (client == nullptr || !Kelsto_IsInPlay() || !OnFightMap() || !client->HasRemotePlayerOnMap()) {
        return;
    }
    client->SendToPlayersOnMap(packet);
}

void SendEvent(int32_t ev, int32_t a, int32_t b) {
    if (sFight.stopped) {
        return;
    }
    SendToFight({ { "type", "FIGHT_EVENT" }, { "ev", ev }, { "a", a }, { "b", b } });
}

bool TakeSnapshot(FightSnapshot& snapshot) {
    if (sFight.stopped || !IsAuthority() || !BossPresent()) {
        return false;
    }
    snapshot.fill(0);
    snapshot[kPad] = ActorPresent(kPadActor) ? 1 : 0;
    snapshot[kBar] = ActorPresent(kBarActor) ? 1 : 0;
    for (int32_t k = 1; k <= 4; k++) {
        const uint8_t status = finalbattle_pillar_status(k);
        snapshot[kSt + k - 1] = status;
        snapshot[kJg + k - 1] = status == kFinished && (sFight.flags & (1u << k)) != 0 ? 1 : 0;
    }
    uint8_t counts[4] = {};
    snapshot[kJb] = finalbattle_get_central_pillar_counts(counts) ? 1 : 0;
    std::copy(std::begin(counts), std::end(counts), snapshot.begin() + kJp);
    return true;
}

// Asks the game for a guardian once per fight.
void RequestGuardian(int32_t k) {
    if (!sFight.spawnRequested[k]) {
        sFight.spawnRequested[k] = true;
        finalbattle_queue_event_b(k);
    }
}

// One frame of catching up with the snapshot: at most one hit or spawn per guardian.
void CatchUp() {
    FightSnapshot& snap = sFight.pending;
    bool converged = true;
    if (snap[kPad] != 0 && !sFight.padSpawned) {
        sFight.padSpawned = true;
        finalbattle_receive_event(1, 0, 0);
    }
    if (snap[kBar] != 0 && !sFight.barSpawned) {
        sFight.barSpawned = true;
        finalbattle_receive_event(3, 0, 0);
    }
    for (int32_t k = 1; k <= 4; k++) {
        const uint8_t wanted = snap[kSt + k - 1];
        if (wanted == kAbsent) {
            continue;
        }
        const uint8_t local = finalbattle_pillar_status(k);
        if (local == kAbsent) {
            RequestGuardian(k);
            converged = false;
        } else if (local != kFinished && local < wanted) {
            finalbattle_receive_event(5, k, 0);
            converged = false;
        } else if (snap[kJg + k - 1] != 0) {
            ActorRecord* statue = actor_find_by_id(kStatueBefore + k);
            if (statue != nullptr && !actor_removal_pending(statue)) {
                sFight.flags |= static_cast<uint8_t>(1u << k);
                finalbattle_burst_statue(statue->marker);
                snap[kJg + k - 1] = 0;
            } else if (local == kFinished) {
                converged = false;
            }
        }
    }
    if (snap[kJb] != 0) {
        uint8_t counts[4] = {};
        if (!finalbattle_get_central_pillar_counts(counts)) {
            RequestGuardian(kFifthGuardian);
            converged = false;
        } else {
            for (int32_t part = 0; part < 4; part++) {
                if (snap[kJp + part] < counts[part]) {
                    finalbattle_hit_central_pillar(part);
                    converged = false;
                    break;
                }
            }
        }
    }
    if (converged) {
        sFight.hasPending = false;
    }
}

// The bytes 0..255 of an array of at least four; false when it is shorter.
bool ReadBytes(const json& packet, const char* key, std::array<uint8_t, 4>& out) {
    const json& list = packet.at(key);
    if (!list.is_array()) {
        throw std::runtime_error(std::string("type must be array, but is ") + list.type_name());
    }
    if (list.size() < 4) {
        return false;
    }
    for (size_t i = 0; i < 4; i++) {
        out[i] = static_cast<uint8_t>(Element(list[i], key, 0, 255));
    }
    return true;
}

} // namespace

void FightSync_Reset(void) {
    sFight = FightState {};
}

bool FightSync_FollowerUpdate(void) {
    if (!IsFollower() || sFight.stopped) {
        return false;
    }
    if (sFight.hasPending) {
        CatchUp();
    }
    finalbattle_follower_contact(&sFight.flags);
    finalbattle_follower_trail();
    return true;
}

void FightSync_Stop(void) {
    sFight.stopped = true;
}

void FightSync_SendAttack(int32_t kind) {
    if (!IsAuthority() || sFight.stopped) {
        return;
    }
    const FightLaunch* launch = finalbattle_launch_record();
    const int32_t flight = kind == 0 ? static_cast<int32_t>(launch->flightTime * 1000.0f) : 0;
    SendToFight({ { "type", "FIGHT_EVENT" },
                  { "ev", 0 },
                  { "a", kind },
                  { "b", flight },
                  { "p", Vector(launch->start) },
                  { "v", Vector(launch->velocity) },
                  { "w", Vector(launch->acceleration) } });
}

void FightSync_SendEvent1(void) {
    if (IsAuthority()) {
        SendEvent(1, 0, 0);
    }
}

void FightSync_SendEvent2(void) {
    if (IsAuthority()) {
        SendEvent(2, 0, 0);
    }
}

void FightSync_SendEvent3(void) {
    if (IsAuthority()) {
        SendEvent(3, 0, 0);
    }
}

void FightSync_SendEvent4(int32_t guardian) {
    if (IsAuthority()) {
        SendEvent(4, guardian, 0);
    }
}

void FightSync_SendEvent5(int32_t guardian, int32_t position) {
    if (IsAuthority()) {
        SendEvent(5, guardian, position);
    }
}

void FightSync_OnPhaseFlag(int32_t guardian) {
    if (guardian >= 1 && guardian <= 4) {
        sFight.flags |= static_cast<uint8_t>(1u << guardian);
    }
    if (IsAuthority()) {
        SendEvent(6, guardian, 0);
    }
}

bool FightSync_RequestEvent7(int32_t phase) {
    if (!IsFollower() || sFight.stopped) {
        return false;
    }
    SendEvent(7, phase, 0);
    return true;
}

bool FightSync_RequestEvent8(int32_t guardian, int32_t position) {
    if (!IsFollower() || sFight.stopped) {
        return false;
    }
    SendEvent(8, guardian, position);
    return true;
}

void FightSync_OnAuthorityChanged(void) {
    sFight.sendSeq = 0;
    sFight.lastSeq = 0;
    if (!sFight.stopped && sFight.updateApplied && IsAuthority() && BossPresent()) {
        sFight.updateApplied = false;
        finalbattle_authority_taken();
    }
}

void FightSync_OnFrame(void) {
    Kelsto* client = Kelsto_GetInstance();
    if (client == nullptr || !client->IsSyncingItemsAndFlags() || !Kelsto_IsInPlay() || !OnFightMap() ||
        sFight.stopped) {
        return;
    }
    FightBossSync boss {};
    if (!finalbattle_read_boss_sync(&boss)) {
        return;
    }
    if (!Authority_IsClaimed(kFightSlot)) {
        Authority_Claim(kFightSlot);
    }
    if (!IsAuthority()) {
        return;
    }
    SendToFight({ { "type", "FIGHT_UPDATE" },
                  { "seq", ++sFight.sendSeq },
                  { "pos", Vector(boss.position) },
                  { "yaw", boss.yaw },
                  { "st", boss.state & 0x3F },
                  { "ph", boss.phase },
                  { "mir", boss.side },
                  { "vuln", boss.sequence },
                  { "quiet", true } });
}

void FightSync_SendFightState(uint32_t clientId) {
    Kelsto* client = Kelsto_GetInstance();
    FightSnapshot snap {};
    if (client == nullptr || !client->IsConnected() || !Kelsto_IsInPlay() || !OnFightMap() || !TakeSnapshot(snap)) {
        return;
    }
    const auto bytes = [&](size_t at) { return json::array({ snap[at], snap[at + 1], snap[at + 2], snap[at + 3] }); };
    client->SendJsonToRemote({ { "type", "FIGHT_STATE" },
                               { "targetClientId", clientId },
                               { "pad", snap[kPad] },
                               { "bar", snap[kBar] },
                               { "st", bytes(kSt) },
                               { "jg", bytes(kJg) },
                               { "jb", snap[kJb] },
                               { "jp", bytes(kJp) } });
}

bool FightSync_GetPendingSnapshot(FightSnapshot* snapshot) {
    if (sFight.hasPending && snapshot != nullptr) {
        *snapshot = sFight.pending;
    }
    return sFight.hasPending;
}

void FightSync_GetSequences(uint32_t* sent, uint32_t* received) {
    *sent = sFight.sendSeq;
    *received = sFight.lastSeq;
}

uint8_t FightSync_GetFightFlags(void) {
    return sFight.flags;
}

void Kelsto::HandlePacket_FightUpdate(const json& packet) {
    if (!OnFightMap()) {
        return;
    }
    // The whole packet is read before the sequence or the witch changes.
    const uint32_t seq = static_cast<uint32_t>(NumberOr(packet, "seq", 0, 0, UINT32_MAX));
    FightBossSync sync {};
    const bool whole = Point(packet, "pos", sync.position);
    sync.sequence = NumberOr(packet, "vuln", 0, 0, 255);
    sync.side = NumberOr(packet, "mir", 0, 0, 255);
    sync.phase = NumberOr(packet, "ph", 0, 0, 5);
    sync.state = NumberOr(packet, "st", 1, 1, 63);
    const auto yaw = packet.find("yaw");
    sync.yaw = yaw == packet.end() ? 0.0f : Float(packet, "yaw");
    if (seq <= sFight.lastSeq) {
        return;
    }
    sFight.lastSeq = seq;
    if (!whole || !IsFollower() || sFight.stopped) {
        return;
    }
    if (finalbattle_apply_boss_sync(&sync)) {
        sFight.updateApplied = true;
    }
}

void Kelsto::HandlePacket_FightEvent(const json& packet) {
    if (!OnFightMap()) {
        return;
    }
    const int32_t ev = NumberOr(packet, "ev", -1, -1, 8);
    const int32_t a = NumberOr(packet, "a", 0);
    const int32_t b = NumberOr(packet, "b", 0);
    FightLaunch launch {};
    bool points = false;
    if (packet.contains("p")) {
        points = Point(packet, "p", launch.start) && Point(packet, "v", launch.velocity) &&
                 Point(packet, "w", launch.acceleration);
        if (!points) {
            return;
        }
    }
    if (sFight.stopped) {
        return;
    }
    if (ev == 7 || ev == 8) {
        if (IsAuthority() && GameServices_Get()->gameMode() != kPauseMode) {
            finalbattle_receive_event(ev, a, b);
        }
        return;
    }
    if (!IsFollower()) {
        return;
    }
    if (ev == 0) {
        if (points) {
            finalbattle_receive_attack(a, b, &launch);
        }
        return;
    }
    if (ev == 6 && a >= 1 && a <= 4) {
        sFight.flags |= static_cast<uint8_t>(1u << a);
    }
    if (ev >= 1 && ev <= 6) {
        finalbattle_receive_event(ev, a, b);
    }
}

void Kelsto::HandlePacket_FightState(const json& packet) {
    if (!OnFightMap()) {
        return;
    }
    std::array<uint8_t, 4> st {};
    std::array<uint8_t, 4> jg {};
    std::array<uint8_t, 4> jp {};
    const bool whole = ReadBytes(packet, "st", st) & ReadBytes(packet, "jg", jg) & ReadBytes(packet, "jp", jp);
    const uint8_t pad = static_cast<uint8_t>(NumberOr(packet, "pad", 0, 0, 1));
    const uint8_t bar = static_cast<uint8_t>(NumberOr(packet, "bar", 0, 0, 1));
    const uint8_t jb = static_cast<uint8_t>(NumberOr(packet, "jb", 0, 0, 1));
    if (!whole || !IsFollower() || sFight.stopped) {
        return;
    }
    FightSnapshot& snap = sFight.pending;
    snap[kPad] = pad;
    snap[kBar] = bar;
    std::copy(st.begin(), st.end(), snap.begin() + kSt);
    std::copy(jg.begin(), jg.end(), snap.begin() + kJg);
    snap[kJb] = jb;
    std::copy(jp.begin(), jp.end(), snap.begin() + kJp);
    sFight.hasPending = true;
    for (int32_t k = 1; k <= 4; k++) {
        if (jg[k - 1] != 0) {
            sFight.flags |= static_cast<uint8_t>(1u << k);
        }
    }
}
