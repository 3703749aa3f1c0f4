// The organ duet of the church (map 28): a ghost plays a tune on its organ and the
// player echoes every note on the 24 floor keys, never more than two notes behind.
// Verse 1 won brings verse 2; verse 2 won ends the duet with piece 96. The script's
// state lives while the world's code is loaded and is cleared at every world state
// change.
#include "core2/zwm/mansion.h"
#include "core2/zwm/organ_internal.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/propobjects.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playervalues.h"

#include <cfloat>

using namespace organ;

namespace {

// Runs the duet as a state machine over one shared record, sOrgan. The map's init picks the first
// stage, the map's update finds the ghost, starts the explanation and fails a player who lags, and
// the closing of a dialog moves on to the next stage. During the duet the ghost reports its notes
// through overlay3_organ_ghost_key, which raises the lag, and the floor keys report steps through
// overlay3_organ_player_key, which lowers it on a correct echo. A failure goes back to waiting, a
// won first verse leads straight into the second, and a won second verse ends in the done stage.
enum Stage {
    kInactive = 0,
    kWaiting = 1,
    kExplaining = 2,
    kDuet = 3,
    kFailed = 4,
    kVerse1Won = 5,
    kVerse2Won = 6,
    kDone = 7,
};

constexpr int32_t kChurchMap = 28;
constexpr int32_t kWorldActive = 2;
constexpr int32_t kPiece = 96;
constexpr int32_t kGhostId = 58;
constexpr int32_t kGhostIdle = 1;
constexpr float kNearGhost = 400.0f;
// How far the player may stand below the ghost. At its rest height of 1500 that asks for a y of at
// least 1450, so a player down on the floor keys, at 1150, does not count as near.
constexpr float kBelowGhost = 50.0f;
// The lag at which the duet fails: 2 is still allowed, 3 is not.
constexpr int32_t kMostLag = 3;
constexpr int32_t kDuetValue = 1;
constexpr int32_t kWrongKnock = 13;
constexpr int32_t kDialogFlags = 4;
constexpr int32_t kChordMarker = 106;

// The semitone offset of each chord of the organ's music; the last is the end mark,
// after which the chords go on from entry 10.
constexpr int32_t kChordEnd = -1;
constexpr int32_t kChordRepeat = 10;
constexpr int32_t kChords[] = { 11, 0, 8, 3, 1, 0, 8, 7, 7, 0, 0, 8, 3, 6, 7, 8, 0, 7, 0, 10, 3, 8, 1, 2, 3, 8, 7,
                                0, 8, 3, 6, 7, 8, 0, 7, 3, 1, 7, 1, 0, 1, 7, 1, 2, 1, 9, 1, 7, 1, 9, 1, 8, 1, 11,
                                4, 9, 2, 11, 4, 9, 8, 1, 9, 1, 7, 1, 9, 1, 8, 1, 0, 6, 3, 11, 7, 6, 0, 11, kChordEnd };
static_assert(sizeof(kChords) / sizeof(kChords[0]) == 79, "78 chords and the end mark");

// The cursor starts one step before key 0. Key 0 is flat, so it lies at -1345 + 170 = -1175; key 1
// is raised and adds no step, so it lies at -1175 + 122 = -1053 and 12.5 higher.
constexpr Vec3f kKeyCursor = { -1345.0f, 1150.0f, -2300.0f };
constexpr float kFlatStep = 170.0f;
constexpr float kRaisedShift = 122.0f;
constexpr float kRaisedLift = 12.5f;
constexpr float kGhostFlatStart = -145.0f;
constexpr float kGhostRaisedShift = 67.0f;
constexpr float kGhostRaisedBack = -230.0f;
constexpr Vec3f kPieceAt = { 0.0f, 3250.0f, -3200.0f };

// Verse is 0 until the first explanation, then 1 or 2. Lag counts the ghost's notes less the
// correct echoes. Expected points into one of the constant tunes, and ghost is only a reference to
// a marker the actor system owns.
struct Script {
    int32_t stage = kInactive;
    int32_t verse = 0;
    int32_t lag = 0;
    const int32_t* expected = nullptr;
    ActorMarker* ghost = nullptr;
    int32_t chord = 0;
};
Script sOrgan;

// The live ghost nearest the world origin; null when there is none.
ActorMarker* FindGhost() {
    // Squared distances order the same way as real ones, so no root is taken.
    ActorMarker* nearest = nullptr;
    float best = FLT_MAX;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor == nullptr || actor_removal_pending(actor) || actor->descriptor->actorId != kGhostId) {
            continue;
        }
        const Vec3f& p = actor->position;
        const float distance = p.x * p.x + p.y * p.y + p.z * p.z;
        if (distance < best) {
            best = distance;
            nearest = actor->marker;
        }
    }
    return nearest;
}

// Looks the actor up from the marker on each call instead of keeping an actor pointer; callers
// must expect null.
ActorRecord* Ghost() {
    return sOrgan.ghost != nullptr ? marker_get_actor(sOrgan.ghost) : nullptr;
}

// The idle test keeps the explanation from starting while the ghost is still floating or pressing.
bool PlayerNearIdleGhost() {
    const ActorRecord* ghost = Ghost();
    if (ghost == nullptr || actor_state_get(ghost) != kGhostIdle) {
        return false;
    }
    Vec3f player;
    player_pos_get(&player);
    return actor_player_within(ghost, kNearGhost) && player.y >= ghost->position.y - kBelowGhost;
}

// Each line the script speaks ends in overlay3_organ_dialog_closed, which goes by the stage at
// that moment and not by the text that was shown.
void Say(int32_t textId, int32_t flags = kDialogFlags) {
    dialog_start(textId, flags, nullptr, nullptr, overlay3_organ_dialog_closed, nullptr);
}

// The cursor's x at key n: start moved on by each flat key up to and including n.
float CursorAt(int32_t keyNumber, float start) {
    // Key 3 has two flat keys up to it (0 and 2), so the cursor moves by 340. A negative key
    // number returns start unchanged, and the second bound keeps the read of the kind table in
    // range.
    float x = start;
    for (int32_t key = 0; key <= keyNumber && key < kKeyCount; key++) {
        if (!Raised(key)) {
            x += kFlatStep;
        }
    }
    return x;
}

bool RaisedKey(int32_t keyNumber) {
    // The range is tested first because Raised indexes the kind table without a check of its own.
    return keyNumber >= 0 && keyNumber < kKeyCount && Raised(keyNumber);
}

// Each key's prop object index, filled when the keys are spawned.
int32_t sKeySlots[kKeyCount];

// Gives the position both to the object and to its marker, if it has one, as each holds its own.
// The index is kept for overlay3_organ_ghost_key, which looks the object up again for each note.
void SpawnKeys() {
    for (int32_t key = 0; key < kKeyCount; key++) {
        Vec3f at;
        overlay3_organ_floor_key_position(key, &at);
        const int32_t index = propobject_spawn(kKeyKinds[key], key);
        sKeySlots[key] = index;
        if (PropObject* object = propobject_get(index)) {
            object->position = at;
            if (object->marker != nullptr) {
                marker_position_set(&at, object->marker);
            }
        }
    }
}

void MusicRestore(void) {
    music_main_fade(-1, 300);
}

void SpawnPiece(void) {
    fx_piece_spawn(kPiece, &kPieceAt);
}

// Counted from here, the camera changes at 2.0, the piece appears at 2.1, and music, camera and
// player control come back together at 6.0. Closing this dialog is what takes the stage from
// kVerse2Won to kDone.
void Reward(void) {
    Say(2773, 14);
    delay_music_play(0.0f, 45, 32767);
    delay_static_camera(2.0f, 0);
    delay_call(2.1f, SpawnPiece);
    delay_call(6.0f, MusicRestore);
    delay_camera_reset(6.0f);
    delay_player_control(6.0f, PLAYER_CONTROL_POP_LOCK);
}

// The lock taken here is the one Reward pops, so the two belong together. Added to the 1.25 before
// this call and the 2.25 after it, the piece appears 5.6 after the last correct note.
void Finale(void) {
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_music_play(0.0f, 56, 32767);
    delay_call(2.25f, Reward);
}

} // namespace

// Clears the verse alone. The map's init leaves the verse as it is, so without this reset a player
// who has won verse 1 takes up verse 2 on coming back.
void organ::WorldReset() {
    sOrgan.verse = 0;
}

int32_t overlay3_organ_stage(void) {
    return sOrgan.stage;
}

int32_t overlay3_organ_verse(void) {
    return sOrgan.verse;
}

int32_t overlay3_organ_lag(void) {
    return sOrgan.lag;
}

// Gives -1 outside the duet and at the end mark, so 255 never gets out as a key number.
int32_t overlay3_organ_expected_key(void) {
    return sOrgan.stage == kDuet && sOrgan.expected != nullptr && *sOrgan.expected != kTuneEnd ? *sOrgan.expected
                                                                                                 : -1;
}

void overlay3_organ_floor_key_position(int32_t keyNumber, Vec3f* out) {
    const float x = CursorAt(keyNumber, kKeyCursor.x);
    if (RaisedKey(keyNumber)) {
        *out = { x + kRaisedShift, kKeyCursor.y + kRaisedLift, kKeyCursor.z };
    } else {
        *out = { x, kKeyCursor.y, kKeyCursor.z };
    }
}

// An offset from the ghost's home, not a world position; the ghost adds its home when it picks a
// target.
void overlay3_organ_key_offset(int32_t keyNumber, Vec3f* out) {
    const float x = CursorAt(keyNumber, kGhostFlatStart);
    if (RaisedKey(keyNumber)) {
        *out = { x + kGhostRaisedShift, kRaisedLift, kGhostRaisedBack };
    } else {
        *out = { x, 0.0f, 0.0f };
    }
}

int32_t overlay3_organ_chord_offset(void) {
    return kChords[sOrgan.chord];
}

// The chord and the stage are reset before the map test, so in other maps the stage stays inactive
// and the update returns at once.
void overlay3_map28_init(int32_t, int32_t newState) {
    sOrgan.chord = 0;
    music_player_marker_set(0, kChordMarker, 0);
    sOrgan.stage = kInactive;
    if (map_current_id() != kChurchMap || newState != kWorldActive) {
        return;
    }
    // A marker kept from an earlier visit must not be used; the update searches again.
    sOrgan.ghost = nullptr;
    for (int32_t& slot : sKeySlots) {
        slot = -1;
    }
    SpawnKeys();
    player_value_table_set(1, 0);
    // With the piece already known the duet cannot start, but the keys still sound, since
    // overlay3_organ_player_key then returns 0.
    sOrgan.stage = puzzlepiece_is_known(kPiece) ? kDone : kWaiting;
}

void overlay3_map28_update(void) {
    if (sOrgan.stage == kInactive) {
        return;
    }
    if (music_main_marker106_take() != 0) {
        sOrgan.chord++;
        // Chord 77 is the last one; the step to 78 meets the end mark and goes on at 10. The index
        // never rests on the mark, so overlay3_organ_chord_offset never returns -1.
        if (kChords[sOrgan.chord] == kChordEnd) {
            sOrgan.chord = kChordRepeat;
        }
    }
    // Repeated at each update until a ghost turns up, as there may be none yet when the map
    // starts.
    if (sOrgan.stage == kWaiting && Ghost() == nullptr) {
        sOrgan.ghost = FindGhost();
    }
    // The duet counts here too: once the ghost has played its tune and is idle again, a player who
    // still owes notes can walk up to it and have the verse explained and started over.
    if ((sOrgan.stage == kWaiting || sOrgan.stage == kDuet) && PlayerNearIdleGhost()) {
        overlay3_organ_set_stage(kExplaining);
    }
    if (sOrgan.stage == kDuet && sOrgan.lag >= kMostLag) {
        player_value_table_set(1, 0);
        Say(2781);
        if (sOrgan.ghost != nullptr) {
            overlay3_organ_ghost_skip(sOrgan.ghost);
        }
        sOrgan.stage = kFailed;
    }
}

// Clears player value 1 on entry to any stage; only the duet case sets it again.
void overlay3_organ_set_stage(int32_t stage) {
    player_value_table_set(1, 0);
    switch (stage) {
        case kExplaining:
            if (sOrgan.verse == 0) {
                sOrgan.verse = 1;
                Say(2771);
            } else {
                Say(2774);
            }
            sOrgan.stage = kExplaining;
            break;
        case kDuet:
            // Lag and expected note start over together with the ghost's tune position, or the lag
            // would compare different places in the tune.
            sOrgan.lag = 0;
            sOrgan.expected = Tune(sOrgan.verse == 1 ? 1 : 2);
            player_value_table_set(1, kDuetValue);
            if (sOrgan.ghost != nullptr) {
                overlay3_organ_ghost_play_tune(sOrgan.ghost, sOrgan.verse);
            }
            sOrgan.stage = kDuet;
            break;
        default:
            sOrgan.stage = stage;
            break;
    }
}

// Both a finished explanation and a won first verse go straight to the duet; after a failure the
// player has to come near the ghost again.
void overlay3_organ_dialog_closed(ActorMarker*, int32_t, int8_t) {
    switch (sOrgan.stage) {
        case kExplaining:
        case kVerse1Won:
            overlay3_organ_set_stage(kDuet);
            break;
        case kFailed:
            overlay3_organ_set_stage(kWaiting);
            break;
        case kVerse2Won:
            overlay3_organ_set_stage(kDone);
            break;
        default:
            break;
    }
}

// Tells the key how to react: 0 when no duet runs, 1 for a correct echo, 2 for a wrong one. A
// wrong key leaves lag and expected note alone, so the same note is still due.
int32_t overlay3_organ_player_key(PropObject* key, int32_t keyNumber) {
    if (sOrgan.stage != kDuet || sOrgan.expected == nullptr) {
        return 0;
    }
    if (keyNumber != *sOrgan.expected) {
        player_interrupt_marker33(kWrongKnock, key != nullptr ? key->marker : nullptr);
        return 2;
    }
    // Can fall below 0 when the player hits the right key before the ghost has played it.
    sOrgan.lag--;
    sOrgan.expected++;
    if (*sOrgan.expected != kTuneEnd) {
        return 1;
    }
    player_value_table_set(1, 0);
    // The verse is raised before the dialog can close, because the duet stage it leads to picks
    // its tune by verse.
    if (sOrgan.verse == 1) {
        sOrgan.verse = 2;
        Say(2772);
        if (sOrgan.ghost != nullptr) {
            overlay3_organ_ghost_skip(sOrgan.ghost);
        }
        sOrgan.stage = kVerse1Won;
    } else {
        music_main_fade(0, 450);
        // No dialog opens here: Reward speaks the closing line at the end of this chain of delays.
        delay_call(1.25f, Finale);
        if (sOrgan.ghost != nullptr) {
            overlay3_organ_ghost_fade_out(sOrgan.ghost);
        }
        sOrgan.stage = kVerse2Won;
    }
    return 1;
}

void overlay3_organ_ghost_key(int32_t keyNumber) {
    if (keyNumber >= 0 && keyNumber < kKeyCount) {
        if (PropObject* object = propobject_get(sKeySlots[keyNumber])) {
            overlay3_organ_key_light(object->data, object);
        }
    }
    // The note counts even if its key has no object to light.
    sOrgan.lag++;
}
