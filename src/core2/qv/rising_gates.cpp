// The five rising gates of the valley: gate 1 rises when the map starts; passing through
// a risen gate sinks it and raises the next one while the camera shows it, in an order
// of gates 2 to 5 shuffled at every visit; the fifth pass gives puzzle piece 70. Map
// flags 7 to 11 count the passes. A gate knows its plane once it was first seen on
// screen: the pass is a change of side of the plane inside the gate's radius.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/init.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_script.h"
#include "core2/state/delaycall.h"
#include "core2/util/rand.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/player.h"
#include "port/Network/KelstoGame.h"

#include <cmath>
#include <initializer_list>
#include <utility>

using namespace desert;

namespace {

constexpr int32_t kGates = 5;
constexpr int32_t kPiece = 70;
constexpr int32_t kFirstPassFlag = 7;
// Has to be kFirstPassFlag + kGates - 1; Passed compares with it to know the fifth pass.
constexpr int32_t kLastPassFlag = 11;
// How far a gate is lowered when it registers and how far it sinks after a pass. The draw adds it
// to the measured points to get their place at full height.
constexpr float kSunk = 1100.0f;
constexpr int32_t kTrackPass = 43;
constexpr int32_t kTrackDone = 45;
constexpr int32_t kDustActor = 76;
constexpr int32_t kSandActor = 287;
constexpr int32_t kAwardNode = 328;

// kStanding covers the climb as well: Stand raises the gate while it is below its top and watches
// for the player only after that.
enum GateState {
    kStanding = 1,
    kPassed = 2,
    kSinking = 3,
};

// Local words: the plane's normal (three), the side bit with the squared pass radius
// above it, the plane point (three), the top height, the plane-computed flag.
constexpr int32_t kNormal = 0;
// Bit 0 is the side the player was last on, the bits above it the squared radius. A height of 100
// gives 9500, stored as 19000 or, on the negative side, 19001.
constexpr int32_t kSideWord = 3;
constexpr int32_t kPoint = 4;
constexpr int32_t kTop = 7;
constexpr int32_t kPlaneKnown = 8;

// Gate n sits in slot n - 1. A null slot makes the gate register itself, and once all five are
// filled the shuffle runs.
ActorMarker* sSlots[kGates] = {};
// Entry n - 1 is the camera script for passing gate n, and so belongs to the gate in slot n, the
// one that is raised then.
int16_t sCameraOrder[kGates - 1] = { 5, 6, 7, 8 };

int32_t GateNumber(const ActorRecord* gate) {
    return SpawnNumber(gate);
}

void Activate(ActorMarker* marker, bool on) {
    if (marker == nullptr || marker->prop == nullptr) {
        return;
    }
    if (on) {
        marker->prop->flags |= PROP_FLAG_VISIBLE;
    } else {
        marker->prop->flags &= static_cast<uint16_t>(~PROP_FLAG_VISIBLE);
    }
}

// Swaps the camera entries i and i + 1 and the gates in slots i + 1 and i + 2, each
// gate taking the number of its new slot.
void SwapPair(int32_t i) {
    // Scripts and gates are swapped together so that a script keeps showing its own gate. With i =
    // 0 the scripts 5 and 6 change places, as do slots 1 and 2. Slot 0 is not reached, so gate 1
    // stays first; i may be at most 2.
    std::swap(sCameraOrder[i], sCameraOrder[i + 1]);
    std::swap(sSlots[i + 1], sSlots[i + 2]);
    for (const int32_t slot : { i + 1, i + 2 }) {
        if (ActorRecord* gate = sSlots[slot] != nullptr ? marker_get_actor(sSlots[slot]) : nullptr) {
            SpawnNumberSet(gate, slot + 1);
        }
    }
}

// Starts from the plain order 5 to 8, then lets 30 random bits each decide one swap of neighbours,
// ten for each of the three pairs. Bit 4, for example, swaps pair 4 % 3 = 1.
void Shuffle() {
    for (int32_t i = 0; i < kGates - 1; i++) {
        sCameraOrder[i] = static_cast<int16_t>(5 + i);
    }
    // The factor is 2 to the power 30, which turns the random fraction into the 30 bits used
    // below.
    const auto bits = static_cast<uint32_t>(rand_unit() * 1073741824.0f);
    for (int32_t k = 0; k < 30; k++) {
        if ((bits >> k) & 1u) {
            SwapPair(k % 3);
        }
    }
}

// The gate's first updates: it takes its slot; the last of the five shuffles the order.
void Register(ActorRecord* gate, int32_t n) {
    // The top height must be taken before the gate is lowered, since rising and sinking are both
    // measured from it.
    LocalFloatSet(gate, kTop, gate->position.y);
    gate->position.y -= kSunk;
    sSlots[n - 1] = gate->marker;
    // Gate 1 stays active because no earlier pass would raise it.
    if (n != 1) {
        Activate(gate->marker, false);
    }
    DeferDraw(gate);
    Collidable(gate, false);
    // Gates may register in any order; the call that finds no empty slot is the last one and goes
    // on to the shuffle.
    for (ActorMarker* slot : sSlots) {
        if (slot == nullptr) {
            return;
        }
    }
    Shuffle();
}

// Counts flags from 7 up to the first one that is off: with 7, 8 and 10 set the answer is 2.
int32_t PassesCounted() {
    int32_t n = 0;
    while (n < kGates && flags_map_get(kFirstPassFlag + n)) {
        n++;
    }
    return n;
}

void PlayPassedOnce(ActorRecord* gate) {
    actor_state_play_at(gate, kPassed, 0.0f, 1);
    actor_anim_mode_once(gate);
}

// Gate n + 1 rises after gate n was passed.
void RaiseNext(int32_t n) {
    // Slots count from 0, so sSlots[n] is gate n + 1; the last gate has no successor. This only
    // makes the gate visible. The climb follows from Stand once the draw has found the gate's
    // plane.
    if (n >= 1 && n < kGates) {
        Activate(sSlots[n], true);
    }
}

// Catches up with passes counted elsewhere, without the music, dialog and camera of Passed. With
// two flags set, gates 1 and 2 go to kPassed and gate 3 is made visible. Once the piece is known
// the gate is removed instead.
void CoopRestore(ActorRecord* gate) {
    if (puzzlepiece_is_known(kPiece)) {
        actor_remove(gate->marker);
        return;
    }
    const int32_t n = GateNumber(gate);
    if (actor_state_get(gate) == kStanding && n <= PassesCounted()) {
        PlayPassedOnce(gate);
        RaiseNext(n);
    }
}

void Award(uint64_t) {
    camera_script_start(4);
    Vec3f at;
    // The piece and the dust appear only if the node is found; the camera script has been started
    // either way.
    if (nodeprop_position_by_id(kAwardNode, &at)) {
        fx_piece_spawn(kPiece, &at);
        spawnqueue_add4(spawn_actor_at_float, kDustActor, spawnqueue_float_word(at.x), spawnqueue_float_word(at.y),
                        spawnqueue_float_word(at.z));
    }
}

void RumbleStart() {
    sfx_keyslot_play(3, 133, 32760, 1.0f);
    sfx_keyslot_play(4, 133, 32760, 1.0f);
}

void RumbleStop() {
    sfx_keyslot_stop(3);
    sfx_keyslot_stop(4);
}

// Reached straight from Passed when the piece was collected before, otherwise only after the
// closing dialog. The award follows one second later.
void Finish(ActorRecord* gate) {
    PlayPassedOnce(gate);
    music_track_play(kTrackDone, 32767);
    delay_call_1(1.0f, Award, 0);
}

void DialogClosed(ActorMarker* speaker, int32_t textId, int8_t) {
    ActorRecord* gate = speaker != nullptr ? marker_get_actor(speaker) : nullptr;
    if (textId == 2688 && gate != nullptr) {
        Finish(gate);
    }
}

// The spawn queue holds plain words, so the floats are packed for the trip.
void QueueSpawn(int32_t actorId, float x, float y, float z) {
    spawnqueue_add4(spawn_actor_at_float, static_cast<uintptr_t>(actorId), spawnqueue_float_word(x),
                    spawnqueue_float_word(y), spawnqueue_float_word(z));
}

// Climbs 18 an update, so the 1100 units take 62 updates, shaking sideways on the way. Gate 1,
// which rises at the start of the map, throws up no dust or sand.
void Rise(ActorRecord* gate) {
    const float top = LocalFloat(gate, kTop);
    const int32_t frame = game_frame_count();
    gate->position.y += 18.0f;
    // x changes direction with each frame and z with every second one, so the pushes cancel out
    // over four frames in a row.
    gate->position.x += (frame & 1) != 0 ? 23.0f : -23.0f;
    gate->position.z += (frame & 2) != 0 ? 12.0f : -12.0f;
    if (GateNumber(gate) != 1) {
        if (frame % 16 == 6) {
            QueueSpawn(kDustActor, gate->position.x, top + 40.0f, gate->position.z);
        } else if (frame % 16 == 4 && gate->position.y < top - 600.0f) {
            QueueSpawn(kSandActor, gate->position.x, top + 40.0f, gate->position.z);
        }
    }
    if (gate->position.y >= top) {
        // Set to exactly the top so that the height test in Stand lets the gate through from the
        // next update on.
        gate->position.y = top;
        sfx_keyslot_stop(2);
        delay_call(0.5f, RumbleStop);
    }
}

// The sign of the dot product with the normal gives the side; a player exactly on the plane counts
// as false. The squared distance is to the plane's point, not to the plane, and is filled in only
// if asked for.
bool PlayerSide(const ActorRecord* gate, float* distanceSq) {
    Vec3f player;
    player_pos_fetch(&player);
    const Vec3f point = LocalVec(gate, kPoint);
    const Vec3f normal = LocalVec(gate, kNormal);
    const Vec3f d = { player.x - point.x, player.y - point.y, player.z - point.z };
    if (distanceSq != nullptr) {
        *distanceSq = d.x * d.x + d.y * d.y + d.z * d.z;
    }
    return d.x * normal.x + d.y * normal.y + d.z * normal.z < 0.0f;
}

void Passed(ActorRecord* gate) {
    music_track_play(kTrackPass, 28000);
    // The flag follows the number of passes so far, not the gate's number: no pass gives 7, four
    // give 11. The minimum keeps it at 11 when all five are already set.
    const int32_t flag = kFirstPassFlag + std::min(PassesCounted(), kGates - 1);
    flags_map_set(flag, 1);
    if (flag == kLastPassFlag) {
        if (puzzlepiece_is_collected(kPiece)) {
            Finish(gate);
        } else {
            // The gate stays in kStanding while this dialog is open; DialogClosed then calls
            // Finish, which moves it to kPassed.
            dialog_start(2688, 14, nullptr, gate->marker, DialogClosed, nullptr);
        }
        return;
    }
    if (flag == kFirstPassFlag && !puzzlepiece_is_collected(kPiece)) {
        dialog_start(2687, 4, nullptr, nullptr, nullptr, nullptr);
    }
    PlayPassedOnce(gate);
    const int32_t n = GateNumber(gate);
    if (n >= 1 && n < kGates) {
        RaiseNext(n);
        // The script at n - 1 shows the gate just raised. Sound slot 2 started below runs until
        // Rise reaches the top and stops it.
        camera_script_start(sCameraOrder[n - 1]);
        sfx_keyslot_play(2, 134, 32760, 0.3f);
        delay_call(0.45f, RumbleStart);
    }
}

void Stand(ActorRecord* gate) {
    if (gate->position.y < LocalFloat(gate, kTop)) {
        Rise(gate);
        return;
    }
    float distanceSq = 0.0f;
    const bool side = PlayerSide(gate, &distanceSq);
    const uint32_t word = static_cast<uint32_t>(LocalInt(gate, kSideWord));
    const bool lastSide = (word & 1u) != 0;
    // A pass needs a change of side and a squared distance below the stored radius. With 19001
    // stored, a player now on the other side at a squared distance of 4000 is under 9500 and
    // passes.
    if (side != lastSide && distanceSq < static_cast<float>(word >> 1)) {
        Passed(gate);
    }
    // The side is stored even when the player is far off; otherwise walking round the gate and
    // then coming near would count as a pass. The radius bits are kept.
    LocalIntSet(gate, kSideWord, static_cast<int32_t>((word & ~1u) | (side ? 1u : 0u)));
}

} // namespace

namespace desert {

// The gates of a new visit register only into null slots, so markers left from the last one would
// keep them from doing so. The camera order needs no reset, as Shuffle rebuilds it.
void GateSlotsClear() {
    for (ActorMarker*& slot : sSlots) {
        slot = nullptr;
    }
}

} // namespace desert

ActorMarker* overlay4_gate_marker(int32_t n) {
    return n >= 1 && n <= kGates ? sSlots[n - 1] : nullptr;
}

// There are only four scripts, as nothing is raised after gate 5; 0 stands for none.
int32_t overlay4_gate_camera_script(int32_t n) {
    return n >= 1 && n < kGates ? sCameraOrder[n - 1] : 0;
}

void overlay4_gate_update(ActorRecord* actor) {
    if (FirstUpdate(actor) && puzzlepiece_is_known(kPiece)) {
        actor_remove(actor->marker);
        return;
    }
    const int32_t n = GateNumber(actor);
    const bool syncing = Kelsto_IsSyncingItemsAndFlags();
    // Until the draw has found the plane, a gate only registers and then waits. The exception is a
    // sync with passes already counted, where CoopRestore must be able to retire a gate that was
    // never seen.
    if (LocalInt(actor, kPlaneKnown) == 0) {
        if (n >= 1 && n <= kGates && sSlots[n - 1] == nullptr) {
            Register(actor, n);
            return;
        }
        if (!syncing || PassesCounted() == 0) {
            return;
        }
    }
    if (syncing) {
        CoopRestore(actor);
    }
    switch (actor_state_get(actor)) {
        case kPassed:
            // A gate without an animator counts as finished, so it cannot hang in kPassed.
            if (actor->animator == nullptr || actor_anim_crossed(actor, 0.999f)) {
                actor_state_play_at(actor, kSinking, 0.9999f, 1);
                actor_anim_mode_once(actor);
            }
            break;
        case kSinking:
            // Sinks 10 an update, 110 updates for the full 1100, and is then made invisible.
            if (actor->position.y > LocalFloat(actor, kTop) - kSunk) {
                actor->position.y -= 10.0f;
            } else {
                Activate(actor->marker, false);
            }
            break;
        case kStanding:
            Stand(actor);
            break;
        default:
            break;
    }
}

void overlay4_gate_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    const int32_t selector = actor_state_get(actor) == kSinking ? 0 : 1;
    model_draw_selector_set(3, selector);
    model_draw_selector_set(4, selector);
    actor_draw(marker, gfx, mtx, vtx);
    // The plane is measured once, in the first draw that finds the marker seen, and after
    // actor_draw. Stand needs it, so the gate is still lowered at this moment.
    if (LocalInt(actor, kPlaneKnown) != 0 || (marker->kindWord & MARKER_SEEN) == 0) {
        return;
    }
    Vec3f nodes[3] = {};
    for (int32_t k = 0; k < 3; k++) {
        marker_node_position(marker, 5 + k, &nodes[k]);
        // The fraction is dropped, and kSunk is added because the points are measured on the
        // lowered gate but the player passes through the raised one.
        nodes[k] = { std::trunc(nodes[k].x), std::trunc(nodes[k].y) + kSunk, std::trunc(nodes[k].z) };
    }
    // The normal is not brought to length one; PlayerSide uses only the sign of the product.
    LocalVecSet(actor, kNormal, { nodes[0].x - nodes[1].x, nodes[0].y - nodes[1].y, nodes[0].z - nodes[1].z });
    LocalVecSet(actor, kPoint, nodes[1]);
    const float height = nodes[2].y - nodes[1].y;
    // 0.95 of the squared height makes the radius about 0.975 of the height between the two nodes.
    const auto radiusSq = static_cast<uint32_t>(0.95f * height * height);
    // Needs the normal and the point stored above. Starting from the player's real side keeps the
    // first comparison in Stand from taking it for a crossing.
    const bool side = PlayerSide(actor, nullptr);
    LocalIntSet(actor, kSideWord, static_cast<int32_t>((radiusSq << 1) | (side ? 1u : 0u)));
    LocalIntSet(actor, kPlaneKnown, 1);
}
