// The crocodile minigame on map 16 shared by the players on the map: the holder of
// activity slot 0 runs it and sends its state, its holes and the crocodile; the others
// follow and ask the holder to judge their bites. One pair of sequence numbers serves
// the three streamed packets and restarts with every change of holder. Game thread.
#include "port/Network/Kelsto.h"

#include "../KelstoActivities.h"
#include "../KelstoPeerRead.h"
#include "ProgressShared.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/vqs/swamp.h"

#include <array>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

// The activity slot whose holder judges bites; OnAuthorityChanged and the bite handler test it.
constexpr int32_t kDraspSlot = 0;
constexpr int32_t kDraspMap = 16;
constexpr int32_t kControllerActor = 312;
constexpr int32_t kHoleActor = 313;
constexpr int32_t kDraspActor = 314;
constexpr int32_t kHoles = 25;
// Neighbouring points in kHolePoints lie about 350 or more apart, so circles of this radius do not
// overlap and a position belongs to one hole at most.
constexpr float kHoleReach = 100.0f;
constexpr float kHoleDepth = -100.0f;
// Serves both as the contest's idle state and as the state reported for a hole without an actor.
constexpr int32_t kIdle = 1;
constexpr int32_t kDefaultMode = 101;

struct Hole {
    float x;
    float z;
};

// The index is the hole id used in the packets and in the record's arrays, so reordering the
// points would make clients disagree about which hole is meant.
constexpr std::array<Hole, kHoles> kHolePoints = { {
    { -398, 898 },  { 4, 897 },     { 400, 898 },   { -593, 593 },  { -198, 597 },
    { 200, 596 },   { 599, 598 },   { -798, 297 },  { -395, 298 },  { 2, 296 },
    { 403, 296 },   { 799, 298 },   { -596, -2 },   { -197, 0 },    { 202, 0 },
    { 605, -8 },    { -794, -298 }, { -398, -295 }, { 7, -304 },    { 403, -294 },
    { 804, -304 },  { -594, -599 }, { -198, -601 }, { 199, -604 },  { 603, -604 },
} };

// The record the streamed state carries: the contest's values and each hole's state
// and piece type.
struct DraspGameState {
    EatGameState game {};
    std::array<uint8_t, kHoles> holeStates {};
    std::array<uint8_t, kHoles> holeTypes {};
};

// Senders increment before use, so the first packet after a reset carries 1, which is newer than
// the receiver's 0.
uint32_t sLastSent = 0;
uint32_t sLastReceived = 0;

bool OnDraspMap() {
    return CurrentMap() == kDraspMap;
}

// Takes a streamed packet's sequence when it is newer than the last one.
bool TakeSequence(uint32_t seq) {
    // After 7, a late 5 or a second 7 is dropped, while 9 is taken even if 8 never came. A packet
    // without "seq" reads as 0 and is therefore never taken.
    if (seq <= sLastReceived) {
        return false;
    }
    sLastReceived = seq;
    return true;
}

// Finds the controller or the crocodile by searching from the origin; the distance is not used. An
// actor already waiting for removal counts as absent, so callers do not write to it.
ActorRecord* FindActor(int32_t kind) {
    if (!OnDraspMap()) {
        return nullptr;
    }
    const Vec3f origin = {};
    float distance = 0.0f;
    ActorRecord* actor = actor_find_closest_by_id(&origin, kind, -1, &distance);
    return actor != nullptr && !actor_removal_pending(actor) ? actor : nullptr;
}

// Searches around the hole's own point. The map is not checked here; the callers have done that.
ActorRecord* FindHoleActor(int32_t hole) {
    float x = 0.0f;
    float z = 0.0f;
    if (!DraspGame_HolePosition(hole, &x, &z)) {
        return nullptr;
    }
    const Vec3f at = { x, kHoleDepth, z };
    float distance = 0.0f;
    ActorRecord* actor = actor_find_closest_by_id(&at, kHoleActor, -1, &distance);
    // The closest hole actor may belong to another hole when this one has none, so a hit beyond
    // the reach is refused.
    return actor != nullptr && distance < kHoleReach ? actor : nullptr;
}

// Fails only when the controller is absent or cannot be read. A hole without an actor does not
// fail the record: it goes out as idle with piece type 0, which a follower treats as not raised.
bool ReadGameState(DraspGameState& record) {
    ActorRecord* controller = FindActor(kControllerActor);
    if (controller == nullptr || !eatgame_read_game_state(controller, &record.game)) {
        return false;
    }
    for (int32_t hole = 0; hole < kHoles; hole++) {
        int32_t kind = 0;
        int32_t state = kIdle;
        if (ActorRecord* actor = FindHoleActor(hole)) {
            state = eatgame_get_hole_state(actor, &kind);
        }
        record.holeStates[hole] = static_cast<uint8_t>(state);
        record.holeTypes[hole] = static_cast<uint8_t>(kind);
    }
    return true;
}

// ApplyGameState compares only this property, so states 2 and 3 count as equal there.
bool IsRaised(int32_t state) {
    return state == 2 || state == 3;
}

// Brings the local contest in line with the holder's. A hole changes only when one side is raised
// and the other is not: 3 against a local 2 is left alone, 3 against a local 1 raises it, and 1
// against a local 3 lowers it. Repeated records thus do not restart a hole that already agrees.
void ApplyGameState(const DraspGameState& record) {
    if (ActorRecord* controller = FindActor(kControllerActor)) {
        eatgame_apply_game_state(controller, &record.game);
    }
    for (int32_t hole = 0; hole < kHoles; hole++) {
        ActorRecord* actor = FindHoleActor(hole);
        if (actor == nullptr) {
            continue;
        }
        int32_t kind = 0;
        const int32_t local = eatgame_get_hole_state(actor, &kind);
        if (IsRaised(record.holeStates[hole]) && !IsRaised(local)) {
            // A hole to be raised is put in state 2 even when the record says 3.
            eatgame_set_hole_state(actor, 2, record.holeTypes[hole]);
        } else if (!IsRaised(record.holeStates[hole]) && IsRaised(local)) {
            // Lowering keeps the local piece type; the record's may be 0 for a hole the holder has
            // no actor for.
            eatgame_set_hole_state(actor, 4, kind);
        }
    }
}

// The 25 bytes of an array; false (nothing refused) when it holds another number.
bool ReadHoleBytes(const json& packet, const char* key, std::array<uint8_t, kHoles>& out) {
    // A missing key throws here, as a wrong type does below, while a wrong length only returns
    // false. The caller then still reads the other fields and spends the sequence number.
    const json& list = packet.at(key);
    if (!list.is_array()) {
        throw std::runtime_error(std::string("type must be array, but is ") + list.type_name());
    }
    if (list.size() != kHoles) {
        return false;
    }
    for (size_t i = 0; i < out.size(); i++) {
        out[i] = static_cast<uint8_t>(Element(list[i], key, 0, 255));
    }
    return true;
}

bool SendsToMap(const Kelsto& client) {
    return Kelsto_IsInPlay() && OnDraspMap() && client.HasRemotePlayerOnMap();
}

} // namespace

// On a bad id the outputs are left untouched.
bool DraspGame_HolePosition(int32_t hole, float* x, float* z) {
    if (hole < 0 || hole >= kHoles) {
        return false;
    }
    *x = kHolePoints[hole].x;
    *z = kHolePoints[hole].z;
    return true;
}

// Compares squared distances, so no root is needed, and returns -1 when no hole is closer than
// 100. Point (50, 900) is 46 and 3 away from hole 1, giving 2125 < 10000, so the result is 1;
// (200, 897) lies 196 from that hole and gives -1.
int32_t DraspGame_NearestHole(float x, float z) {
    float best = kHoleReach * kHoleReach;
    int32_t nearest = -1;
    for (int32_t hole = 0; hole < kHoles; hole++) {
        const float dx = x - kHolePoints[hole].x;
        const float dz = z - kHolePoints[hole].z;
        const float distance = dx * dx + dz * dz;
        if (distance < best) {
            best = distance;
            nearest = hole;
        }
    }
    return nearest;
}

void DraspGame_GetSequences(uint32_t* sent, uint32_t* received) {
    *sent = sLastSent;
    *received = sLastReceived;
}

// Both counters restart because a new holder counts from 1: a follower still remembering 500 from
// the previous one would drop its first 500 packets.
void DraspGame_OnAuthorityChanged(void) {
    sLastSent = 0;
    sLastReceived = 0;
    // The client that now holds the slot keeps its contest running; on any other client the local
    // one is put to idle below and then follows the holder's packets.
    if (Authority_IsClaimed(kDraspSlot) && Authority_MayAct(kDraspSlot)) {
        return;
    }
    ActorRecord* controller = FindActor(kControllerActor);
    EatGameState game {};
    if (controller != nullptr && eatgame_read_game_state(controller, &game) && game.state != kIdle) {
        game.state = kIdle;
        eatgame_apply_game_state(controller, &game);
    }
}

// Carries no sequence number: it is a single question to the holder, not part of the stream.
void Kelsto::SendPacket_DraspEatRequest(int32_t hole) {
    if (SendsToMap(*this)) {
        SendToPlayersOnMap({ { "type", "DRASP_EAT_REQUEST" }, { "holeId", static_cast<uint32_t>(hole) } });
    }
}

// Goes to all players on the map; the receivers compare "eater" with their own id and only that
// client shows the result.
void Kelsto::SendPacket_DraspEatResult(uint32_t eater, int32_t pieceType, bool correct) {
    if (SendsToMap(*this)) {
        SendToPlayersOnMap({ { "type", "DRASP_EAT_RESULT" },
                             { "eater", eater },
                             { "pieceType", static_cast<uint32_t>(pieceType) },
                             { "correctType", correct ? 1u : 0u } });
    }
}

void Kelsto::SendPacket_DraspGameState() {
    DraspGameState record;
    // The map test comes first, so the actors are not searched when nobody would receive the
    // state. The sequence number is raised only after both tests pass.
    if (!SendsToMap(*this) || !ReadGameState(record)) {
        return;
    }
    // Several packet keys differ from the field names, such as "round" for bout and "hourglass"
    // for timeLeft; HandlePacket_DraspGameState maps them back and must be changed together with
    // this list.
    const EatGameState& game = record.game;
    SendToPlayersOnMap({ { "type", "DRASP_GAME_STATE" },
                         { "seq", ++sLastSent },
                         { "gameState", game.state },
                         { "round", game.bout },
                         { "maxRound", game.highestBout },
                         { "currentType", game.goodKind },
                         { "typeTimer", game.switchTimer },
                         { "playerScore", game.playerScore },
                         { "draspScore", game.draspScore },
                         { "hourglass", game.timeLeft },
                         { "holeStates", record.holeStates },
                         { "holeTypes", record.holeTypes },
                         { "quiet", true } });
}

// Shares its numbering with the full state, so a full state sent before this change but arriving
// after it is dropped and cannot undo it.
void Kelsto::SendPacket_DraspHoleState(int32_t hole, int32_t state, int32_t pieceType, int32_t eater) {
    if (SendsToMap(*this)) {
        SendToPlayersOnMap({ { "type", "DRASP_HOLE_STATE" },
                             { "seq", ++sLastSent },
                             { "holeId", static_cast<uint32_t>(hole) },
                             { "holeState", static_cast<uint32_t>(state) },
                             { "pieceType", static_cast<uint32_t>(pieceType) },
                             { "eater", static_cast<uint32_t>(eater) } });
    }
}

void Kelsto::SendPacket_DraspUpdate(const ActorRecord* drasp) {
    if (drasp == nullptr || !SendsToMap(*this)) {
        return;
    }
    // eatgame_get_mode is passed a non-const pointer, hence the cast.
    ActorRecord* actor = const_cast<ActorRecord*>(drasp);
    SendToPlayersOnMap({ { "type", "DRASP_UPDATE" },
                         { "seq", ++sLastSent },
                         { "pos", { drasp->position.x, drasp->position.y, drasp->position.z } },
                         { "rot", { drasp->pitch, drasp->yaw, drasp->roll } },
                         { "mode", eatgame_get_mode(actor) },
                         { "quiet", true } });
}

void Kelsto::HandlePacket_DraspEatRequest(const json& packet) {
    if (!OnDraspMap()) {
        return;
    }
    const int32_t hole = NumberOr(packet, "holeId", -1);
    KelstoRead::Required(packet, "clientId");
    const uint32_t requester = KelstoRead::Unsigned(packet, "clientId", 0);
    // The range test also protects the table lookup below. Every player on the map receives the
    // request, but only the holder goes on to judge it.
    if (hole < 0 || hole >= kHoles || !Authority_IsClaimed(kDraspSlot) || !Authority_MayAct(kDraspSlot)) {
        return;
    }
    ActorRecord* controller = FindActor(kControllerActor);
    const Vec3f point = { kHolePoints[hole].x, 0.0f, kHolePoints[hole].z };
    int32_t kind = 0;
    bool good = false;
    // No answer is sent when nothing was eaten at the hole, so a requester cannot count on a
    // reply.
    if (controller != nullptr && eatgame_eat_piece_near(controller, &point, &kind, &good)) {
        SendPacket_DraspEatResult(requester, kind, good);
    }
}

void Kelsto::HandlePacket_DraspEatResult(const json& packet) {
    if (!OnDraspMap()) {
        return;
    }
    const uint32_t eater = KelstoRead::Unsigned(packet, "eater", 0);
    const int32_t kind = NumberOr(packet, "pieceType", 0, 0, 255);
    const int32_t correct = NumberOr(packet, "correctType", 0, 0, 1);
    if (eater == clientId.load()) {
        eatgame_show_eat_result(kind, correct != 0);
    }
}

void Kelsto::HandlePacket_DraspGameState(const json& packet) {
    if (!OnDraspMap()) {
        return;
    }
    const uint32_t seq = static_cast<uint32_t>(NumberOr(packet, "seq", 0, 0, UINT32_MAX));
    DraspGameState record;
    // The single & is deliberate in effect: both arrays are read and checked even when the first
    // has the wrong length. && would skip the second.
    const bool whole = ReadHoleBytes(packet, "holeStates", record.holeStates) &
                       ReadHoleBytes(packet, "holeTypes", record.holeTypes);
    EatGameState& game = record.game;
    game.state = static_cast<uint8_t>(NumberOr(packet, "gameState", 0, 0, 255));
    game.bout = static_cast<uint8_t>(NumberOr(packet, "round", 0, 0, 255));
    game.highestBout = static_cast<uint8_t>(NumberOr(packet, "maxRound", 0, 0, 255));
    game.goodKind = static_cast<uint8_t>(NumberOr(packet, "currentType", 0, 0, 255));
    game.switchTimer = packet.contains("typeTimer") ? Float(packet, "typeTimer") : 0.0f;
    game.playerScore = static_cast<uint8_t>(NumberOr(packet, "playerScore", 0, 0, 255));
    game.draspScore = static_cast<uint8_t>(NumberOr(packet, "draspScore", 0, 0, 255));
    game.timeLeft = NumberOr(packet, "hourglass", 0);
    // The number is taken only after every field was read, so a packet that throws leaves the
    // sequence as it was. One with arrays of the wrong length does use up its number.
    if (!TakeSequence(seq) || !whole) {
        return;
    }
    ApplyGameState(record);
}

void Kelsto::HandlePacket_DraspHoleState(const json& packet) {
    if (!OnDraspMap()) {
        return;
    }
    const uint32_t seq = static_cast<uint32_t>(NumberOr(packet, "seq", 0, 0, UINT32_MAX));
    const int32_t hole = NumberOr(packet, "holeId", -1);
    const int32_t state = NumberOr(packet, "holeState", 0, 0, 255);
    const int32_t kind = NumberOr(packet, "pieceType", 0, 0, 255);
    NumberOr(packet, "eater", 0);
    // TakeSequence stands first, so a bad hole id still counts as the newest packet received.
    if (!TakeSequence(seq) || hole < 0 || hole >= kHoles) {
        return;
    }
    ActorRecord* actor = FindHoleActor(hole);
    int32_t localKind = 0;
    // Compares the exact state, unlike ApplyGameState, so a step from 2 to 3 is applied here. An
    // equal state is skipped even if the piece type differs.
    if (actor != nullptr && eatgame_get_hole_state(actor, &localKind) != state) {
        eatgame_set_hole_state(actor, state, kind);
    }
}

void Kelsto::HandlePacket_DraspUpdate(const json& packet) {
    if (!OnDraspMap()) {
        return;
    }
    const uint32_t seq = static_cast<uint32_t>(NumberOr(packet, "seq", 0, 0, UINT32_MAX));
    Vec3f position {};
    Vec3f angles {};
    // As with the hole arrays, & makes sure both points are read. The angles arrive as pitch, yaw
    // and roll in x, y and z.
    const bool whole = Point(packet, "pos", position) & Point(packet, "rot", angles);
    const int32_t mode = NumberOr(packet, "mode", kDefaultMode, 0, 255);
    if (!TakeSequence(seq) || !whole) {
        return;
    }
    // Without a live crocodile the update is dropped though its number is spent; the next one
    // carries a full position again.
    if (ActorRecord* drasp = FindActor(kDraspActor)) {
        eatgame_apply_opponent_update(drasp, &position, angles.x, angles.y, angles.z, static_cast<uint8_t>(mode));
    }
}
