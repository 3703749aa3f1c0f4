// The race referee, map 39's level event: it learns the course from the gate posts the
// map places, starts a race when the racer asks, follows the last gate the player and
// the racer passed, warns the player and tunes the race music to the gap, decides who
// won, shows the result, hands out the prize and sends a beaten player back.
#include "core2/zp/race_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/ch/spawnqueue.h"
#include "core2/gc/dialog.h"
#include "core2/fx/piecelist.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"

#include <cstring>

namespace race {

namespace {

RaceState sState;
GateEntry sLeft[kGateCount];
GateEntry sRight[kGateCount];
ActorMarker* sFlags[kFlagCount];
// Set once a lost race has sent the player back or closed its warning: the event no
// longer runs, while the lost flag still keeps a second warning away.
bool sLostReturned = false;

constexpr int32_t kOpenCourseGroup = 14;
constexpr int32_t kPlayerRaceClass = 6;
constexpr int32_t kSpeedTimerSlot = 3;
constexpr int32_t kBusyState = 65;
constexpr int32_t kStartEntrance = 17;
constexpr int32_t kNormalTempo = 333333;
constexpr int32_t kTwoAheadTempo = 300000;
constexpr int32_t kThreeAheadTempo = 266666;
constexpr int32_t kWinTrack = 59;
constexpr int32_t kLossTrack = 60;
constexpr int32_t kJingleVolume = 28000;
constexpr int32_t kFadeStep = 4000;
constexpr int32_t kWarningFlags = 0x20;

bool SecondRace() {
    return puzzlepiece_is_collected(kFirstPiece);
}

bool PlayerBusy() {
    return movestate_current() == kBusyState;
}

ActorRecord* Racer() {
    return sState.racer != nullptr ? marker_get_actor(sState.racer) : nullptr;
}

// The result travels in the racer's counter: 1 when the racer finished first, 2 when the player
// did. Without a racer it is dropped.
void ResultSet(int32_t result) {
    if (ActorRecord* racer = Racer()) {
        CounterSet(racer, result);
    }
}

Vec3f RacerAt() {
    const ActorRecord* racer = Racer();
    return racer != nullptr ? racer->position : Vec3f { 0.0f, 0.0f, 0.0f };
}

void RaceMusicOut() {
    music_track_fade_to(kRaceTrack, 0, kFadeStep);
    music_track_release(kRaceTrack);
    music_main_fade(-1, kFadeStep);
    music_location_lock_adjust(1);
}

// The gap is the racer's last gate minus the player's. 2 and 3 set their own tempo, 4 leaves it as
// it is, and other values, negative ones included, restore the normal one.
void Tempo(int32_t gap) {
    switch (gap) {
        case 2:
            music_track_set_tempo(kRaceTrack, kTwoAheadTempo);
            break;
        case 3:
            music_track_set_tempo(kRaceTrack, kThreeAheadTempo);
            break;
        case 4:
            break;
        default:
            music_track_set_tempo(kRaceTrack, kNormalTempo);
            break;
    }
}

void StateClear() {
    sState.state = kIdle;
}

void RemoveCourse() {
    GatesRemoveAll();
    FlagsRemove();
}

void EndReleasePlayer() {
    player_interrupt(43);
    flags_map_set(4, 0);
    player_lock_pop();
}

void RewardSpawn(uint64_t piece) {
    // The second piece can be won while the first is known but not collected. It then appears 213
    // units along z from the usual spot, where the first piece is put.
    const bool early = piece == static_cast<uint64_t>(kSecondPiece) && !puzzlepiece_is_collected(kFirstPiece);
    const Vec3f at = early ? Vec3f { -4451.0f, 1920.0f, -6685.0f } : Vec3f { -4454.0f, 1920.0f, -6898.0f };
    fx_piece_spawn(static_cast<int32_t>(piece), &at);
}

// The delays set the order: the course goes at 0, the piece appears at 0.1, and at 5 the player is
// released, the state cleared and the camera reset. Until then the state stays kResultShown, so
// level_event_is_running is true.
void Win(int32_t piece) {
    delay_static_camera(0.0f, 3);
    delay_call(0.0f, RemoveCourse);
    delay_call_1(0.1f, RewardSpawn, static_cast<uint64_t>(piece));
    delay_call(5.0f, EndReleasePlayer);
    delay_call(5.0f, StateClear);
    delay_camera_reset(5.0f);
}

void SendBack() {
    player_exit_override_set(map_current_id(), kStartEntrance);
    player_interrupt(42);
    sLostReturned = true;
}

void LostReturn() {
    delay_camera_reset(0.0f);
    delay_call(0.0f, RemoveCourse);
    SendBack();
}

void DialogDone(ActorMarker*, int32_t textId, int8_t) {
    switch (textId) {
        case 3076:
        case 3083:
            LostReturn();
            break;
        case 3079:
            Win(kFirstPiece);
            break;
        case 3085:
            Win(kSecondPiece);
            break;
        case 3088:
            // The race music is still on here, since Lost doesn't stop it; the two finish
            // functions fade it before their dialogs.
            RaceMusicOut();
            SendBack();
            delay_call(0.0f, StateClear);
            break;
        default:
            break;
    }
}

void Warn(uint8_t& said, int32_t textId) {
    // A busy player isn't warned and the flag stays clear, so a later gate with the same gap can
    // still bring the warning.
    if (!said && !PlayerBusy()) {
        said = 1;
        dialog_start(textId, kWarningFlags, nullptr, nullptr, nullptr, nullptr);
    }
}

void Lost() {
    if (sState.lost) {
        return;
    }
    // Set before the busy test, so a race is lost once; race_begin clears it for the next.
    sState.lost = 1;
    CameraZones(false);
    if (!PlayerBusy()) {
        player_lock_push(2);
        dialog_start(3088, kWarningFlags, nullptr, nullptr, DialogDone, nullptr);
    }
    sState.state = kResultShown;
}

void LearnCourse() {
    // 78 posts, two for each of 39 gates. Any earlier, a neighbour's position could still be zero
    // and the lengths would be wrong.
    if (sState.postsRegistered != kPostCount) {
        return;
    }
    // Stops before the finish, which has no next gate, so entry 38 keeps length 0 and
    // race_player_lead treats it apart.
    for (int32_t i = 0; i < kFinishIndex; i++) {
        const float dx = sLeft[i + 1].position.x - sLeft[i].position.x;
        const float dz = sLeft[i + 1].position.z - sLeft[i].position.z;
        sLeft[i].lengthSq = dx * dx + dz * dz;
    }
    GatesRemoveAll();
    sState.state = kIdle;
}

void RacerFinishedFirst() {
    player_lock_push(2);
    ResultSet(1);
    music_track_play(kLossTrack, kJingleVolume);
    CameraZones(false);
    RaceMusicOut();
    delay_static_camera(0.0f, 1);
    delay_sfx_play(1.0f, 140, 1.0f, 32000);
    const Vec3f at = RacerAt();
    delay_dialog_start(2.0f, SecondRace() ? 3083 : 3076, 43, &at, nullptr, DialogDone, nullptr);
    sState.state = kResultShown;
}

void PlayerFinishedFirst() {
    if (SecondRace() && player_movement_class() == kPlayerRaceClass) {
        player_timer_slot_start(kSpeedTimerSlot, 2.0f);
    }
    player_lock_push(1);
    music_track_play(kWinTrack, kJingleVolume);
    CameraZones(false);
    RaceMusicOut();
    delay_static_camera(0.0f, 1);
    sState.state = kPlayerWon;
}

void Running() {
    if (SecondRace() && player_movement_class() == kPlayerRaceClass) {
        // Restarted at 20 on each update, so it doesn't run down during the race;
        // PlayerFinishedFirst cuts it to 2.
        player_timer_slot_start(kSpeedTimerSlot, 20.0f);
    }
    const GateEntry& finish = sLeft[kFinishIndex];
    // The finish gate comes through the spawn queue, so its post may not exist yet in the first
    // updates of a race.
    if (finish.post == nullptr) {
        return;
    }
    // The player is checked first, so if both have finished by the same update the player wins.
    // Status 3 is set by race_player_passed_gate for gate 39.
    if (PostStatus(finish) == 3.0f) {
        PlayerFinishedFirst();
    } else if (sState.racerFinished) {
        RacerFinishedFirst();
    }
}

// Runs for one update: it moves the state on to kResultShown, so the result, sound and dialog are
// queued once.
void PlayerWon() {
    ResultSet(2);
    delay_sfx_play(1.0f, 141, 1.0f, 32000);
    const Vec3f at = RacerAt();
    if (SecondRace() || puzzlepiece_is_known(kFirstPiece)) {
        delay_dialog_start(2.0f, 3085, 42, &at, nullptr, DialogDone, nullptr);
    } else {
        delay_dialog_start(2.0f, 3079, 34, &at, nullptr, DialogDone, nullptr);
    }
    sState.state = kResultShown;
}

} // namespace

RaceState& State() {
    return sState;
}
GateEntry* LeftGates() {
    return sLeft;
}
GateEntry* RightGates() {
    return sRight;
}
ActorMarker** FlagSlots() {
    return sFlags;
}

void CameraZones(bool on) {
    camzone_enable_set(kOpenCourseGroup, on ? 0 : 1);
    for (int32_t group = 20; group <= 34; group++) {
        camzone_enable_set(group, on ? 1 : 0);
    }
    for (int32_t group = 50; group <= 55; group++) {
        camzone_enable_set(group, on ? 1 : 0);
    }
}

} // namespace race

using namespace race;

void overlay9_map39_init(void) {
    CameraZones(false);
    if (map_current_id() != kRaceMap || puzzlepiece_is_collected(kSecondPiece)) {
        sState.state = kIdle;
        return;
    }
    sState = {};
    sState.state = kCollecting;
    // -1 means no gate passed yet, since 0 is the first gate's index.
    sState.playerGate = -1;
    sState.racerGate = -1;
    sLostReturned = false;
    // Drops the markers left from an earlier map start; the placed posts file their positions
    // again.
    std::memset(sLeft, 0, sizeof(sLeft));
    std::memset(sRight, 0, sizeof(sRight));
    std::memset(sFlags, 0, sizeof(sFlags));
}

void overlay9_map39_update(void) {
    switch (sState.state) {
        case kCollecting:
            LearnCourse();
            break;
        case kRunning:
            Running();
            break;
        case kPlayerWon:
            PlayerWon();
            break;
        default:
            break;
    }
}

bool level_event_is_running(void) {
    const bool racing = sState.state == kRunning || sState.state == kPlayerWon || sState.state == kResultShown;
    return racing || (sState.lost && !sLostReturned);
}

int32_t race_state_get(void) {
    return sState.state;
}

void race_begin(void) {
    // Status 1 marks the first gate as the next to pass, and indices 1 to 3 stand ahead of it.
    // race_player_passed_gate then moves this window along.
    spawnqueue_add2(GateSpawn, 0, 1);
    for (uintptr_t gate = 1; gate <= 3; gate++) {
        spawnqueue_add2(GateSpawn, gate, 2);
    }
    // The finish stands from the start because Running reads its post to decide the race.
    spawnqueue_add2(GateSpawn, kFinishIndex, 2);
    for (uintptr_t flag = 0; flag < kFlagCount; flag++) {
        spawnqueue_add1(FlagSpawn, flag);
    }
    if (puzzlepiece_is_known(kFirstPiece) || puzzlepiece_is_collected(kFirstPiece)) {
        spawnqueue_add0(StartMarkerSpawn);
    }
    sState.playerGate = -1;
    sState.racerGate = -1;
    sState.racerFinished = 0;
    sState.said3086 = 0;
    sState.said3087 = 0;
    sState.lost = 0;
    sLostReturned = false;
    CameraZones(true);
    sState.state = kRunning;
}

void race_racer_set(ActorMarker* marker) {
    sState.racer = marker;
}

void race_racer_clear(void) {
    sState.racer = nullptr;
}

// Positive when the player leads, negative when the racer does. Racer at index 5 and player at 3
// gives -2.5; the reverse gives 2.5. With both on the same gate it is the difference in their
// share of the way to the next. It is 0 outside a race or until both have passed a gate.
float race_player_lead(const Vec3f* racer) {
    if (sState.state != kRunning || sState.playerGate < 0 || sState.racerGate < 0) {
        return 0.0f;
    }
    const int32_t d = sState.racerGate - sState.playerGate;
    if (d > 0) {
        return -(static_cast<float>(d) + 0.5f);
    }
    if (d < 0) {
        return -(static_cast<float>(d) - 0.5f);
    }
    const GateEntry& gate = sLeft[sState.playerGate];
    // Guards the division below and the read of the next entry, which doesn't exist after the
    // finish.
    if (gate.lengthSq == 0.0f || sState.playerGate >= kFinishIndex) {
        return 0.5f;
    }
    const GateEntry& next = sLeft[sState.playerGate + 1];
    const float nx = next.position.x - gate.position.x;
    const float nz = next.position.z - gate.position.z;
    const auto along = [&](const Vec3f& p) {
        // Projects the point onto the line to the next gate: 70 units along a 100-unit stretch
        // gives 0.7. With the racer at 40 units the lead is 0.3.
        return ((p.z - gate.position.z) * nz + (p.x - gate.position.x) * nx) / gate.lengthSq;
    };
    Vec3f player;
    player_pos_get(&player);
    return along(player) - along(*racer);
}

bool race_racer_near(const Vec3f* point, float distance) {
    const ActorRecord* racer = Racer();
    if (racer == nullptr) {
        return false;
    }
    const float dx = racer->position.x - point->x;
    const float dy = racer->position.y - point->y;
    const float dz = racer->position.z - point->z;
    return dx * dx + dy * dy + dz * dz < distance * distance;
}

void race_player_passed_gate(int32_t gate) {
    // Gate numbers start at 1, so the same value used as an index means the next gate. Passing
    // gate 5 sets index 4 to status 3 and index 5 to status 1, spawns index 8 and removes index 2.
    const int32_t index = gate - 1;
    sState.playerGate = index;
    GateStatusSet(index, 3.0f);
    if (gate < kGateCount) {
        GateStatusSet(gate, 1.0f);
    }
    if (gate + 3 < kFinishIndex) {
        spawnqueue_add2(GateSpawn, static_cast<uintptr_t>(gate + 3), 2);
    }
    if (index >= 2) {
        GateRemove(gate - 3);
    }
    // Gates 1 to 7 keep camera groups 20 to 22 on; from gate 8 they go off and group 30 comes on.
    const bool early = gate + 3 < 11;
    for (int32_t group = 20; group <= 22; group++) {
        camzone_enable_set(group, early ? 1 : 0);
    }
    camzone_enable_set(30, early ? 0 : 1);
    Tempo(sState.racerGate - sState.playerGate);
}

void race_racer_passed_gate(int32_t gate) {
    // Looks at the last gate counted so far. A racer four or more gates ahead isn't followed
    // further until the player catches up, except from index 36 on, so that its finish still
    // counts.
    if (sState.racerGate - sState.playerGate >= 4 && sState.racerGate <= 35) {
        return;
    }
    if (sState.racer == nullptr || tundry_race_is_over(sState.racer)) {
        return;
    }
    sState.racerGate = gate - 1;
    if (sState.racerGate >= kFinishIndex) {
        sState.racerFinished = 1;
        return;
    }
    if (sState.state == kPlayerWon || sState.state == kResultShown || sState.racerGate == kFinishIndex - 1) {
        return;
    }
    // Before the player's first gate playerGate is -1, so the racer's gate 2, index 1, already
    // gives a gap of 2 and the first warning.
    const int32_t gap = sState.racerGate - sState.playerGate;
    switch (gap) {
        case 2:
            Warn(sState.said3086, 3086);
            break;
        case 3:
            Warn(sState.said3087, 3087);
            break;
        case 4:
            Lost();
            return;
        default:
            break;
    }
    Tempo(gap);
}
